// The working copies of the template dialogs.
#include "templates/templateforms.h"

#include <algorithm>

namespace orvane {

TAddCodeTemplateForm::TAddCodeTemplateForm(const TCodeTemplate2& Template, const TCodeTemplateList2& List)
    : Group(Template.Group), Name(Template.Name), Caption(Template.Caption), Code(Template.Code),
      FChoices(List.Groups()) {
    // Example: with groups {"HTML", "Delphi"}, a template without a group gets "HTML", so CanOk
    // then needs only a name.
    if (Group.empty() && !FChoices.empty()) Group = FChoices.front();
}

TCodeTemplateForm::TCodeTemplateForm(const TCodeTemplateList2& Source) {
    FList.Assign(Source);
    FillGroups();
}

void TCodeTemplateForm::FillGroups() {
    FGroups = FList.Groups();
    // The first group is chosen, or none when the list is empty.
    SelectGroup(FGroups.empty() ? -1 : 0);
}

void TCodeTemplateForm::SelectGroup(int Index) {
    // An index out of range, such as -1 from a cleared list widget, chooses no group, and the rows
    // stay empty.
    FGroupIndex = Index >= 0 && Index < int(FGroups.size()) ? Index : -1;
    // The rows follow the order of List(). For example, groups HTML, Delphi, HTML at indexes 0 to
    // 2 give the rows {0, 2} for HTML.
    FRows.clear();
    if (FGroupIndex >= 0)
        for (int i = 0; i < FList.Count(); ++i)
            if (FList.Get(i).Group == FGroups[std::size_t(FGroupIndex)]) FRows.push_back(i);
    FRowIndex = FRows.empty() ? -1 : 0;
}

void TCodeTemplateForm::SelectRow(int Index) { FRowIndex = Index >= 0 && Index < int(FRows.size()) ? Index : -1; }

// Turns the chosen row's position into that template's index in List().
int TCodeTemplateForm::Selected() const noexcept { return FRowIndex >= 0 ? FRows[std::size_t(FRowIndex)] : -1; }

std::string TCodeTemplateForm::Code() const { return Selected() >= 0 ? FList.Get(Selected()).Code : std::string(); }

void TCodeTemplateForm::SetCode(const std::string& Code) {
    if (Selected() < 0) return;
    // Put replaces a whole template, so a copy is changed and put back.
    TCodeTemplate2 t = FList.Get(Selected());
    t.Code = Code;
    FList.Put(Selected(), t);
}

TCodeTemplate2 TCodeTemplateForm::NewTemplate() const {
    TCodeTemplate2 t;
    if (FGroupIndex >= 0) t.Group = FGroups[std::size_t(FGroupIndex)];
    return t;
}

void TCodeTemplateForm::Add(const TCodeTemplate2& Template) {
    const int index = FList.Add(Template);
    if (index < 0) return;
    // A new group is appended, so the positions of the groups already listed, FGroupIndex among
    // them, stay valid.
    if (std::find(FGroups.begin(), FGroups.end(), Template.Group) == FGroups.end()) FGroups.push_back(Template.Group);
    // Add appends, so the new index is larger than every row and belongs at the end of FRows,
    // which keeps the list order.
    if (FGroupIndex >= 0 && FGroups[std::size_t(FGroupIndex)] == Template.Group) {
        FRows.push_back(index);
        // This chooses the first row when the group had no rows before.
        if (FRowIndex < 0) FRowIndex = 0;
    }
}

void TCodeTemplateForm::Edit(const TCodeTemplate2& Template) {
    const int index = Selected();
    if (index < 0 || Template.Name.empty()) return;
    // The groups are compared before Put overwrites the old group.
    const bool moved = FList.Get(index).Group != Template.Group;
    FList.Put(index, Template);
    // A template that stays in its group keeps its row. Name or caption changes appear after the
    // dialog's Refresh.
    if (!moved) return;
    // Example: rows {0, 2, 5} with row 2 chosen become {0, 2}, and FRowIndex 2 is no longer below
    // 2, so it becomes 1. Removing the only row leaves -1.
    FRows.erase(FRows.begin() + FRowIndex);
    // The next row slides into the place; after the last row, the one before it.
    if (FRowIndex >= int(FRows.size())) FRowIndex = int(FRows.size()) - 1;
    if (std::find(FGroups.begin(), FGroups.end(), Template.Group) == FGroups.end()) FGroups.push_back(Template.Group);
}

std::string TCodeTemplateForm::DeleteQuestion() const {
    return Selected() >= 0 ? FList.Get(Selected()).Name + " を削除します。よろしいですか？" : std::string();
}

void TCodeTemplateForm::Delete() {
    const int index = Selected();
    if (index < 0) return;
    const std::string group = FList.Get(index).Group;
    // Deleting shifts every later index down by one, so FillGroups rebuilds the groups and rows
    // instead of adjusting them.
    FList.Delete(index);
    FillGroups();
    const auto again = std::find(FGroups.begin(), FGroups.end(), group);
    // When the group has no templates left, the first group that FillGroups chose stays chosen.
    if (again != FGroups.end()) SelectGroup(int(again - FGroups.begin()));
}

std::string TCodeTemplateForm::DeleteGroupQuestion() const {
    return FGroupIndex >= 0 ? "グループ " + FGroups[std::size_t(FGroupIndex)] + " を削除します。よろしいですか？"
                            : std::string();
}

void TCodeTemplateForm::DeleteGroup() {
    if (FGroupIndex < 0) return;
    const std::string group = FGroups[std::size_t(FGroupIndex)];
    // Deleting from the end keeps the indexes not yet visited valid.
    for (int i = FList.Count() - 1; i >= 0; --i)
        if (FList.Get(i).Group == group) FList.Delete(i);
    FillGroups();
}

std::string TCodeTemplateForm::ResetQuestion() {
    return "コードテンプレートを初期状態に戻します。\r現在のコードテンプレートはすべて削除されます。よろしいですか？";
}

void TCodeTemplateForm::Reset() {
    // LoadDefaults clears the list first, so nothing of the working list is kept.
    FList.LoadDefaults();
    FillGroups();
}

}  // namespace orvane
