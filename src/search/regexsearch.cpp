// Regular-expression search and replace, line by line over code page 932 text.
#include "search/regexsearch.h"

#include "base/dbcs.h"
#include "search/foldersearch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace orvane {

namespace {

// Full-width Latin capitals Ａ-Ｚ and small letters ａ-ｚ.
constexpr unsigned kWideUpperFirst = 0x8260, kWideUpperLast = 0x8279;
// The lower-case block starts 0x21 codes after the upper-case block, so one shift converts between
// the two cases.
constexpr unsigned kWideLowerFirst = 0x8281, kWideLowerLast = 0x829A;
constexpr unsigned kWideCaseShift = kWideLowerFirst - kWideUpperFirst;

// For a two-byte character, the lead byte becomes the high byte: the bytes 0x82 0x60 give 0x8260.
unsigned CodeAt(std::string_view S, std::size_t I, std::size_t Len) {
    return Len == 2 ? unsigned(static_cast<unsigned char>(S[I])) << 8 | static_cast<unsigned char>(S[I + 1])
                    : static_cast<unsigned char>(S[I]);
}

bool IsWideLetter(unsigned Code) {
    return (Code >= kWideUpperFirst && Code <= kWideUpperLast) || (Code >= kWideLowerFirst && Code <= kWideLowerLast);
}

// Expects a full-width letter; lower-case codes shift down and upper-case codes shift up.
unsigned OtherCase(unsigned Code) { return Code >= kWideLowerFirst ? Code - kWideCaseShift : Code + kWideCaseShift; }

// Writes the lead byte only for codes above 0xFF, the reverse of CodeAt.
void AppendCode(std::string& Out, unsigned Code) {
    if (Code > 0xFF) Out += char(Code >> 8);
    Out += char(Code & 0xFF);
}

// The other-case counterparts of the full-width letters in the range Low..High, as class items.
void AppendFoldedRange(std::string& Out, unsigned Low, unsigned High) {
    // Clips Low..High to one letter block and emits the clipped range in the other case. For Low
    // 0x8260 and High 0x8265, the upper block gives 0x8281-0x8286 and the lower block gives
    // nothing, since its clipped low 0x8281 is above its clipped high 0x8265.
    auto part = [&](unsigned First, unsigned Last) {
        const unsigned lo = std::max(Low, First), hi = std::min(High, Last);
        if (lo > hi) return;
        AppendCode(Out, OtherCase(lo));
        if (hi > lo) {
            Out += '-';
            AppendCode(Out, OtherCase(hi));
        }
    };
    part(kWideUpperFirst, kWideUpperLast);
    part(kWideLowerFirst, kWideLowerLast);
}

}  // namespace

// Used when the case does not matter (Prepare). Outside a class, each full-width letter becomes a
// class of both its cases; inside a class, the other case is appended. Inside \Q..\E the quote is
// closed around such a class: \QＡ\E becomes \Q\E[Ａａ]\Q\E.
std::string FoldWideLatin(std::string_view P) {
    std::string out;
    out.reserve(P.size() + 16);
    int depth = 0;       // inside this many character classes
    bool quoted = false;  // between \Q and \E
    for (std::size_t i = 0; i < P.size();) {
        const std::size_t len = CharLenAt(P, i);
        const char c = P[i];
        if (quoted) {
            if (len == 1 && c == '\\' && i + 1 < P.size() && P[i + 1] == 'E') {
                out += "\\E";
                quoted = false;
                i += 2;
                continue;
            }
            const unsigned code = CodeAt(P, i, len);
            // Quoted letters inside a class are copied unchanged.
            if (depth == 0 && IsWideLetter(code)) {
                out += "\\E[";
                AppendCode(out, code);
                AppendCode(out, OtherCase(code));
                out += "]\\Q";
            } else {
                out.append(P.substr(i, len));
            }
            i += len;
            continue;
        }
        if (len == 1 && c == '\\') {
            if (i + 1 < P.size() && P[i + 1] == 'Q') {
                quoted = true;
                out += "\\Q";
                i += 2;
                continue;
            }
            // An escape and the character it escapes stay as they are.
            const std::size_t next = i + 1 < P.size() ? CharLenAt(P, i + 1) : 0;
            out.append(P.substr(i, 1 + next));
            i += 1 + next;
            continue;
        }
        if (len == 1 && c == '[') {
            // The POSIX bracket is copied whole so that its ':' and names are not read as class
            // items; an unclosed one runs to the pattern's end.
            if (depth > 0 && i + 1 < P.size() && P[i + 1] == ':') {
                // A POSIX bracket such as [:alpha:] inside a class.
                const std::size_t close = P.find(":]", i + 2);
                const std::size_t stop = close == std::string_view::npos ? P.size() : close + 2;
                out.append(P.substr(i, stop - i));
                i = stop;
                continue;
            }
            ++depth;
            out += '[';
            ++i;
            // A leading '^' and a leading ']' are copied before any folding, so the ']' does not
            // end the class.
            if (i < P.size() && P[i] == '^') out += P[i++];
            if (i < P.size() && P[i] == ']') out += P[i++];  // a "]" first in a class is itself
            continue;
        }
        if (len == 1 && c == ']' && depth > 0) {
            --depth;
            out += ']';
            ++i;
            continue;
        }
        const unsigned code = CodeAt(P, i, len);
        if (depth > 0) {
            // A range Low-High: the counterparts of its full-width letters are added after it.
            const std::size_t dash = i + len;
            // A '-' before ']' is a literal dash; one before an escape or a '[' is not read as a
            // range here, so the range is left unfolded.
            if (dash + 1 < P.size() && P[dash] == '-' && P[dash + 1] != ']' && P[dash + 1] != '\\' && P[dash + 1] != '[') {
                const std::size_t hiLen = CharLenAt(P, dash + 1);
                const unsigned high = CodeAt(P, dash + 1, hiLen);
                out.append(P.substr(i, len + 1 + hiLen));
                // A reversed range (high below low) is copied without counterparts.
                if (high >= code) AppendFoldedRange(out, code, high);
                i = dash + 1 + hiLen;
                continue;
            }
            out.append(P.substr(i, len));
            if (IsWideLetter(code)) AppendCode(out, OtherCase(code));
            i += len;
            continue;
        }
        if (IsWideLetter(code)) {
            out += '[';
            AppendCode(out, code);
            AppendCode(out, OtherCase(code));
            out += ']';
        } else {
            out.append(P.substr(i, len));
        }
        i += len;
    }
    return out;
}

namespace {

// The end of the group or class that starts at I ('(' or '['), or npos when it is not closed.
std::size_t SkipNested(std::string_view P, std::size_t I) {
    // Counts parentheses only outside classes and skips escapes with their character. It returns
    // just past the character that brings both counts back to zero: for "(a[)]b)" from 0, the ')'
    // inside the class is ignored and the result is 7.
    int groups = 0, classes = 0;
    for (std::size_t k = I; k < P.size();) {
        const std::size_t len = CharLenAt(P, k);
        const char c = P[k];
        if (len == 1 && c == '\\') {
            k += 1 + (k + 1 < P.size() ? CharLenAt(P, k + 1) : 0);
            continue;
        }
        if (len == 1 && c == '[') {
            ++classes;
            ++k;
            if (k < P.size() && P[k] == '^') ++k;
            if (k < P.size() && P[k] == ']') ++k;  // a "]" first in a class is itself
            continue;
        }
        // A ']' outside any class is an ordinary character.
        if (len == 1 && c == ']' && classes > 0) --classes;
        else if (len == 1 && c == '(' && classes == 0) ++groups;
        else if (len == 1 && c == ')' && classes == 0) --groups;
        k += len;
        if (groups == 0 && classes == 0) return k;
    }
    return std::string_view::npos;
}

}  // namespace

// Returns the longest run of literal characters that every match must contain, or an empty string
// when that cannot be told. For "abc+d*ef", '+' ends the run "abc", '*' drops "d", and "ef"
// follows, so "abc" is returned. Groups and classes are skipped whole and end the current run.
std::string RequiredLiteral(std::string_view P) {
    // Any "(?" construct gives up at once.
    if (P.find("(?") != std::string_view::npos) return {};
    std::string best, run;
    std::size_t lastLen = 0;  // bytes of the run's last character
    auto end = [&] {
        if (run.size() > best.size()) best = run;
        run.clear();
        lastLen = 0;
    };
    for (std::size_t i = 0; i < P.size();) {
        const std::size_t len = CharLenAt(P, i);
        const char c = P[i];
        if (len == 2) {
            run.append(P.substr(i, 2));
            lastLen = 2;
            i += 2;
            continue;
        }
        if (c == '\\') {
            // A trailing lone backslash gives up.
            if (i + 1 >= P.size()) return {};
            const std::size_t nlen = CharLenAt(P, i + 1);
            const unsigned char n = P[i + 1];
            // An escaped two-byte character, or ASCII punctuation, stands for itself.
            if (nlen == 2 || (n < 0x80 && !std::isalnum(n))) {
                run.append(P.substr(i + 1, nlen));  // an escaped character is itself
                lastLen = nlen;
            } else if (std::strchr("xpPkgocuNQE0123456789", n)) {
                return {};  // escapes with arguments: not worth reading them
            } else {
                end();  // \d, \w, \b, \n and their kind
            }
            i += 1 + nlen;
            continue;
        }
        // An alternation anywhere, or a stray ')', means no single run is required.
        if (c == '|' || c == ')') return {};
        if (c == '(' || c == '[') {
            const std::size_t close = SkipNested(P, i);
            if (close == std::string_view::npos) return {};
            end();
            i = close;
            continue;
        }
        if (c == '*' || c == '?' || c == '{') {
            // The repeated character may be missing: it leaves the run, which ends.
            run.resize(run.size() - lastLen);
            end();
            if (c == '{') {
                const std::size_t close = P.find('}', i);
                if (close == std::string_view::npos) return {};
                // i is set to the '}' so that the ++i below steps past it; an unclosed '{' gives
                // up.
                i = close;
            }
            ++i;
            while (i < P.size() && (P[i] == '?' || P[i] == '+')) ++i;
            continue;
        }
        if (c == '+') {
            // With "ab+c", "ab" is kept as a run, but "c" starts a new one, since more b's may
            // stand between them.
            end();  // the character stays, but what follows need not touch it
            ++i;
            while (i < P.size() && (P[i] == '?' || P[i] == '+')) ++i;
            continue;
        }
        if (c == '.' || c == '^' || c == '$') {
            end();
            ++i;
            continue;
        }
        run += c;
        lastLen = 1;
        ++i;
    }
    end();
    return best;
}

namespace {

// Only a case-insensitive search folds the full-width letters.
std::string Prepare(std::string_view Pattern, TSearchOptions Options) {
    return (Options & soMatchCase) ? std::string(Pattern) : FoldWideLatin(Pattern);
}

TRegExpOptions CompileOptions(TSearchOptions Options) {
    TRegExpOptions options;
    options.IgnoreCase = !(Options & soMatchCase);
    return options;
}

}  // namespace

// Builds a multi-line form of the pattern to run over the whole text, which jumps straight to the
// next line holding a hit. An empty result means no such form can be made.
std::string FinderPattern(std::string_view P) {
    // Inline options could turn the line anchors off; \A \z \Z \G and look-behind would see
    // other lines; quoted text is not read here.
    if (P.find("(?") != std::string_view::npos) return {};
    // (?m) lets ^ and $ match at each line inside the whole text.
    std::string out = "(?m)";
    int depth = 0;
    for (std::size_t i = 0; i < P.size();) {
        const std::size_t len = CharLenAt(P, i);
        const char c = P[i];
        if (len == 1 && c == '\\') {
            // \A, \z, \Z, \G and \Q give up: no finder is made.
            if (i + 1 < P.size() && std::strchr("AzZGQ", P[i + 1])) return {};
            const std::size_t next = i + 1 < P.size() ? CharLenAt(P, i + 1) : 0;
            out.append(P.substr(i, 1 + next));
            i += 1 + next;
            continue;
        }
        if (len == 1 && c == '[') {
            if (depth > 0 && i + 1 < P.size() && P[i + 1] == ':') {
                const std::size_t close = P.find(":]", i + 2);
                const std::size_t stop = close == std::string_view::npos ? P.size() : close + 2;
                out.append(P.substr(i, stop - i));
                i = stop;
                continue;
            }
            ++depth;
            out += '[';
            ++i;
            if (i < P.size() && P[i] == '^') out += P[i++];
            if (i < P.size() && P[i] == ']') out += P[i++];
            continue;
        }
        // The ']' that closes a class falls through and is copied below.
        if (len == 1 && c == ']' && depth > 0) --depth;
        // A line's '\n' follows a CR, so a plain multi-line '$' would match only between the CR
        // and the LF; this look-ahead also matches before the CR. A '$' inside a class stays
        // literal.
        if (len == 1 && c == '$' && depth == 0) {
            out += "(?=\\r?$)";  // a line's end, before its CR LF too
            ++i;
            continue;
        }
        out.append(P.substr(i, len));
        i += len;
    }
    return out;
}

// The line regular expression is compiled from the prepared (possibly folded) pattern. The finder
// is compiled from the pattern that regular expression reports, so it sees the same folding; a
// finder that fails to compile is simply left out.
TLineRegExp::TLineRegExp(std::string_view Pattern, TSearchOptions Options, bool Finder)
    : FRegExp(Prepare(Pattern, Options), CompileOptions(Options)), FWholeWord(Options & soWholeWord) {
    if (!Finder) return;
    const std::string finder = FinderPattern(FRegExp.Pattern());
    if (finder.empty()) return;
    try {
        FFinder = std::make_unique<TRegExp>(finder, CompileOptions(Options));
    } catch (const EBRegExpError&) {
        // The pattern itself compiled: searching goes line by line without the finder.
    }
}

// An empty hit never counts as a whole word. When the character before Start is a two-byte one,
// CharStartOf differs from Start - 1 and the hit is refused.
bool TLineRegExp::WordBounded(std::string_view Line, std::size_t Start, std::size_t End) const {
    // As a plain search's whole word: a word character first, a one-byte delimiter (or the
    // line's end) on either side.
    if (End <= Start) return false;
    if (CharLenAt(Line, Start) == 1 && IsSearchDelimiter(static_cast<unsigned char>(Line[Start]))) return false;
    if (Start > 0) {
        const std::size_t prev = CharStartOf(Line, Start - 1);
        if (prev != Start - 1 || !IsSearchDelimiter(static_cast<unsigned char>(Line[prev]))) return false;
    }
    return End >= Line.size() || IsSearchDelimiter(static_cast<unsigned char>(Line[End]));
}

// A hit refused as a whole word is searched for again one character after its start; a refusal at
// the line's end means no hit.
TRegExpMatch TLineRegExp::Next(std::string_view Line, std::size_t From) const {
    for (std::size_t at = From;;) {
        TRegExpMatch m = FRegExp.Search(Line, at);
        if (!m.Found() || !FWholeWord) return m;
        const std::size_t s = m.Position();
        if (WordBounded(Line, s, s + m.Length())) return m;
        if (s >= Line.size()) return {};
        at = s + CharLenAt(Line, s);
    }
}

namespace {

struct TLineSpan {
    std::size_t Start = 0, End = 0;  // the line's text, without its line break
    std::size_t Next = 0;            // where the next line starts (past the text's end: none)
};

TLineSpan LineAt(std::string_view Text, std::size_t Start) {
    const void* lf = std::memchr(Text.data() + Start, '\n', Text.size() - Start);
    TLineSpan s;
    s.Start = Start;
    s.End = lf ? std::size_t(static_cast<const char*>(lf) - Text.data()) : Text.size();
    s.Next = lf ? s.End + 1 : Text.size() + 1;
    if (lf && s.End > Start && Text[s.End - 1] == '\r') --s.End;
    return s;
}

// Finds the byte after the last '\n' before At, or 0 when there is none.
std::size_t LineStartOf(std::string_view Text, std::size_t At) {
    At = std::min(At, Text.size());
    if (At == 0) return 0;
    const void* lf = ::memrchr(Text.data(), '\n', At);
    return lf ? std::size_t(static_cast<const char*>(lf) - Text.data()) + 1 : 0;
}

// Counts the '\n' bytes before LineStart, so the cost grows with the offset.
std::size_t LineIndexOf(std::string_view Text, std::size_t LineStart) {
    return std::size_t(std::count(Text.data(), Text.data() + LineStart, '\n'));
}

// The hits of one line from byte From of it, in order; false from OnHit stops (Stopped).
TScanEnd ScanLine(std::string_view Line, const TLineRegExp& R, std::size_t From,
                  const std::function<bool(const TRegExpMatch&)>& OnHit) {
    // lastEnd refuses an empty hit right where the previous hit ended. With "x*" on "xa", the hit
    // [0,1) is reported, the empty hit at 1 is skipped, and the empty hit at 2 is reported.
    std::size_t lastEnd = std::string_view::npos;
    for (std::size_t pos = From; pos <= Line.size();) {
        const TRegExpMatch m = R.Next(Line, pos);
        if (m.Status == TMatchStatus::LimitOver) return TScanEnd::LimitOver;
        if (!m.Found()) break;
        const std::size_t s = m.Position(), e = s + m.Length();
        if (e == s && s == lastEnd) {
            // No empty hit right where the previous one ended.
            if (s >= Line.size()) break;
            pos = s + CharLenAt(Line, s);
            continue;
        }
        if (!OnHit(m)) return TScanEnd::Stopped;
        lastEnd = e;
        // After an empty hit, the search moves one whole character on (one or two bytes) so a
        // two-byte character is never split; an empty hit at the line's end ends the loop.
        pos = e > s ? e : (s < Line.size() ? s + CharLenAt(Line, s) : Line.size() + 1);
    }
    return TScanEnd::Done;
}

}  // namespace

// Visits the lines from the one holding From onward and reports hits in text order until OnHit
// returns false or a hit ends past To. Done is given the bytes passed, in steps of at least 64
// KiB, plus the rest at the end.
TScanResult ScanRegExp(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t To,
                       const std::function<bool(const TRegExpHit&)>& OnHit, const std::atomic<bool>* Cancel,
                       std::atomic<std::size_t>* Done) {
    TScanResult result;
    To = std::min(To, Text.size());
    if (From > To) return result;
    std::size_t start = LineStartOf(Text, From);
    std::size_t line = start == 0 ? 0 : LineIndexOf(Text, start);
    std::size_t reported = start;
    bool past = false;  // a hit ended beyond To: no later one can lie before it
    const TRegExp* finder = R.Finder();
    for (; start < Text.size() && start <= To && !past; ++line) {
        if (Cancel && Cancel->load(std::memory_order_relaxed)) return {TScanEnd::Cancelled, line};
        if (finder) {
            // The finder skips the lines without a hit in one search.
            const TRegExpMatch m = finder->Search(Text, std::max(start, From));
            if (m.Status == TMatchStatus::LimitOver) {
                finder = nullptr;  // on line by line from here
            } else if (!m.Found() || m.Position() > To) {
                start = Text.size();
                break;
            } else if (m.Position() >= start) {
                // A match over line breaks ([^x]*y) may have searched far ahead for nothing and
                // would again from the next line: on line by line from here.
                if (std::memchr(Text.data() + m.Position(), '\n', m.Length())) finder = nullptr;
                // Jumps to the line of the finder's hit, counting the skipped line breaks so that
                // line stays right.
                const std::size_t at = LineStartOf(Text, m.Position());
                if (at > start) {
                    line += std::size_t(std::count(Text.data() + start, Text.data() + at, '\n'));
                    start = at;
                }
            }
        }
        const TLineSpan span = LineAt(Text, start);
        const std::string_view text = Text.substr(span.Start, span.End - span.Start);
        // From limits only its own line; later lines are searched from their start.
        const std::size_t from = From > start ? From - start : 0;
        // From falling inside a line break (past the line's text) skips that line.
        if (from <= text.size()) {
            const TScanEnd end = ScanLine(text, R, from, [&](const TRegExpMatch& M) {
                TRegExpHit hit{span.Start + M.Position(), span.Start + M.Position() + M.Length(), line, span.Start, text, &M};
                // An empty hit where the range ends at a line's start belongs to the next line.
                if (hit.End > To || (hit.Start == To && hit.End == To && To > From && To > 0 && Text[To - 1] == '\n')) {
                    past = true;
                    return false;
                }
                return OnHit(hit);
            });
            if (end == TScanEnd::LimitOver) return {TScanEnd::LimitOver, line};
            // A stop caused by past is not reported as Stopped: the scan ends as if the range were
            // done.
            if (end == TScanEnd::Stopped && !past) return {TScanEnd::Stopped, line};
        }
        start = span.Next;
        if (Done && start - reported >= 65536) {
            Done->fetch_add(start - reported, std::memory_order_relaxed);
            reported = start;
        }
    }
    // start may be size + 1 after the last line, so both values are capped at the size.
    if (Done) Done->fetch_add(std::min(start, Text.size()) - std::min(reported, Text.size()), std::memory_order_relaxed);
    return result;
}

// Walks lines backward from the one holding Before - 1. In each line it scans forward, keeping the
// last hit that starts before Before and ends at or before it, and reports the first one found.
// The search ends at the line holding From or at the text's start.
TScanResult LastRegExpHit(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t Before,
                          const std::function<void(const TRegExpHit&)>& OnHit, const std::atomic<bool>* Cancel) {
    Before = std::min(Before, Text.size());
    if (Before == 0 || From >= Before) return {};
    for (std::size_t start = LineStartOf(Text, Before - 1);;) {
        if (Cancel && Cancel->load(std::memory_order_relaxed)) return {TScanEnd::Cancelled, LineIndexOf(Text, start)};
        const TLineSpan span = LineAt(Text, start);
        const std::string_view text = Text.substr(span.Start, span.End - span.Start);
        const std::size_t from = From > start ? From - start : 0;
        std::optional<TRegExpMatch> last;
        const TScanEnd end = ScanLine(text, R, from, [&](const TRegExpMatch& M) {
            // Later hits in the line start further on, so the first one out of range ends that
            // line's scan.
            if (span.Start + M.Position() >= Before || span.Start + M.Position() + M.Length() > Before) return false;
            last = M;
            return true;
        });
        if (end == TScanEnd::LimitOver) return {TScanEnd::LimitOver, LineIndexOf(Text, start)};
        if (last) {
            const std::size_t line = LineIndexOf(Text, start);
            OnHit({span.Start + last->Position(), span.Start + last->Position() + last->Length(), line, span.Start, text,
                   &*last});
            return {TScanEnd::Stopped, line};
        }
        if (start == 0 || start <= From) return {};
        start = LineStartOf(Text, start - 1);
    }
}

// Each line with a hit is stored once: LineStarts begins {0}, and each new line appends its text
// and its new end, so size - 2 is that line's slot. Column counts bytes from 1, and every field is
// clamped to the int32 range.
TScanResult CollectRegExpHits(std::string_view Text, const TLineRegExp& R, TTextHits& Out,
                              const std::atomic<bool>* Cancel) {
    std::size_t lastLine = std::string_view::npos;
    return ScanRegExp(
        Text, R, 0, Text.size(),
        [&](const TRegExpHit& H) {
            if (H.Line != lastLine) {
                if (Out.LineStarts.empty()) Out.LineStarts.push_back(0);
                Out.LineTexts.append(H.LineText);
                Out.LineStarts.push_back(Out.LineTexts.size());
                lastLine = H.Line;
            }
            TSearchHit hit;
            hit.Offset = std::int64_t(H.Start);
            hit.Line = std::int32_t(std::min<std::size_t>(H.Line, 0x7FFFFFFF));
            hit.Column = std::int32_t(std::min<std::size_t>(H.Start - H.LineStart + 1, 0x7FFFFFFF));
            hit.Length = std::int32_t(std::min<std::size_t>(H.End - H.Start, 0x7FFFFFFF));
            hit.LineSlot = std::uint32_t(Out.LineStarts.size() - 2);
            Out.Hits.push_back(hit);
            return true;
        },
        Cancel);
}

// ---- replacement texts

namespace {

// Walks a replacement: Literal(bytes) for plain text, Group(n) for a reference.
template <class TLiteral, class TGroup>
void WalkReplacement(std::string_view T, TLiteral&& Literal, TGroup&& Group) {
    // \0-\9 and $0-$9 refer to a single-digit group, ${n} to any group, and $& to the whole match.
    // \n gives CR LF, \t a tab, and \\, \$ and $$ the character itself. Any other escape stays as
    // written.
    auto digit = [&](std::size_t I) { return I < T.size() && T[I] >= '0' && T[I] <= '9'; };
    for (std::size_t i = 0; i < T.size();) {
        const std::size_t len = CharLenAt(T, i);
        const char c = T[i];
        // A backslash at the end falls through and is copied as itself.
        if (len == 1 && c == '\\' && i + 1 < T.size()) {
            const char n = T[i + 1];
            if (digit(i + 1)) Group(n - '0');
            else if (n == 'n') Literal("\r\n");
            else if (n == 't') Literal("\t");
            else if (n == '\\' || n == '$') Literal(T.substr(i + 1, 1));
            else {
                // Any other escape is itself (the character after it may take two bytes).
                Literal(T.substr(i, 1 + CharLenAt(T, i + 1)));
                i += 1 + CharLenAt(T, i + 1);
                continue;
            }
            i += 2;
            continue;
        }
        if (len == 1 && c == '$' && i + 1 < T.size()) {
            const char n = T[i + 1];
            if (digit(i + 1)) {
                Group(n - '0');
                i += 2;
                continue;
            }
            if (n == '&') {
                Group(0);
                i += 2;
                continue;
            }
            if (n == '$') {
                Literal("$");
                i += 2;
                continue;
            }
            if (n == '{') {
                std::size_t j = i + 2;
                int number = 0;
                while (digit(j) && number < 100000) number = number * 10 + (T[j++] - '0');
                if (j > i + 2 && j < T.size() && T[j] == '}') {
                    Group(number);
                    i = j + 1;
                    continue;
                }
            }
        }
        // A '$' at the end, or before any other character, is copied as itself.
        Literal(T.substr(i, len));
        i += len;
    }
}

}  // namespace

// Group numbers count group 0 (the whole match), so N must be below GroupCount. The message states
// GroupCount - 1 as the number of groups.
void CheckReplacement(std::string_view Template, int GroupCount) {
    WalkReplacement(Template, [](std::string_view) {}, [&](int N) {
        if (N >= GroupCount)
            throw Exception("置換文字列が参照しているグループ " + std::to_string(N) + " は、検索する正規表現にありません (グループは " +
                            std::to_string(GroupCount - 1) + " 個)");
    });
}

// Groups are cut from Line, the text the match was made in.
std::string ExpandReplacement(std::string_view Template, std::string_view Line, const TRegExpMatch& Match) {
    std::string out;
    WalkReplacement(Template, [&](std::string_view S) { out += S; },
                    [&](int N) { out += Match.Group(Line, std::size_t(N)); });
    return out;
}

// Builds one text from the first hit's start to the last hit's end: the kept text between hits,
// plus each expanded replacement. For "a1b2c" with \d and "#", the hits [1,2) and [3,4) give Start
// 1, Text "#b#" and End 4. Any result but Done empties the plan, so a partial one is never
// applied.
TReplacePlan PlanRegExpReplace(std::string_view Text, const TLineRegExp& R, std::string_view Template,
                               std::size_t From, std::size_t To, const std::atomic<bool>* Cancel,
                               std::atomic<std::size_t>* Done) {
    TReplacePlan plan;
    std::size_t at = 0;  // the end of the last hit
    plan.Result = ScanRegExp(
        Text, R, From, To,
        [&](const TRegExpHit& H) {
            // At the first hit, at is moved to the hit's start, so no text before it is copied.
            if (plan.Count == 0) plan.Start = at = H.Start;
            plan.Text.append(Text.substr(at, H.Start - at));
            plan.Text += ExpandReplacement(Template, H.LineText, *H.Match);
            at = H.End;
            ++plan.Count;
            return true;
        },
        Cancel, Done);
    plan.End = at;
    if (plan.Result.End != TScanEnd::Done) {
        plan.Count = 0;
        plan.Text.clear();
    }
    return plan;
}

}  // namespace orvane
