// The working copies of the two template dialogs: what they show, what may be pressed, and what
// each button does, without a window. The widgets only bind their controls to these.
#pragma once

#include "templates/codetemplates.h"

#include <string>
#include <vector>

namespace orvane {

// The add/edit dialog: one template's fields (UTF-8) and the group choices.
class TAddCodeTemplateForm {
public:
    // The group choices are the list's groups; an empty group shows the first choice.
    TAddCodeTemplateForm(const TCodeTemplate2& Template, const TCodeTemplateList2& List);

    const std::vector<std::string>& GroupChoices() const noexcept { return FChoices; }
    std::string Group, Name, Caption, Code;

    // OK needs a name and a group.
    bool CanOk() const noexcept { return !Name.empty() && !Group.empty(); }
    TCodeTemplate2 Result() const { return {Group, Name, Caption, Code}; }

private:
    std::vector<std::string> FChoices;
};

// The template dialog: a working list with the groups and the templates of the chosen group.
// Nothing reaches the caller's list but through List() after OK.
class TCodeTemplateForm {
public:
    explicit TCodeTemplateForm(const TCodeTemplateList2& Source);

    const TCodeTemplateList2& List() const noexcept { return FList; }

    // The groups as listed, and the chosen one (-1: none).
    const std::vector<std::string>& Groups() const noexcept { return FGroups; }
    int GroupIndex() const noexcept { return FGroupIndex; }
    // Chooses a group and lists its templates, the first chosen.
    void SelectGroup(int Index);
    // The listed templates as indexes into List(), and the chosen row (-1: none).
    const std::vector<int>& Rows() const noexcept { return FRows; }
    int RowIndex() const noexcept { return FRowIndex; }
    void SelectRow(int Index);
    // The chosen template's index in List(), or -1.
    int Selected() const noexcept;

    // The code shown for the chosen template (empty without one); a change of the shown code is
    // that template's code at once.
    std::string Code() const;
    void SetCode(const std::string& Code);

    // Add: the new template starts in the chosen group. Added templates go to the end; a new
    // group is listed last, and a template of the chosen group gets its row; nothing else of
    // the choice changes.
    TCodeTemplate2 NewTemplate() const;
    void Add(const TCodeTemplate2& Template);
    // Edit, delete: only with a chosen template.
    bool CanEdit() const noexcept { return Selected() >= 0; }
    // Puts the edited copy back. A template that went to another group leaves the rows: the next
    // row is chosen (after the last one, the one before), and the new group is listed when it
    // was not.
    void Edit(const TCodeTemplate2& Template);
    std::string DeleteQuestion() const;
    // Deletes the chosen template; the groups are listed again and its group chosen again while
    // it has templates.
    void Delete();
    // Group delete: with a chosen group.
    bool CanDeleteGroup() const noexcept { return FGroupIndex >= 0; }
    std::string DeleteGroupQuestion() const;
    void DeleteGroup();
    static std::string ResetQuestion();
    // The built-in templates replace the working list.
    void Reset();

private:
    void FillGroups();

    TCodeTemplateList2 FList;
    std::vector<std::string> FGroups;
    int FGroupIndex = -1;
    std::vector<int> FRows;
    int FRowIndex = -1;
};

}  // namespace orvane
