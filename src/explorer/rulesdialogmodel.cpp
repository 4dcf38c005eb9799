// The rules dialog's working copy.
#include "explorer/rulesdialogmodel.h"

#include "files/unicode.h"

#include <charconv>

namespace orvane {

namespace {

// Blanks, tabs, CR and LF are stripped at both ends. For example, "  C++ \n" becomes "C++", and a
// text made only of those characters becomes empty.
std::string Trimmed(const std::string& S) {
    const auto first = S.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return S.substr(first, S.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void TCodeExplorerRulesEdit::SelectGroup(int Index) {
    // An index out of range becomes -1. The rule selection is always dropped because rule indices
    // belong to the group that was selected before.
    FGroup = Index >= 0 && Index < FConfig.GroupCount() ? Index : -1;
    FRule = -1;
}

bool TCodeExplorerRulesEdit::AddGroup(const std::string& Name) {
    const std::string name = Trimmed(Name);
    if (name.empty()) return false;
    // The config's AddGroup returns the new group's index, and selecting it also clears the rule
    // selection.
    SelectGroup(FConfig.AddGroup(name));
    return true;
}

void TCodeExplorerRulesEdit::DeleteGroup() {
    if (!CanDeleteGroup()) return;
    FConfig.DeleteGroup(FGroup);
    SelectGroup(-1);
    // Deleting a group changes which group each index refers to, so the extension page's
    // selections are dropped too.
    FExt = -1;
    FExtGroup = -1;
}

void TCodeExplorerRulesEdit::SelectRule(int Index) {
    // When the selection is invalid, the boxes keep their text and only the selection goes.
    if (FGroup < 0 || Index < 0 || Index >= FConfig.GroupRules(FGroup).Count()) {
        FRule = -1;
        return;
    }
    FRule = Index;
    const TCodeExplorerRule& r = FConfig.GroupRules(FGroup).Get(Index);
    Name = SjisToUtf8(r.Name, nullptr, nullptr);
    RegExp = SjisToUtf8(r.RegExp, nullptr, nullptr);
    CaseSensitive = r.CaseSensitive;
    IndexText = std::to_string(r.Index);
}

TCodeExplorerRule TCodeExplorerRulesEdit::RuleOfBoxes() const {
    TCodeExplorerRule r;
    r.Name = CutToBytes(Utf8ToSjis(Name, nullptr, nullptr));
    r.RegExp = CutToBytes(Utf8ToSjis(RegExp, nullptr, nullptr));
    r.CaseSensitive = CaseSensitive;
    // An index that is not a number counts as 0.
    const std::string text = Trimmed(IndexText);
    int index = 0;
    // The whole trimmed text must be a number: "12" gives 12, while "12a", "" or a value outside
    // int's range gives 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    r.Index = ec == std::errc() && end == text.data() + text.size() ? index : 0;
    return r;
}

std::string TCodeExplorerRulesEdit::CheckBoxes() const {
    if (Name.empty()) return "名前を入力して下さい";
    if (RegExp.empty()) return "正規表現を入力して下さい";
    return {};
}

std::string TCodeExplorerRulesEdit::AddRule() {
    if (FGroup < 0) return {};
    if (std::string error = CheckBoxes(); !error.empty()) return error;
    TFindRegExpList& rules = FConfig.GroupRules(FGroup);
    rules.Add(RuleOfBoxes());
    // The new rule goes at the end and becomes the selected rule; the boxes keep their text.
    FRule = rules.Count() - 1;
    return {};
}

std::string TCodeExplorerRulesEdit::ReplaceRule() {
    if (FGroup < 0 || FRule < 0) return {};
    if (std::string error = CheckBoxes(); !error.empty()) return error;
    FConfig.GroupRules(FGroup).Put(FRule, RuleOfBoxes());
    return {};
}

void TCodeExplorerRulesEdit::DeleteRule() {
    if (!CanDeleteRule()) return;
    TFindRegExpList& rules = FConfig.GroupRules(FGroup);
    rules.Delete(FRule);
    FRule = -1;
}

void TCodeExplorerRulesEdit::MoveRule(int From, int To) {
    if (FGroup < 0) return;
    TFindRegExpList& rules = FConfig.GroupRules(FGroup);
    if (From < 0 || From >= rules.Count() || To < 0 || To > rules.Count() || From == To) return;
    rules.Move(From, To);
    // The rule lands before the old rule at To. Moving it down shifts the target up by one. For
    // example, with four rules, From 0 To 3 leaves the rule at 2, and From 3 To 0 leaves it at 0.
    FRule = From < To ? To - 1 : To;
}

void TCodeExplorerRulesEdit::AddSample(int Sample) {
    const auto& samples = SampleRules();
    if (!CanUseSamples() || Sample < 0 || Sample >= int(samples.size())) return;
    // The rule selection is left as it was.
    FConfig.GroupRules(FGroup).Add(samples[std::size_t(Sample)].Rule);
}

void TCodeExplorerRulesEdit::SelectExt(int Index) {
    FExt = Index >= 0 && Index < FConfig.ExtCount() ? Index : -1;
    // Selecting an extension also selects its group in the page's group list.
    if (FExt >= 0) FExtGroup = FConfig.ExtGroupIndex(FExt);
}

void TCodeExplorerRulesEdit::AddExt() {
    if (!CanAddExt()) return;
    FConfig.AddExt(ExtText, FExtGroup);
    // The new extension is appended, so it is selected as the last one.
    FExt = FConfig.ExtCount() - 1;
}

void TCodeExplorerRulesEdit::DeleteExt() {
    if (!CanDeleteExt()) return;
    FConfig.DeleteExt(FExt);
    FExt = -1;
}

void TCodeExplorerRulesEdit::MapExtToGroup(int Index) {
    // A group is mapped only when an extension is selected and the group index is valid.
    if (FExt < 0 || Index < 0 || Index >= FConfig.GroupCount()) return;
    FConfig.SetExtGroup(FExt, Index);
    FExtGroup = Index;
}

}  // namespace orvane
