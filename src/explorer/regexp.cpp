// Regular expressions over Shift_JIS bytes on the Oniguruma library (Shift_JIS encoding, Perl
// syntax). The library knows the two-byte characters, so matching needs no conversion.
#include "explorer/regexp.h"

#include "base/dbcs.h"

#include <oniguruma.h>

#include <algorithm>
#include <mutex>

namespace orvane {

namespace {

// Registers the Shift_JIS encoding with the library exactly once per process; call_once keeps two
// threads that compile their first expression at the same time from both initializing. Every
// TRegExp constructor calls this before onig_new.
void InitializeLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
        onig_initialize(encodings, 1);
    });
}

// Turns a library error code into its message. Compile errors pass the error info so the message
// can quote the offending part of the pattern; search errors have none. The zeroed buffer keeps
// the result terminated.
std::string ErrorText(int Code, OnigErrorInfo* Info) {
    OnigUChar buffer[ONIG_MAX_ERROR_MESSAGE_LEN + 1] = {};
    if (Info)
        onig_error_code_to_str(buffer, Code, Info);
    else
        onig_error_code_to_str(buffer, Code);
    return reinterpret_cast<const char*>(buffer);
}

// The region and match parameters of one thread, reused by every search it runs.
struct TSearchState {
    // ScanOutline runs rules on several threads, so each thread owns its region and match
    // parameters; a shared region would let one search overwrite another's group offsets before
    // Run copies them out.
    OnigRegion* Region = onig_region_new();
    OnigMatchParam* Param = onig_new_match_param();
    TSearchState() { onig_initialize_match_param(Param); }
    ~TSearchState() {
        onig_region_free(Region, 1);
        onig_free_match_param(Param);
    }
    TSearchState(const TSearchState&) = delete;
    TSearchState& operator=(const TSearchState&) = delete;
};

// Created on a thread's first search and freed when that thread ends, so helper threads release
// their state on join.
TSearchState& ThreadState() {
    thread_local TSearchState state;
    return state;
}

// Start moved off the second byte of a two-byte character: forward to the next character, or
// back to the character's own start.
std::size_t AlignStart(std::string_view Text, std::size_t Start, bool Forward) {
    // Offset 0 and the end of the text are always character boundaries, so they pass through
    // unchanged. For a two-byte character at bytes 1–2 and Start 2, Forward gives 3 and backward
    // gives 1.
    if (Start == 0 || Start >= Text.size()) return Start;
    const std::size_t head = CharStartOf(Text, Start);
    if (head == Start) return Start;
    return Forward ? head + CharLenAt(Text, head) : head;
}

}  // namespace

// Out-of-range or unmatched groups give an empty view, just as an empty match would. The Start
// check guards against a Text shorter than the one that was searched.
std::string_view TRegExpMatch::Group(std::string_view Text, std::size_t k) const noexcept {
    if (k >= Groups.size() || !Groups[k].Matched() || Groups[k].Start > Text.size()) return {};
    return Text.substr(Groups[k].Start, Groups[k].Length);
}

struct TRegExp::TImpl {
    OnigRegex Regex = nullptr;
    ~TImpl() {
        if (Regex) onig_free(Regex);
    }
};

// FPattern and FOptions are kept so TRegExpCache can recognise an identical request. DotAll maps
// to ONIG_OPTION_MULTILINE, which is the library's option for letting "." match a newline.
TRegExp::TRegExp(std::string_view Pattern, const TRegExpOptions& Options)
    : FImpl(std::make_unique<TImpl>()), FPattern(Pattern), FOptions(Options) {
    InitializeLibrary();
    OnigOptionType options = ONIG_OPTION_NONE;
    if (Options.IgnoreCase) options |= ONIG_OPTION_IGNORECASE;
    if (Options.Extended) options |= ONIG_OPTION_EXTEND;
    if (Options.DotAll) options |= ONIG_OPTION_MULTILINE;
    // An empty pattern may have no data pointer, so a static byte gives the library a valid begin
    // equal to end.
    static const char empty[1] = {0};
    const char* begin = FPattern.empty() ? empty : FPattern.data();
    OnigErrorInfo info{};
    const int r = onig_new(&FImpl->Regex, reinterpret_cast<const OnigUChar*>(begin),
                           reinterpret_cast<const OnigUChar*>(begin + FPattern.size()), options,
                           ONIG_ENCODING_SJIS, ONIG_SYNTAX_PERL, &info);
    if (r != ONIG_NORMAL) {
        // Cleared so the TImpl destructor, run as the constructor throws, does not free a regex
        // the library never built.
        FImpl->Regex = nullptr;
        throw EBRegExpError(ErrorText(r, &info));
    }
}

TRegExp::~TRegExp() = default;
TRegExp::TRegExp(TRegExp&&) noexcept = default;
TRegExp& TRegExp::operator=(TRegExp&&) noexcept = default;

// Adds one for group 0, the whole match: "(a)(b)" gives 3. ScanOutline checks Rule.Index against
// this count.
int TRegExp::GroupCount() const noexcept { return onig_number_of_captures(FImpl->Regex) + 1; }

// Range marks where the search stops; a Range below Start makes the library search backward.
// Anchored tries only Start. Both retry limits are set on every call because the thread's
// parameters are shared by every expression it runs.
TRegExpMatch TRegExp::Run(std::string_view Text, std::size_t Start, std::size_t Range, TSearchFlags Flags,
                          unsigned long RetryLimit, bool Anchored) const {
    static const char empty[1] = {0};
    const auto* str = reinterpret_cast<const OnigUChar*>(Text.empty() ? empty : Text.data());
    const auto* end = str + Text.size();
    TSearchState& state = ThreadState();
    onig_set_retry_limit_in_match_of_match_param(state.Param, RetryLimit);
    onig_set_retry_limit_in_search_of_match_param(state.Param, RetryLimit);
    OnigOptionType options = ONIG_OPTION_NONE;
    if (Flags.NotBol) options |= ONIG_OPTION_NOTBOL;
    if (Flags.NotEol) options |= ONIG_OPTION_NOTEOL;
    const int r = Anchored ? onig_match_with_param(FImpl->Regex, str, end, str + Start, state.Region, options, state.Param)
                           : onig_search_with_param(FImpl->Regex, str, end, str + Start, str + Range, state.Region,
                                                    options, state.Param);
    TRegExpMatch result;
    // Both a mismatch and an exceeded limit leave Groups empty, so Found is false and the outline
    // treats the line as no match.
    if (r == ONIG_MISMATCH) return result;
    if (r == ONIGERR_RETRY_LIMIT_IN_MATCH_OVER || r == ONIGERR_RETRY_LIMIT_IN_SEARCH_OVER ||
        r == ONIGERR_MATCH_STACK_LIMIT_OVER) {
        result.Status = TMatchStatus::LimitOver;
        return result;
    }
    if (r < 0) throw EBRegExpError(ErrorText(r, nullptr));
    result.Status = TMatchStatus::Match;
    // Groups beyond the region's count, and those the library reports as not taking part, stay
    // default and read as unmatched.
    const int groups = std::min(state.Region->num_regs, GroupCount());
    result.Groups.resize(std::size_t(GroupCount()));
    for (int k = 0; k < groups; ++k) {
        const int b = state.Region->beg[k];
        const int e = state.Region->end[k];
        if (b == ONIG_REGION_NOTPOS || b < 0 || e < b) continue;
        result.Groups[std::size_t(k)] = {std::size_t(b), std::size_t(e - b)};
    }
    return result;
}

// A Start inside a two-byte character moves forward to the next character, and the search runs to
// the end of the text.
TRegExpMatch TRegExp::Search(std::string_view Text, std::size_t Start, TSearchFlags Flags,
                             unsigned long RetryLimit) const {
    if (Start > Text.size()) return {};
    Start = AlignStart(Text, Start, true);
    return Run(Text, Start, Text.size(), Flags, RetryLimit, false);
}

TRegExpMatch TRegExp::SearchBackward(std::string_view Text, std::size_t Start, TSearchFlags Flags,
                                     unsigned long RetryLimit) const {
    // Start is clamped to the text and aligned back to a character start. Range 0 then lets the
    // library scan from there down to the text's start.
    Start = AlignStart(Text, std::min(Start, Text.size()), false);
    // The library's backward search does not try its own start when that is the text's start.
    if (Start == 0) return Run(Text, 0, 0, Flags, RetryLimit, true);
    return Run(Text, Start, 0, Flags, RetryLimit, false);
}

TRegExpMatch TRegExp::MatchAt(std::string_view Text, std::size_t Start, TSearchFlags Flags,
                              unsigned long RetryLimit) const {
    // An anchored match must begin exactly at Start, so a Start inside a character gives no match
    // rather than being moved.
    if (Start > Text.size() || AlignStart(Text, Start, true) != Start) return {};
    return Run(Text, Start, Start, Flags, RetryLimit, true);
}

// Kept in order of use, most recent last. A hit rotates its entry to the back. On a miss, the
// pattern is compiled first, so a bad pattern throws before anything is evicted; the front entry
// is dropped only when the cache is full.
const TRegExp& TRegExpCache::Get(std::string_view Pattern, const TRegExpOptions& Options) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if ((*it)->Pattern() == Pattern && (*it)->Options() == Options) {
            std::rotate(it, it + 1, FItems.end());
            return *FItems.back();
        }
    }
    auto compiled = std::make_unique<TRegExp>(Pattern, Options);
    if (FItems.size() >= FCapacity) FItems.erase(FItems.begin());
    FItems.push_back(std::move(compiled));
    return *FItems.back();
}

// "m/ab/i" gives open 2, close 4, expression "ab" and IgnoreCase. "/x" fails because its only "/"
// sits before open.
TPerlPattern ParsePerlPattern(std::string_view Pattern) {
    std::size_t open = 0;
    if (Pattern.starts_with("m/"))
        open = 2;
    else if (Pattern.starts_with("/"))
        open = 1;
    // "/" (0x2F) is never the second byte of a two-byte character, so the last one is the delimiter.
    const std::size_t close = Pattern.rfind('/');
    if (open == 0 || close == std::string_view::npos || close < open) throw EBRegExpError("not m/…/ form");
    TPerlPattern result;
    result.Expression = std::string(Pattern.substr(open, close - open));
    for (char flag : Pattern.substr(close + 1)) {
        switch (flag) {
        case 'i': result.Options.IgnoreCase = true; break;
        case 'x': result.Options.Extended = true; break;
        case 's': result.Options.DotAll = true; break;
        default: throw EBRegExpError(std::string("unknown flag: ") + flag);
        }
    }
    return result;
}

// Produces the form ParsePerlPattern reads: a bare "/" is escaped, so "a/b\/c" with CaseSensitive
// false gives "m/a\/b\/c/i". A trailing lone backslash is copied as it is.
std::string MakePerlPattern(std::string_view Expression, bool CaseSensitive) {
    std::string result = "m/";
    for (std::size_t i = 0; i < Expression.size();) {
        const std::size_t len = CharLenAt(Expression, i);
        if (len == 1 && Expression[i] == '\\' && i + 1 < Expression.size()) {
            // An escape and the character it escapes stay as they are ("\/" included).
            const std::size_t next = CharLenAt(Expression, i + 1);
            result.append(Expression.substr(i, 1 + next));
            i += 1 + next;
            continue;
        }
        if (len == 1 && Expression[i] == '/')
            result += "\\/";
        else
            result.append(Expression.substr(i, len));
        i += len;
    }
    result += '/';
    if (!CaseSensitive) result += 'i';
    return result;
}

bool TBRegExp::Match(std::string_view Pattern, std::string_view Text) {
    // The state is cleared before parsing, so a throw leaves no expression and the next call tries
    // again. The text is copied only on a match, because Strings reads groups from FText by
    // offset.
    if (!FRegExp || FPatternText != Pattern) {
        FRegExp.reset();
        FPatternText.clear();
        FLast = {};
        const TPerlPattern parsed = ParsePerlPattern(Pattern);
        FRegExp = std::make_unique<TRegExp>(parsed.Expression, parsed.Options);
        FPatternText = std::string(Pattern);
    }
    FLast = FRegExp->Search(Text, 0, {}, FRetryLimit);
    FText = FLast.Found() ? std::string(Text) : std::string();
    return FLast.Found();
}

int TBRegExp::MatchPos() const {
    if (!FLast.Found()) throw EBRegExpError("no match pos");
    // Reported 1-based, like TOutlineHit.Pos.
    return int(FLast.Position()) + 1;
}

int TBRegExp::GroupCount() const noexcept { return FRegExp ? FRegExp->GroupCount() : 0; }

std::string TBRegExp::Strings(int k) const {
    if (!FLast.Found()) throw EBRegExpError("no strings now");
    if (k < 0 || k >= GroupCount()) throw EBRegExpError("index out of range");
    return std::string(FLast.Group(FText, std::size_t(k)));
}

}  // namespace orvane
