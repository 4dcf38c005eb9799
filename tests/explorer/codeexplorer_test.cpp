// The code explorer panel offscreen: the tree after scans, the jump (wrapped lines, tabs, a
// vanished file), the way back, errors of a rule, and the rules dialog bound to its copy.
#include "explorer/codeexplorer.h"
#include "explorer/rulesdialog.h"

#include "files/unicode.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "support/sj.h"
#include "widgets/editor.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::sj;

// Stands in for the editor host: documents are kept as (file name, editor) pairs, Active is the
// index of the one the panel sees, and -1 means there is no document.
struct TFakeHost : ICodeExplorerHost {
    std::vector<std::pair<QString, std::unique_ptr<TEditor>>> Documents;
    int Active = -1;
    std::vector<QString> Missing;  // files asked for that were not there

    // Each added document becomes the active one, so a test that adds several scans the last one
    // unless it resets Active.
    TEditor& Add(const QString& FileName, const std::string& Text) {
        auto editor = std::make_unique<TEditor>();
        editor->SetFixedMetrics(8, 16);
        editor->resize(400, 200);
        editor->Document().SetText(Text);
        Documents.emplace_back(FileName, std::move(editor));
        Active = int(Documents.size()) - 1;
        return *Documents.back().second;
    }
    TEditor* ActiveEditor() override { return Active < 0 ? nullptr : Documents[std::size_t(Active)].second.get(); }
    QString ActiveFileName() override { return Active < 0 ? QString() : Documents[std::size_t(Active)].first; }
    // Looks the name up among the open documents and makes a match active. An unknown name is
    // recorded in Missing and yields null, which is how a test sees a jump to a closed file.
    TEditor* OpenFile(const QString& FileName) override {
        for (std::size_t i = 0; i < Documents.size(); ++i)
            if (Documents[i].first == FileName) {
                Active = int(i);
                return Documents[i].second.get();
            }
        Missing.push_back(FileName);
        return nullptr;
    }
};

// Each test gets a new panel over the default rules. The hooks collect every error message and
// answer every question with Ok, keeping the question's text.
struct CodeExplorer : testing::Test {
    TFakeHost Host;
    TCodeExplorerConfig Config;
    std::unique_ptr<TCodeExplorerForm> Panel;
    std::vector<std::string> Errors, Informed;

    CodeExplorer() {
        Config.SetDefaults();
        Panel = std::make_unique<TCodeExplorerForm>(Host, Config, std::string());
        SetErrorDisplayHook([this](const std::string& Message) { Errors.push_back(Message); });
        SetQuestionHook([this](const std::string& Message, TQuestion) {
            Informed.push_back(Message);
            return TAnswer::Ok;
        });
    }
    // The panel is destroyed before the hooks are cleared, so anything it reports while closing
    // still lands in this fixture's vectors. Clearing the hooks afterwards keeps later tests from
    // writing into a destroyed fixture.
    ~CodeExplorer() override {
        Panel.reset();
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
    }
    // Returns whether the panel started a scan, then blocks until the scan finishes so the tree
    // can be read at once. The host must have an active editor, because its text is read here.
    bool ScanActive() {
        const bool started = Panel->Scan(Host.ActiveFileName(), Host.ActiveEditor()->Lines().GetTextStr());
        Panel->WaitForScan();
        return started;
    }
    QTreeView& Tree() { return *Panel->Tree(); }
    QAbstractItemModel& Model() { return *Panel->Tree()->model(); }
    // Walks down from a top-level file row to a rule row and then to a match row; a negative
    // argument stops at the level above it.
    QModelIndex At(int File, int Rule = -1, int Match = -1) {
        QModelIndex i = Model().index(File, 0);
        if (Rule >= 0) i = Model().index(Rule, 0, i);
        if (Match >= 0) i = Model().index(Match, 0, i);
        return i;
    }
    // A file node as "file: rule[match,match] rule[...]".
    std::string Node(int Index) {
        const QModelIndex file = At(Index);
        std::string r = file.data().toString().toStdString() + ":";
        for (int i = 0; i < Model().rowCount(file); ++i) {
            const QModelIndex rule = Model().index(i, 0, file);
            r.append(" ").append(rule.data().toString().toStdString()).append("[");
            for (int j = 0; j < Model().rowCount(rule); ++j)
                r.append(j ? "," : "").append(Model().index(j, 0, rule).data().toString().toStdString());
            r.append("]");
        }
        return r;
    }
    void Select(int File, int Rule, int Match) { Tree().setCurrentIndex(At(File, Rule, Match)); }
};

TEST_F(CodeExplorer, ScanningAgainReplacesTheNodeAndMovesItToTheTop) {
    Host.Add("/p/a.pl", sj("sub foo {\r\n}\r\nsub 表示 {\r\n"));
    ASSERT_TRUE(ScanActive());
    Host.Add("/p/b.cgi", "sub bar {\r\n");
    ASSERT_TRUE(ScanActive());
    EXPECT_EQ(Node(0), "/p/b.cgi: Perl サブルーチン[bar]");
    EXPECT_EQ(Node(1), "/p/a.pl: Perl サブルーチン[foo,表示]");
    EXPECT_TRUE(Tree().isExpanded(At(1)));
    EXPECT_TRUE(Tree().isExpanded(At(1, 0)));

    // The older document, now at row 1, is rescanned. Its node must be replaced rather than added
    // a second time, it must move back to row 0, and the current index must follow it there.
    Host.Active = 0;
    Host.ActiveEditor()->Document().SetText("sub baz {\r\nsub baz {\r\n");
    ASSERT_TRUE(ScanActive());
    ASSERT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Node(0), "/p/a.pl: Perl サブルーチン[baz,baz]");  // two lines, two nodes
    EXPECT_EQ(Tree().currentIndex(), At(0));

    // Untitled, or a type without rules: the outline stays as it is.
    Host.Add("", "sub x {");
    EXPECT_FALSE(ScanActive());
    Host.Add("/p/readme", "sub x {");
    EXPECT_FALSE(ScanActive());
    EXPECT_EQ(Model().rowCount(), 2);

    Panel->ClearAll();
    EXPECT_EQ(Model().rowCount(), 0);
    Host.Active = -1;
    Panel->Update();  // no document: nothing to scan, nothing shown
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(CodeExplorer, JumpLandsOnWrappedRowsAfterTabsAndBackReturns) {
    // Sets up a single group "t" for .pl files with one rule. Capture group 1 makes the hit text
    // the name after "sub".
    Config.Clear();
    const int g = Config.AddGroup("t");
    Config.GroupRules(g).Add({"sub", "sub (\\w+)", true, 1});
    Config.AddExt("pl", g);
    TEditor& e = Host.Add("/p/a.pl", "abc\r\n\tsub one\r\n" + std::string(20, 'x') + "sub two\r\n");
    e.WrapOption().SetWrapByte(20);
    e.SetWordWrap(true);
    ASSERT_EQ(e.Document().Get(2), std::string(20, 'x'));  // the third line wraps after 20 bytes
    ASSERT_TRUE(ScanActive());
    EXPECT_EQ(Node(0), "/p/a.pl: sub[one,two]");

    // The caret starts at byte 2. The jump to "one" lands at 6: three bytes of "abc", two of CR LF
    // and one of the tab, which is where "sub" begins.
    e.SetSelStart(2);
    Select(0, 0, 0);
    ASSERT_TRUE(Panel->Jump());
    EXPECT_EQ(e.SelStart(), 3 + 2 + 1);  // after the tab, not at the tab's byte as a column
    EXPECT_TRUE(Panel->BackAction()->isEnabled());

    Select(0, 0, 1);
    ASSERT_TRUE(Panel->Jump());
    EXPECT_EQ(e.Row(), 3);  // the match starts the second row of its line
    EXPECT_EQ(e.Col(), 0);

    // Back restores the caret from before the latest jump, which is 6, not the 2 the test began
    // with.
    Panel->Back();
    EXPECT_EQ(e.SelStart(), 3 + 2 + 1);

    // Rule and file nodes do not jump.
    Tree().setCurrentIndex(At(0, 0));
    EXPECT_FALSE(Panel->Jump());
    Tree().setCurrentIndex(At(0));
    EXPECT_FALSE(Panel->Jump());
}

TEST_F(CodeExplorer, TreeKeysUpdateJumpAndGoBackToTheText) {
    TEditor& e = Host.Add("/p/a.pl", "x\r\nsub foo {\r\n");
    QTest::keyClick(Panel->Tree(), Qt::Key_F5);  // F5 scans the active document
    Panel->WaitForScan();
    ASSERT_EQ(Node(0), "/p/a.pl: Perl サブルーチン[foo]");
    Select(0, 0, 0);
    // Return jumps to the match, and "sub" starts after "x" and CR LF, at byte 3.
    QTest::keyClick(Panel->Tree(), Qt::Key_Return);
    EXPECT_EQ(e.SelStart(), 3);
    QTest::keyClick(Panel->Tree(), Qt::Key_Backspace);  // no jump, no change of the text
    EXPECT_EQ(e.Lines().GetTextStr(), "x\r\nsub foo {\r\n");
}

TEST_F(CodeExplorer, JumpToAVanishedFileMovesNoOtherCaret) {
    Host.Add("/p/gone.pl", "\r\n\r\nsub foo {\r\n");
    ASSERT_TRUE(ScanActive());
    // Clearing the documents closes gone.pl while its node stays in the tree, so the jump has to
    // ask the host to open it again.
    Host.Documents.clear();
    TEditor& other = Host.Add("/p/other.txt", "some\r\ntext\r\nhere\r\n");
    other.SetSelStart(4);
    Select(0, 0, 0);
    // The host cannot open the file, so the jump fails and the caret of the active editor stays at
    // 4.
    EXPECT_FALSE(Panel->Jump());
    EXPECT_EQ(Host.Missing, std::vector<QString>{"/p/gone.pl"});
    EXPECT_EQ(other.SelStart(), 4);
}

TEST_F(CodeExplorer, ABadRuleIsShownAndTheOutlineSoFarStays) {
    // Group 1 of the defaults is the Perl group, so its default rule runs first and its hits
    // survive the bad rule added after it.
    TFindRegExpList& perl = Config.GroupRules(1);
    perl.Add({"bad", "(sub", true, 0});
    perl.Add({"never reached", "sub", true, 0});
    Host.Add("/p/a.pl", "sub foo {\r\n");
    ASSERT_TRUE(ScanActive());
    // The failing rule still gets a node, an empty one, while the rule after it is never run.
    EXPECT_EQ(Node(0), "/p/a.pl: Perl サブルーチン[foo] bad[]");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "bad: end pattern with unmatched parenthesis");

    // A hostile rule gives up on long lines, with one message after the scan.
    perl.Delete(2);
    perl.Put(1, {"hostile", "(a+)+$", true, 0});
    Host.ActiveEditor()->Document().SetText("sub foo {\r\n" + std::string(100000, 'a') + "!\r\n" +
                                           std::string(100000, 'a') + "!\r\n");
    ASSERT_TRUE(ScanActive());
    EXPECT_EQ(Node(0), "/p/a.pl: Perl サブルーチン[foo] hostile[]");
    // The single message comes through the question hook and names the count of such lines, two
    // here.
    ASSERT_EQ(Informed.size(), 1u);
    EXPECT_NE(Informed[0].find("2 行"), std::string::npos);
}

TEST_F(CodeExplorer, PropertiesWriteTheRulesOnlyOnOk) {
    // mkdtemp replaces the X's to create a new, unique directory.
    char tmpl[] = "/tmp/orvane-explorer-panel-XXXXXX";
    const fs::path dir = ::mkdtemp(tmpl);
    const std::string file = (dir / "orvane_codeexplorer.ini").string();
    Panel = std::make_unique<TCodeExplorerForm>(Host, Config, file);
    // The runner edits a working copy, and returning false stands for Cancel, so neither the
    // config nor the file may change.
    Panel->SetRunDialog([](TCodeExplorerRulesEdit& Edit) {
        Edit.AddGroup("追加グループ");
        return false;
    });
    Panel->ShowProperties();
    EXPECT_FALSE(fs::exists(file));
    // Six groups is the number SetDefaults gives.
    EXPECT_EQ(Config.GroupCount(), 6);
    Panel->SetRunDialog([](TCodeExplorerRulesEdit& Edit) {
        Edit.AddGroup("追加グループ");
        return true;
    });
    // With OK the copy is taken over: the config gains a seventh group at index 6, and the rules
    // file is written, as reading it back shows.
    Panel->ShowProperties();
    EXPECT_EQ(Config.GroupCount(), 7);
    TCodeExplorerConfig read;
    read.LoadFromFile(file);
    EXPECT_EQ(read.GroupNames(6), "追加グループ");
    fs::remove_all(dir);
}

TEST_F(CodeExplorer, RulesDialogFollowsItsWorkingCopy) {
    // The dialog works on edit, a copy of Config. Selections made in the dialog move the copy's
    // current group and current rule.
    TCodeExplorerRulesEdit edit(Config);
    TCodeExplorerRulesDialog dialog(edit);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("コードエクスプローラの設定"));
    dialog.Groups()->setCurrentRow(2);  // HTML
    EXPECT_EQ(edit.Group(), 2);
    EXPECT_EQ(dialog.Rules()->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.Rules()->topLevelItem(0)->text(2), QStringLiteral("しない"));
    dialog.Rules()->setCurrentItem(dialog.Rules()->topLevelItem(3));
    EXPECT_EQ(edit.Name, "HTML HR");
    // Dropping row 3 on row 0 puts the rule before the target, the same order that
    // TFindRegExpList::Move keeps.
    emit dialog.Rules()->RuleDropped(3, 0);
    EXPECT_EQ(dialog.Rules()->topLevelItem(0)->text(0), QStringLiteral("HTML HR"));

    // The name prompt is replaced so the test needs no input. The spaces around the returned name
    // are trimmed away.
    dialog.SetAskGroupName([] { return QStringLiteral("  新しい  "); });
    dialog.AddGroup();
    EXPECT_EQ(dialog.Groups()->currentItem()->text(), QStringLiteral("新しい"));
    EXPECT_EQ(dialog.Rules()->topLevelItemCount(), 0);
    // The extension list still shows every extension of the config, not only those of the new,
    // empty group.
    EXPECT_EQ(dialog.Exts()->topLevelItemCount(), Config.ExtCount());
}

}  // namespace
}  // namespace orvane
