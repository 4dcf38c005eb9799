// Regular-expression search and replace over code page 932 text, line by line: the pattern of the
// search panel with 正規表現 on, the hits of a whole text, replacement texts with group
// references, and a replace-all worked out away from the document so that it can be abandoned.
#pragma once

#include "explorer/regexp.h"
#include "search/searchoptions.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

struct TTextHits;

// A search pattern as a regular expression. Each line is matched on its own: "^" and "$" are the
// line's ends, "." never takes a line break, and no hit runs over a line break. Of the search
// options, soMatchCase (without it ASCII and full-width Latin letters match either case) and
// soWholeWord (a hit must be a whole word as a plain search's hit is) apply; the width and blank
// options play no part.
class TLineRegExp {
public:
    // Pattern in code page 932. Throws EBRegExpError when it does not compile. Finder: also
    // compile the pattern for whole texts (see Finder), when its form allows.
    TLineRegExp(std::string_view Pattern, TSearchOptions Options, bool Finder = true);

    int GroupCount() const noexcept { return FRegExp.GroupCount(); }
    // The first hit in Line (one line, without its line break) starting at or after From, an
    // empty hit at From included. LimitOver when the library gave up.
    TRegExpMatch Next(std::string_view Line, std::size_t From) const;
    // The same pattern for a whole text (line breaks LF or CR LF), in one search instead of one a
    // line: wherever a line holds a hit, the finder matches at or before it (it may match more:
    // across line breaks, without the whole-word rule). Null when the pattern's form does not
    // allow this (inline options, quoting, text anchors, look-behind).
    const TRegExp* Finder() const noexcept { return FFinder.get(); }

private:
    bool WordBounded(std::string_view Line, std::size_t Start, std::size_t End) const;

    TRegExp FRegExp;
    std::unique_ptr<TRegExp> FFinder;
    bool FWholeWord;
};

// The finder's form of a prepared pattern: "^" and "$" at every line's ends, "$" before a CR LF
// too; empty when the pattern has a part whose meaning would change.
std::string FinderPattern(std::string_view Pattern);

// Pattern with each full-width Latin letter outside and inside classes made to match its other
// case too (the library folds ASCII letters only).
std::string FoldWideLatin(std::string_view Pattern);

// A run of characters every hit of Pattern holds as they stand (for a quick look at a file's
// bytes before it is decoded); empty when none can be told for sure (alternatives at the top,
// inline options, quoting, escapes with arguments).
std::string RequiredLiteral(std::string_view Pattern);

// A hit of a scan: bytes of the scanned text, and the match relative to its line.
struct TRegExpHit {
    std::size_t Start = 0, End = 0;  // in the text
    std::size_t Line = 0;            // 0-based line index in the text
    std::size_t LineStart = 0;       // where that line starts in the text
    std::string_view LineText;       // the line without its line break
    const TRegExpMatch* Match = nullptr;  // offsets in LineText
};

enum class TScanEnd : std::uint8_t { Done, Stopped, LimitOver, Cancelled };
struct TScanResult {
    TScanEnd End = TScanEnd::Done;
    std::size_t Line = 0;  // LimitOver: the 0-based line where the library gave up
};

// Calls OnHit with every hit of R in Text from byte From up to byte To, in order; OnHit answers
// false to stop. Text's line breaks are LF, each may follow a CR (CR LF). A hit is never empty
// right where the previous one ended. Done counts the bytes passed (may be null). The scan ends
// at the first line where the library gives up (LimitOver) or when Cancel becomes true.
TScanResult ScanRegExp(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t To,
                       const std::function<bool(const TRegExpHit&)>& OnHit, const std::atomic<bool>* Cancel = nullptr,
                       std::atomic<std::size_t>* Done = nullptr);
// Calls OnHit with the last hit of R in Text that lies between From and Before, if there is one:
// the hits are those ScanRegExp finds, so that going back meets the same hits as going forward.
TScanResult LastRegExpHit(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t Before,
                          const std::function<void(const TRegExpHit&)>& OnHit, const std::atomic<bool>* Cancel = nullptr);

// Adds to Out every hit of R in Text (CR LF line breaks), as CollectHits does for a plain pattern.
TScanResult CollectRegExpHits(std::string_view Text, const TLineRegExp& R, TTextHits& Out,
                              const std::atomic<bool>* Cancel = nullptr);

// ---- replacement texts
// In a replacement: \0, $0 and $& are the whole hit, \1 .. \9 and $1 .. $9 a group, ${n} group n;
// \n a line break (CR LF), \t a tab, \\ a backslash, \$ and $$ a dollar sign. Any other backslash
// or dollar sign is itself. A group that took no part gives nothing.

// Throws Exception (a message for the user) when Template names a group the pattern lacks.
void CheckReplacement(std::string_view Template, int GroupCount);
// The replacement of one hit: Line is the text the match was made in.
std::string ExpandReplacement(std::string_view Template, std::string_view Line, const TRegExpMatch& Match);

// A replace-all worked out on a copy of the text: the bytes from Start to End of the text are
// to become Text. Count 0: nothing to replace.
struct TReplacePlan {
    std::size_t Count = 0;
    std::size_t Start = 0, End = 0;
    std::string Text;
    TScanResult Result;
};
// Every hit of R in Text from From to To replaced by the expansion of Template. A plan that did
// not end Done (cancelled, or the library gave up) must not be applied.
TReplacePlan PlanRegExpReplace(std::string_view Text, const TLineRegExp& R, std::string_view Template,
                               std::size_t From, std::size_t To, const std::atomic<bool>* Cancel = nullptr,
                               std::atomic<std::size_t>* Done = nullptr);

}  // namespace orvane
