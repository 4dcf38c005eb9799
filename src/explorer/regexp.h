// Regular expressions over Shift_JIS bytes (Perl syntax): compiled patterns, bounded searches and
// the outline's m/.../ wrapper. Matching runs on the document's bytes directly, so a match never
// starts or ends inside a two-byte character.
#pragma once

#include "base/exceptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A pattern that does not compile, or a misuse of a match result. The message is the regular
// expression library's own (English) text, or one of the wrapper's texts below.
class EBRegExpError : public Exception {
public:
    using Exception::Exception;
};

// How a pattern is compiled.
struct TRegExpOptions {
    bool IgnoreCase = false;  // ASCII letters only: full-width Latin is not folded
    bool Extended = false;    // blanks and # comments in the pattern are ignored (the "x" flag)
    bool DotAll = false;      // "." also matches a line break (the "s" flag)
    bool operator==(const TRegExpOptions&) const = default;
};

// Where a search stands at the ends of the text it is given.
struct TSearchFlags {
    bool NotBol = false;  // the text does not start a line: "^" does not match at its start
    bool NotEol = false;  // the text does not end a line: "$" does not match at its end
};

// The most backtracking steps one search may take before it gives up (TMatchStatus::LimitOver).
// About 80 ms of work on this machine kind; a catastrophic pattern ends there instead of hanging.
inline constexpr unsigned long kRegExpRetryLimit = 1'000'000;

enum class TMatchStatus { Match, NoMatch, LimitOver };

// A group's place in the searched text, in bytes. Start is npos for a group that did not take part.
struct TGroupSpan {
    std::size_t Start = std::string_view::npos;
    std::size_t Length = 0;
    bool Matched() const noexcept { return Start != std::string_view::npos; }
};

// The result of one search. Groups[0] is the whole match, Groups[k] the k-th parenthesised group;
// there are GroupCount() entries after a match and none otherwise.
struct TRegExpMatch {
    TMatchStatus Status = TMatchStatus::NoMatch;
    std::vector<TGroupSpan> Groups;

    bool Found() const noexcept { return Status == TMatchStatus::Match; }
    std::size_t Position() const noexcept { return Groups.empty() ? std::string_view::npos : Groups[0].Start; }
    std::size_t Length() const noexcept { return Groups.empty() ? 0 : Groups[0].Length; }
    // The bytes of group k in Text (the text that was searched); empty for a group that did not
    // take part or is past the groups.
    std::string_view Group(std::string_view Text, std::size_t k) const noexcept;
};

// A compiled pattern. Compiling costs far more than searching: keep one per pattern text and
// options (TRegExpCache does). Searching is const and may run on several threads at once.
class TRegExp {
public:
    // Throws EBRegExpError with the library's message when Pattern does not compile.
    explicit TRegExp(std::string_view Pattern, const TRegExpOptions& Options = {});
    ~TRegExp();
    TRegExp(TRegExp&&) noexcept;
    TRegExp& operator=(TRegExp&&) noexcept;
    TRegExp(const TRegExp&) = delete;
    TRegExp& operator=(const TRegExp&) = delete;

    const std::string& Pattern() const noexcept { return FPattern; }
    const TRegExpOptions& Options() const noexcept { return FOptions; }
    // The number of parenthesised groups plus one (the whole match).
    int GroupCount() const noexcept;

    // The first match that starts at or after byte Start of Text. Text is the whole subject: "^"
    // and "$" see its ends, look-behind sees the bytes before Start. A Start inside a two-byte
    // character moves to the next character; a Start past the end finds nothing.
    TRegExpMatch Search(std::string_view Text, std::size_t Start = 0, TSearchFlags Flags = {},
                        unsigned long RetryLimit = kRegExpRetryLimit) const;
    // The last match that starts at or before byte Start of Text (npos: the end of Text).
    TRegExpMatch SearchBackward(std::string_view Text, std::size_t Start = std::string_view::npos,
                                TSearchFlags Flags = {}, unsigned long RetryLimit = kRegExpRetryLimit) const;
    // A match that starts exactly at byte Start of Text (no later start is tried).
    TRegExpMatch MatchAt(std::string_view Text, std::size_t Start, TSearchFlags Flags = {},
                         unsigned long RetryLimit = kRegExpRetryLimit) const;

private:
    TRegExpMatch Run(std::string_view Text, std::size_t Start, std::size_t Range, TSearchFlags Flags,
                     unsigned long RetryLimit, bool Anchored) const;

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    std::string FPattern;
    TRegExpOptions FOptions;
};

// Compiled patterns kept by pattern text and options, so a pattern used again is not compiled
// again. Not thread-safe: one cache per user.
class TRegExpCache {
public:
    explicit TRegExpCache(std::size_t Capacity = 16) : FCapacity(Capacity ? Capacity : 1) {}
    // The compiled pattern; throws EBRegExpError when it does not compile. The reference stays
    // valid until Capacity other patterns have been asked for.
    const TRegExp& Get(std::string_view Pattern, const TRegExpOptions& Options = {});
    void Clear() noexcept { FItems.clear(); }

private:
    std::size_t FCapacity;
    std::vector<std::unique_ptr<TRegExp>> FItems;  // most recently used last
};

// A pattern in the form "m/expression/flags": the expression and its options. The closing
// delimiter is the last "/"; the flags may be "i", "x" and "s". Throws EBRegExpError
// ("not m/…/ form", "unknown flag: c").
struct TPerlPattern {
    std::string Expression;
    TRegExpOptions Options;
};
TPerlPattern ParsePerlPattern(std::string_view Pattern);
// The m/…/ form of an expression: every "/" not already escaped is written "\/", and "i" is
// appended when case is ignored.
std::string MakePerlPattern(std::string_view Expression, bool CaseSensitive);

// The outline's wrapper: matches "m/…/[i]" patterns against one text at a time and keeps the
// last match. The compiled pattern is reused while the pattern text is unchanged.
class TBRegExp {
public:
    explicit TBRegExp(unsigned long RetryLimit = kRegExpRetryLimit) : FRetryLimit(RetryLimit) {}

    // True when Text matches; false for no match and for a search over the retry limit (see
    // LimitOver). Throws EBRegExpError for a pattern that does not compile.
    bool Match(std::string_view Pattern, std::string_view Text);
    // True when the last Match gave up at the retry limit.
    bool LimitOver() const noexcept { return FLast.Status == TMatchStatus::LimitOver; }
    // 1-based byte position of the last match in its text; "no match pos" without one.
    int MatchPos() const;
    // The groups of the current pattern plus one; 0 before any pattern.
    int GroupCount() const noexcept;
    // k = 0 the whole match, k >= 1 group k ("" for a group that did not take part). Throws
    // "no strings now" before a match and "index out of range" for k outside 0 .. GroupCount - 1.
    std::string Strings(int k) const;

private:
    unsigned long FRetryLimit;
    std::unique_ptr<TRegExp> FRegExp;
    std::string FPatternText;  // the m/…/ text FRegExp was compiled from
    std::string FText;         // the text of the last match
    TRegExpMatch FLast;
};

}  // namespace orvane
