// The working copy behind the dialog "コードエクスプローラの設定": the rules being edited, what
// is selected, the edit boxes and which buttons may be used. The dialog only shows it.
#pragma once

#include "explorer/outlinerules.h"

#include <string>

namespace orvane {

class TCodeExplorerRulesEdit {
public:
    explicit TCodeExplorerRulesEdit(const TCodeExplorerConfig& Config) : FConfig(Config) {}

    // What OK hands back.
    const TCodeExplorerConfig& Config() const noexcept { return FConfig; }

    // ---- page "正規表現のグループ". Texts of the boxes are UTF-8.
    int Group() const noexcept { return FGroup; }
    // Selects a group (-1: none); the rule selection goes.
    void SelectGroup(int Index);
    // Appends a group named Name trimmed and selects it; false when the name is empty.
    bool AddGroup(const std::string& Name);
    bool CanDeleteGroup() const noexcept { return FGroup >= 0; }
    void DeleteGroup();

    int Rule() const noexcept { return FRule; }
    // Selects a rule of the group (-1: none) and fills the boxes from it.
    void SelectRule(int Index);
    std::string Name, RegExp, IndexText = "0";
    bool CaseSensitive = true;

    bool CanAddRule() const noexcept { return FGroup >= 0 && !Name.empty() && !RegExp.empty(); }
    bool CanReplaceRule() const noexcept { return CanAddRule() && FRule >= 0; }
    bool CanDeleteRule() const noexcept { return FGroup >= 0 && FRule >= 0; }
    bool CanUseSamples() const noexcept { return FGroup >= 0; }
    // Appends the rule of the boxes to the group and selects it. The error to show when it cannot
    // ("名前を入力して下さい", "正規表現を入力して下さい"), else empty.
    std::string AddRule();
    std::string ReplaceRule();
    void DeleteRule();
    // A rule dragged onto the rule at To (To = the rule count: below the last) goes before it.
    void MoveRule(int From, int To);
    // Appends built-in rule Sample (of SampleRules()) to the group.
    void AddSample(int Sample);

    // ---- page "拡張子との対応"
    int Ext() const noexcept { return FExt; }
    // Selects an extension (-1: none); its group becomes the page's selected group.
    void SelectExt(int Index);
    int ExtGroup() const noexcept { return FExtGroup; }
    void SelectExtGroup(int Index) { FExtGroup = Index < FConfig.GroupCount() ? Index : -1; }
    std::string ExtText;
    bool CanAddExt() const noexcept { return !ExtText.empty() && FExtGroup >= 0; }
    bool CanDeleteExt() const noexcept { return FExt >= 0; }
    // Adds the box's text as an extension of the page's group, as typed.
    void AddExt();
    void DeleteExt();
    // A double-click on group Index while an extension is selected maps it to that group.
    void MapExtToGroup(int Index);

private:
    TCodeExplorerRule RuleOfBoxes() const;
    std::string CheckBoxes() const;

    TCodeExplorerConfig FConfig;
    int FGroup = -1, FRule = -1, FExt = -1, FExtGroup = -1;
};

}  // namespace orvane
