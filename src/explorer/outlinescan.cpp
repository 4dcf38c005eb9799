// The outline scan: rule by rule, line by line, the first match of each line.
#include "explorer/outlinescan.h"

namespace orvane {

const TMatchInfoList::TMatchInfo& TMatchInfoList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) ThrowListIndexError();
    return FItems[std::size_t(Index)];
}

std::vector<std::string_view> SplitLines(std::string_view Text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i; (i = Text.find("\r\n", start)) != std::string_view::npos; start = i + 2)
        lines.push_back(Text.substr(start, i - start));
    if (start < Text.size()) lines.push_back(Text.substr(start));
    return lines;
}

TOutline ScanOutline(const TFindRegExpList& Rules, const std::vector<std::string_view>& Lines,
                     const std::atomic<bool>* Cancel, unsigned long RetryLimit) {
    TOutline outline;
    std::vector<bool> limited(Lines.size(), false);
    auto cancelled = [Cancel] { return Cancel && Cancel->load(std::memory_order_relaxed); };
    for (const TCodeExplorerRule& rule : Rules.Items()) {
        if (cancelled()) break;
        TOutlineRuleHits& hits = outline.Rules.emplace_back();
        hits.RuleName = rule.Name;
        try {
            const TRegExp re(rule.RegExp, {.IgnoreCase = !rule.CaseSensitive});
            if (rule.Index < 0 || rule.Index >= re.GroupCount()) throw EBRegExpError("index out of range");
            for (std::size_t j = 0; j < Lines.size(); ++j) {
                // A cancel is looked at now and then, not at every line.
                if ((j & 1023) == 1023 && cancelled()) break;
                const TRegExpMatch m = re.Search(Lines[j], 0, {}, RetryLimit);
                if (m.Status == TMatchStatus::LimitOver) limited[j] = true;
                if (!m.Found()) continue;
                hits.Hits.push_back({int(j), int(m.Position()) + 1, std::string(m.Group(Lines[j], std::size_t(rule.Index)))});
            }
        } catch (const EBRegExpError& e) {
            outline.ErrorRule = rule.Name;
            outline.Error = e.what();
            break;
        }
    }
    outline.Cancelled = cancelled();
    for (bool l : limited) outline.LimitOverLines += l ? 1 : 0;
    return outline;
}

}  // namespace orvane
