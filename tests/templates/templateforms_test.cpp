// The working copies of the template dialogs: what each button does to the groups, the rows and
// the working list, and that the caller's list never changes before OK.
#include "templates/templateforms.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Two groups: A (a1, a2, a3) and B (b1).
TCodeTemplateList2 Small() {
    TCodeTemplateList2 list;
    list.Clear();
    list.Add({"A", "a1", "first", "1"});
    list.Add({"B", "b1", "", "b"});
    list.Add({"A", "a2", "", "2"});
    list.Add({"A", "a3", "", "3"});
    return list;
}

std::vector<std::string> RowNames(const TCodeTemplateForm& Form) {
    std::vector<std::string> names;
    for (int i : Form.Rows()) names.push_back(Form.List().Get(i).Name);
    return names;
}

using Names = std::vector<std::string>;

TEST(AddCodeTemplateForm, ChoicesFieldsAndOk) {
    const TCodeTemplateList2 list = Small();
    TAddCodeTemplateForm empty({}, list);
    EXPECT_EQ(empty.GroupChoices(), (Names{"A", "B"}));
    EXPECT_EQ(empty.Group, "A");  // an empty group shows the first choice
    EXPECT_FALSE(empty.CanOk());

    TAddCodeTemplateForm form({"B", "n", "c", "x|"}, list);
    EXPECT_EQ(form.Group, "B");
    EXPECT_EQ(form.Result(), (TCodeTemplate2{"B", "n", "c", "x|"}));
    const struct {
        const char *group, *name;
        bool ok;
    } cases[] = {{"B", "n", true}, {"", "n", false}, {"B", "", false}, {"", "", false}, {"New", "m", true}};
    for (const auto& c : cases) {
        form.Group = c.group;
        form.Name = c.name;
        EXPECT_EQ(form.CanOk(), c.ok) << c.group << "/" << c.name;
    }
    TCodeTemplateList2 none;
    none.Clear();
    EXPECT_EQ(TAddCodeTemplateForm({}, none).Group, "");
}

TEST(CodeTemplateForm, OpensOnACopyAndEditsCodeInPlace) {
    const TCodeTemplateList2 caller = Small();
    TCodeTemplateForm form(caller);
    EXPECT_EQ(form.Groups(), (Names{"A", "B"}));
    EXPECT_EQ(form.GroupIndex(), 0);
    EXPECT_EQ(RowNames(form), (Names{"a1", "a2", "a3"}));
    EXPECT_EQ(form.Code(), "1");

    form.SelectRow(1);
    form.SetCode("two|");
    EXPECT_EQ(form.List().Get(2).Code, "two|");
    EXPECT_EQ(caller.Get(2).Code, "2");
    form.SelectGroup(1);
    EXPECT_EQ(RowNames(form), (Names{"b1"}));
    EXPECT_EQ(form.Code(), "b");
    form.SelectRow(5);  // no such row: nothing chosen, nothing written
    EXPECT_FALSE(form.CanEdit());
    EXPECT_EQ(form.Code(), "");
    form.SetCode("lost");
    EXPECT_EQ(form.List().Get(1).Code, "b");
}

TEST(CodeTemplateForm, AddingKeepsTheChoice) {
    TCodeTemplateForm form(Small());
    form.SelectRow(1);
    EXPECT_EQ(form.NewTemplate().Group, "A");
    form.Add({"C", "c1", "", ""});  // a new group: listed last, the choice stays
    EXPECT_EQ(form.Groups(), (Names{"A", "B", "C"}));
    EXPECT_EQ(form.GroupIndex(), 0);
    EXPECT_EQ(RowNames(form), (Names{"a1", "a2", "a3"}));
    EXPECT_EQ(form.RowIndex(), 1);
    form.Add({"A", "a4", "", ""});  // the chosen group: a row at the end
    EXPECT_EQ(RowNames(form), (Names{"a1", "a2", "a3", "a4"}));
    EXPECT_EQ(form.RowIndex(), 1);
    form.Add({"A", "", "", ""});  // no name: not added
    EXPECT_EQ(form.List().Count(), 6);
}

TEST(CodeTemplateForm, EditingIntoAnotherGroup) {
    TCodeTemplateForm form(Small());
    // The same group: the row stays, with the new name.
    form.SelectRow(0);
    form.Edit({"A", "a1x", "", "1"});
    EXPECT_EQ(RowNames(form), (Names{"a1x", "a2", "a3"}));
    EXPECT_EQ(form.RowIndex(), 0);
    // Another group: the row goes and the next one is chosen.
    form.Edit({"B", "moved", "", "m"});
    EXPECT_EQ(RowNames(form), (Names{"a2", "a3"}));
    EXPECT_EQ(form.Code(), "2");
    // The last row: the one before it is chosen; a new group is listed.
    form.SelectRow(1);
    form.Edit({"D", "a3", "", "3"});
    EXPECT_EQ(RowNames(form), (Names{"a2"}));
    EXPECT_EQ(form.RowIndex(), 0);
    EXPECT_EQ(form.Groups(), (Names{"A", "B", "D"}));
    // The only row: none is chosen.
    form.Edit({"B", "a2", "", "2"});
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_EQ(form.RowIndex(), -1);
    EXPECT_FALSE(form.CanEdit());
    form.SelectGroup(1);
    EXPECT_EQ(RowNames(form), (Names{"moved", "b1", "a2"}));
}

TEST(CodeTemplateForm, DeletingTemplatesAndGroups) {
    TCodeTemplateForm form(Small());
    form.SelectRow(2);
    EXPECT_EQ(form.DeleteQuestion(), "a3 を削除します。よろしいですか？");
    form.Delete();  // the group is chosen again
    EXPECT_EQ(form.GroupIndex(), 0);
    EXPECT_EQ(RowNames(form), (Names{"a1", "a2"}));

    form.SelectGroup(1);
    form.Delete();  // the last template of B: the group goes, the first group is chosen
    EXPECT_EQ(form.Groups(), (Names{"A"}));
    EXPECT_EQ(form.GroupIndex(), 0);

    EXPECT_EQ(form.DeleteGroupQuestion(), "グループ A を削除します。よろしいですか？");
    form.DeleteGroup();
    EXPECT_EQ(form.List().Count(), 0);
    EXPECT_TRUE(form.Groups().empty());
    EXPECT_FALSE(form.CanDeleteGroup());
    EXPECT_FALSE(form.CanEdit());

    form.Reset();
    EXPECT_EQ(form.List().Count(), 28);
    EXPECT_EQ(form.Groups(), (Names{"HTML", "Delphi"}));
}

}  // namespace
}  // namespace orvane
