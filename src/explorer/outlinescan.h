// The outline of a text: each rule of a group matched against every line, the first match of a
// rule in a line giving one entry. Runs without Qt, so it can run off the GUI thread.
#pragma once

#include "explorer/outlinerules.h"
#include "explorer/regexp.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Match positions of a file's outline: Line 0-based, Pos the 1-based byte position of the match
// in its line.
class TMatchInfoList {
public:
    struct TMatchInfo {
        int Line = 0;
        int Pos = 0;
        bool operator==(const TMatchInfo&) const = default;
    };
    void Clear() noexcept { FItems.clear(); }
    // The new entry's index.
    int Add(int Line, int Pos) {
        FItems.push_back({Line, Pos});
        return Count() - 1;
    }
    int Count() const noexcept { return int(FItems.size()); }
    const TMatchInfo& Get(int Index) const;

private:
    std::vector<TMatchInfo> FItems;
};

struct TOutlineHit {
    int Line = 0;      // 0-based
    int Pos = 0;       // 1-based byte position in the line
    std::string Text;  // the rule's group (Shift_JIS)
};

struct TOutlineRuleHits {
    std::string RuleName;  // Shift_JIS
    std::vector<TOutlineHit> Hits;
};

struct TOutline {
    // The rules scanned so far, in rule order; hits in line order.
    std::vector<TOutlineRuleHits> Rules;
    // A rule that cannot be used ends the scan: its name and the reason (the library's message,
    // or "index out of range" for a group the expression does not have). Empty when none.
    std::string ErrorRule, Error;
    // Lines that a rule gave up on at the retry limit; they count as no match.
    int LimitOverLines = 0;
    bool Cancelled = false;
};

// Each line's match for the outline stops after this many backtracking steps (a few
// milliseconds): a hostile rule costs little per line, and sound rules stay far below it.
inline constexpr unsigned long kOutlineRetryLimit = 200'000;

// The lines of a text given as CR LF separated bytes (as the editor hands its text over).
std::vector<std::string_view> SplitCrLfLines(std::string_view Text);

// The outline of Lines under Rules. Cancel, when given and set, ends the scan early (what was
// found stays). RetryLimit bounds each line's match.
TOutline ScanOutline(const TFindRegExpList& Rules, const std::vector<std::string_view>& Lines,
                     const std::atomic<bool>* Cancel = nullptr, unsigned long RetryLimit = kOutlineRetryLimit);

}  // namespace orvane
