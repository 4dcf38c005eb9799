// The rules dialog's working copy, driven without a window.
#include "explorer/rulesdialogmodel.h"

#include "support/sj.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::sj;

std::string Names(const TFindRegExpList& Rules) {
    std::string r;
    for (const auto& rule : Rules.Items()) r.append(rule.Name).append(";");
    return r;
}

TEST(RulesDialogTest, GroupsAndRulesWithTheirEnabling) {
    TCodeExplorerConfig original;
    original.SetDefaults();
    TCodeExplorerRulesEdit edit(original);
    EXPECT_FALSE(edit.CanDeleteGroup());
    EXPECT_FALSE(edit.AddGroup("   "));
    ASSERT_TRUE(edit.AddGroup("  Ruby用 "));
    const int g = edit.Group();
    EXPECT_EQ(edit.Config().GroupNames(g), "Ruby用");
    EXPECT_FALSE(edit.CanAddRule());

    edit.Name = "メソッド";
    edit.RegExp = "^\\s*def\\s+(\\w+)";
    edit.IndexText = "x1";  // not a number: 0
    edit.CaseSensitive = false;
    ASSERT_TRUE(edit.CanAddRule());
    EXPECT_FALSE(edit.CanReplaceRule());
    EXPECT_EQ(edit.AddRule(), "");
    EXPECT_EQ(edit.Config().GroupRules(g).Get(0), (TCodeExplorerRule{sj("メソッド"), "^\\s*def\\s+(\\w+)", false, 0}));
    EXPECT_TRUE(edit.CanReplaceRule());

    edit.IndexText = " 1 ";
    EXPECT_EQ(edit.ReplaceRule(), "");
    EXPECT_EQ(edit.Config().GroupRules(g).Get(0).Index, 1);
    edit.Name.clear();
    EXPECT_EQ(edit.ReplaceRule(), "名前を入力して下さい");
    edit.Name.push_back('n');
    edit.RegExp.clear();
    EXPECT_EQ(edit.AddRule(), "正規表現を入力して下さい");

    // Selecting a rule fills the boxes.
    edit.SelectGroup(1);
    edit.SelectRule(0);
    EXPECT_EQ(edit.Name, "Perl サブルーチン");
    EXPECT_EQ(edit.IndexText, "3");
    EXPECT_TRUE(edit.CaseSensitive);

    // Samples append the built-in rules; the HTML ones too.
    edit.AddSample(4);
    EXPECT_EQ(edit.Config().GroupRules(1).Get(1).Name, sj("HTML リンク"));

    // The original is untouched until OK takes the copy.
    EXPECT_EQ(original.GroupRules(1).Count(), 1);
}

TEST(RulesDialogTest, DraggingRulesMovesThemBeforeTheTarget) {
    TCodeExplorerConfig c;
    const int g = c.AddGroup("g");
    for (const char* n : {"a", "b", "c"}) c.GroupRules(g).Add({n, "x", true, 0});
    TCodeExplorerRulesEdit edit(c);
    edit.SelectGroup(g);
    edit.MoveRule(0, 3);  // below the last rule: to the end
    EXPECT_EQ(Names(edit.Config().GroupRules(g)), "b;c;a;");
    EXPECT_EQ(edit.Rule(), 2);
    edit.MoveRule(2, 0);
    EXPECT_EQ(Names(edit.Config().GroupRules(g)), "a;b;c;");
    edit.MoveRule(1, 9);  // outside: nothing
    EXPECT_EQ(Names(edit.Config().GroupRules(g)), "a;b;c;");
}

TEST(RulesDialogTest, ExtensionsPage) {
    TCodeExplorerConfig c;
    c.SetDefaults();
    TCodeExplorerRulesEdit edit(c);
    EXPECT_FALSE(edit.CanAddExt());
    edit.ExtText = "PLX";
    edit.SelectExtGroup(1);
    ASSERT_TRUE(edit.CanAddExt());
    edit.AddExt();
    EXPECT_EQ(edit.Config().RulesOfFile("a.plx"), &edit.Config().GroupRules(1));

    // Selecting an extension selects its group; a double-click on a group maps it there.
    edit.SelectExt(0);  // java
    EXPECT_EQ(edit.ExtGroup(), 0);
    edit.MapExtToGroup(1);
    EXPECT_EQ(edit.Config().ExtGroupIndex(0), 1);
    edit.DeleteExt();
    EXPECT_EQ(edit.Config().RulesOfFile("a.java"), nullptr);
    EXPECT_FALSE(edit.CanDeleteExt());

    // Deleting a group drops its extensions.
    edit.SelectGroup(1);
    edit.DeleteGroup();
    EXPECT_EQ(edit.Config().RulesOfFile("a.plx"), nullptr);
    EXPECT_EQ(edit.Config().RulesOfFile("a.html")->Count(), 4);
}

}  // namespace
}  // namespace orvane
