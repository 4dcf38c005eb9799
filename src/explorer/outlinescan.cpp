// The outline scan: rule by rule, line by line, the first match of each line.
#include "explorer/outlinescan.h"

#include <algorithm>
#include <thread>

namespace orvane {

const TMatchInfoList::TMatchInfo& TMatchInfoList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) ThrowListIndexError();
    return FItems[std::size_t(Index)];
}

std::vector<std::string_view> SplitCrLfLines(std::string_view Text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i; (i = Text.find("\r\n", start)) != std::string_view::npos; start = i + 2)
        lines.push_back(Text.substr(start, i - start));
    if (start < Text.size()) lines.push_back(Text.substr(start));
    return lines;
}

namespace {

// One rule over every line: its hits, the lines it gave up on, or why it could not run.
struct TRuleScan {
    TOutlineRuleHits Hits;
    std::vector<int> Limited;
    std::string Error;
    bool Done = false;
};

void ScanRule(const TCodeExplorerRule& Rule, const std::vector<std::string_view>& Lines, const std::atomic<bool>* Cancel,
              unsigned long RetryLimit, TRuleScan& Scan) {
    Scan.Hits.RuleName = Rule.Name;
    try {
        const TRegExp re(Rule.RegExp, {.IgnoreCase = !Rule.CaseSensitive});
        if (Rule.Index < 0 || Rule.Index >= re.GroupCount()) throw EBRegExpError("index out of range");
        for (std::size_t j = 0; j < Lines.size(); ++j) {
            // Looked at every line: a line costs at most the retry limit, so a cancel ends the scan soon.
            if (Cancel && Cancel->load(std::memory_order_relaxed)) return;
            const TRegExpMatch m = re.Search(Lines[j], 0, {}, RetryLimit);
            if (m.Status == TMatchStatus::LimitOver) Scan.Limited.push_back(int(j));
            if (!m.Found()) continue;
            Scan.Hits.Hits.push_back(
                {int(j), int(m.Position()) + 1, std::string(m.Group(Lines[j], std::size_t(Rule.Index)))});
        }
        Scan.Done = true;
    } catch (const EBRegExpError& e) {
        Scan.Error = e.what();
    }
}

}  // namespace

TOutline ScanOutline(const TFindRegExpList& Rules, const std::vector<std::string_view>& Lines,
                     const std::atomic<bool>* Cancel, unsigned long RetryLimit) {
    // The rules are independent: they run side by side on the machine's cores, and the outline
    // is put together in rule order as a scan of one rule after another would give it.
    const std::vector<TCodeExplorerRule>& rules = Rules.Items();
    std::vector<TRuleScan> scans(rules.size());
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        for (std::size_t r; (r = next.fetch_add(1)) < rules.size();) ScanRule(rules[r], Lines, Cancel, RetryLimit, scans[r]);
    };
    const std::size_t threads =
        std::min<std::size_t>({rules.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();

    TOutline outline;
    std::vector<bool> limited(Lines.size(), false);
    for (std::size_t r = 0; r < rules.size(); ++r) {
        TRuleScan& scan = scans[r];
        if (!scan.Done && scan.Error.empty()) break;  // cancelled
        outline.Rules.push_back(std::move(scan.Hits));
        for (int j : scan.Limited) limited[std::size_t(j)] = true;
        if (!scan.Error.empty()) {
            // A rule that cannot be used ends the outline there.
            outline.ErrorRule = rules[r].Name;
            outline.Error = scan.Error;
            break;
        }
    }
    outline.Cancelled = Cancel && Cancel->load(std::memory_order_relaxed);
    for (bool l : limited) outline.LimitOverLines += l ? 1 : 0;
    return outline;
}

}  // namespace orvane
