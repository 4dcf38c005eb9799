// The search panel with 正規表現 on, offscreen: find and replace with group references, a
// replace-all as one undo step, a cancelled replace-all that changes nothing, a hostile pattern
// told once, bad patterns and replacements told, and the document's character map.
#include "search/searchpanel.h"

#include "files/unicode.h"
#include "platform/questions.h"
#include "support/sj.h"
#include "widgets/editor.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::sj;

// Every call resolves to the one editor: the active document, the only open document (id 1,
// "a.txt") and whatever ShowDocument is asked for, so a hit always lands in Editor.
struct TOneDocumentHost : ISearchHost {
    TEditor Editor;
    TOpenDocument ActiveDocument() override { return {1, QStringLiteral("a.txt"), &Editor}; }
    std::vector<TOpenDocument> OpenDocuments() override { return {ActiveDocument()}; }
    TEditor* ShowDocument(std::uint64_t, const QString&) override { return &Editor; }
};

// Regular expressions, match case and the downward direction are set in Properties before the
// panel is built from them; the question hook records each message text in Boxes and answers Ok,
// so a test reads the messages instead of facing a dialog.
struct RegExpPanel : testing::Test {
    TOneDocumentHost Host;
    TSearchProperties Properties;
    std::unique_ptr<TSearchResultsForm> Panel;
    std::vector<std::string> Boxes;
    TEditor& E = Host.Editor;

    RegExpPanel() {
        Properties.SetDefaults();
        Properties.SetOption(OptionBit(soRegExp), true);
        Properties.SetOption(OptionBit(soMatchCase), true);
        Properties.SetOption(OptionBit(soDown), true);
        Panel = std::make_unique<TSearchResultsForm>(Host, Properties);
        SetQuestionHook([this](const std::string& Message, TQuestion) {
            Boxes.push_back(Message);
            return TAnswer::Ok;
        });
    }
    // The hook's lambda captures this, so it is removed before the fixture goes away.
    ~RegExpPanel() override { SetQuestionHook(nullptr); }
    void Search(const QString& S) { Panel->SearchBox()->setEditText(S); }
    void ReplaceWith(const QString& S) { Panel->ReplaceBox()->setEditText(S); }
    // Confirmation off and replace-all on: every hit is replaced without asking, and the count box
    // follows.
    void ReplaceAll() {
        Properties.SetOption(OptionBit(soReplaceConfirm), false);
        Properties.SetOption(OptionBit(soReplaceAll), true);
        Panel->Replace();
    }
    // Finds the panel's toggle by its visible text; nullptr when none has it, so the first lookup
    // is asserted before any is dereferenced.
    QAction* ToggleNamed(const QString& Text) {
        for (QAction* a : Panel->findChildren<QAction*>())
            if (a->text() == Text) return a;
        return nullptr;
    }
};

// With regular expressions on, the full-width/half-width toggle is disabled while the case toggle
// stays enabled; turning regular expressions off and refreshing enables the former again.
TEST_F(RegExpPanel, FindNextAndPreviousAndTheTogglesThatRest) {
    E.Document().SetText(sj("表示 a1\r\nソ\\ b22\r\n"));
    Panel->RefreshFromSettings();
    ASSERT_TRUE(ToggleNamed(QStringLiteral("正規表現")));
    EXPECT_TRUE(ToggleNamed(QStringLiteral("正規表現"))->isChecked());
    EXPECT_FALSE(ToggleNamed(QStringLiteral("全角／半角を区別しない"))->isEnabled());
    EXPECT_TRUE(ToggleNamed(QStringLiteral("大文字と小文字を区別する"))->isEnabled());
    // The search starts at the caret, so the hits come in order a1, b22, and then back to a1.
    Properties.FromCursor = true;
    Search(QStringLiteral(R"([a-z]\d+)"));
    ASSERT_TRUE(Panel->FindNext(true));
    EXPECT_EQ(E.SelText(), "a1");
    ASSERT_TRUE(Panel->FindNext(true));
    EXPECT_EQ(E.SelText(), "b22");
    ASSERT_TRUE(Panel->FindNext(false));
    EXPECT_EQ(E.SelText(), "a1");
    // "\\" is the real backslash, never the second byte of 表 or ソ.
    Search(QStringLiteral(R"(.\\)"));
    ASSERT_TRUE(Panel->FindNext(true));
    EXPECT_EQ(E.SelText(), sj("ソ\\"));
    EXPECT_TRUE(Boxes.empty());
    // The option alone changes nothing on screen until RefreshFromSettings reads it.
    Properties.SetOption(OptionBit(soRegExp), false);
    Panel->RefreshFromSettings();
    EXPECT_TRUE(ToggleNamed(QStringLiteral("全角／半角を区別しない"))->isEnabled());
}

// "x=" has no digits and never matches, so three lines are hits: No skips key=1, Yes replaces
// 表=22, and All replaces ソ=333, which makes the count 2.
TEST_F(RegExpPanel, ReplaceWithGroupReferencesHitByHitAndAllAsOneStep) {
    const std::string text = sj("key=1\r\n表=22\r\nx=\r\nソ=333\r\n");
    E.Document().SetText(text);
    Search(QStringLiteral(R"(^(\S+)=(\d+)$)"));
    ReplaceWith(QStringLiteral(R"(\2:$1)"));
    // Confirming: No, Yes, then All for the rest.
    std::vector<TEditorController::TReplaceAnswer> answers = {TEditorController::raNo, TEditorController::raYes,
                                                             TEditorController::raAll};
    std::size_t asked = 0;
    Panel->SetAskReplace([&](TEditor&) { return answers[asked++]; });
    Properties.SetOption(OptionBit(soReplaceConfirm), true);
    Properties.SetOption(OptionBit(soReplaceAll), true);
    Panel->Replace();
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(E.Document().GetText(), sj("key=1\r\n22:表\r\nx=\r\n333:ソ\r\n"));
    EXPECT_FALSE(Properties.Options & soReplaceConfirm);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "2 件置換しました");
    // Two undo steps: one for the single Yes replacement, one for everything replaced after All.
    E.Undo();
    E.Undo();
    EXPECT_EQ(E.Document().GetText(), text);

    // Without confirming: every hit as one change, one undo step.
    Boxes.clear();
    // The caret sits inside the document, yet the replace-all covers every hit, key=1 before it
    // included.
    E.SetSelStart(10);
    ReplaceAll();
    EXPECT_EQ(E.Document().GetText(), sj("1:key\r\n22:表\r\nx=\r\n333:ソ\r\n"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "3 件置換しました");
    E.Undo();
    EXPECT_EQ(E.Document().GetText(), text);

    // A prefix on every line (empty hits), inside the selection only.
    Boxes.clear();
    // 表 takes two bytes, so "表=22\r\n" spans bytes 7 to 14 and "x=\r\n" spans 14 to 18; the empty
    // hits at 7 and 14 get the prefix, and the line start at 18 ends the selection and gets none.
    E.SetSelStart(7);
    E.SetSelLength(11);  // 表=22, x= and their line breaks
    Properties.SelectedOnly = true;
    Search(QStringLiteral("^"));
    ReplaceWith(QStringLiteral("> "));
    ReplaceAll();
    EXPECT_EQ(E.Document().GetText(), sj("key=1\r\n> 表=22\r\n> x=\r\nソ=333\r\n"));
}

// The pattern finds a1 and c3 at their line ends and the real backslash after 表, never 表's second
// byte; b22 is not at a line end and is left out.
TEST_F(RegExpPanel, TheEditedFilesHitsListedByLine) {
    E.Document().SetText(sj("一 a1\r\n表\\ b22 c3\r\n"));
    Properties.Target = stEditedFile;
    Search(QStringLiteral(R"([a-z]\d+$|\\)"));
    Panel->SearchFiles();
    TSearchResultsModel& m = Panel->Model();
    // One file row, the edited document, with its three hits as child rows.
    ASSERT_EQ(m.rowCount(), 1);
    ASSERT_EQ(m.rowCount(m.index(0, 0)), 3);
    EXPECT_EQ(m.index(0, 0, m.index(0, 0)).data(TSearchResultsModel::HitRole).toString(), QStringLiteral("a1"));
    EXPECT_EQ(m.index(1, 0, m.index(0, 0)).data(TSearchResultsModel::HitRole).toString(), QStringLiteral("\\"));
    EXPECT_EQ(m.index(2, 0, m.index(0, 0)).data(TSearchResultsModel::HitRole).toString(), QStringLiteral("c3"));
    EXPECT_TRUE(Boxes.empty());
}

// The job hook runs with the job's cancel flag and sets it, so the replace-all is abandoned: the
// text is unchanged, no undo step exists and no count is told.
TEST_F(RegExpPanel, ACancelledReplaceAllChangesNothing) {
    const std::string text = sj("a1 b2 c3\r\n");
    E.Document().SetText(text);
    Search(QStringLiteral(R"(\d)"));
    ReplaceWith(QStringLiteral("#"));
    bool ran = false;
    Panel->SetRegExpJobHook([&](std::atomic<bool>& Cancel) {
        ran = true;
        Cancel = true;
    });
    ReplaceAll();
    EXPECT_TRUE(ran);
    EXPECT_EQ(E.Document().GetText(), text);
    EXPECT_FALSE(E.CanUndo());
    EXPECT_TRUE(Boxes.empty());
    // Left to finish, the same replace goes through.
    Panel->SetRegExpJobHook([](std::atomic<bool>&) {});
    ReplaceAll();
    EXPECT_EQ(E.Document().GetText(), "a# b# c#\r\n");
}

TEST_F(RegExpPanel, ProblemsAreToldAndChangeNothing) {
    // A 3000-letter row ending in "!" makes the nested repeat run into the retry limit on the
    // second line.
    const std::string text = "ok\r\n" + std::string(3000, 'a') + "!\r\nok\r\n";
    E.Document().SetText(text);
    // A pattern that does not compile.
    Search(QStringLiteral("(ab"));
    EXPECT_FALSE(Panel->FindNext(true));
    ASSERT_EQ(Boxes.size(), 1u);
    // rfind at position 0 checks that the message starts with this prefix; the library's own text
    // follows it.
    EXPECT_EQ(Boxes[0].rfind("正規表現が正しくありません:\r", 0), 0u) << Boxes[0];
    // A replacement naming a group the pattern lacks.
    Boxes.clear();
    Search(QStringLiteral("(o)k"));
    // The pattern has one group, so \2 is refused before anything is replaced, and the message
    // names group 2.
    ReplaceWith(QStringLiteral(R"(\2)"));
    ReplaceAll();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("グループ 2"), std::string::npos) << Boxes[0];
    // A hostile pattern: one box naming the line, nothing replaced.
    Boxes.clear();
    Search(QStringLiteral(R"(^(\w+\s?)*$)"));
    ReplaceWith(QStringLiteral("x"));
    // Only one box, naming the second line (1-based) where the scan gave up, and the text stays as
    // it was.
    ReplaceAll();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("2 行目で打ち切りました"), std::string::npos) << Boxes[0];
    EXPECT_EQ(E.Document().GetText(), text);
}

TEST_F(RegExpPanel, CharactersOutsideTheCodePageGoThroughTheDocumentsMap) {
    // InputUtf8 keeps é, which Shift_JIS lacks, in the document's character map.
    E.InputUtf8("caf\u00e9 cafe");  // é is kept in the document's map
    Properties.FromCursor = false;
    // Only "cafe" ends the line; the "café" before it fails the $.
    Search(QStringLiteral("caf[\u00e9e]$"));
    ASSERT_TRUE(Panel->FindNext(true));
    EXPECT_EQ(E.SelText(), "cafe");
    Search(QStringLiteral("caf\u00e9|x"));
    ASSERT_TRUE(Panel->FindNext(true));
    // The selection's bytes decode through the same map back to é.
    EXPECT_EQ(SjisToUtf8(E.SelText(), E.CharMap(), nullptr), "caf\u00e9");
    EXPECT_TRUE(Boxes.empty());
    // Without a map the pattern is refused with a message.
    E.SetCharMap(nullptr);
    Search(QStringLiteral("\u00ef."));
    EXPECT_FALSE(Panel->FindNext(true));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "\"\u00ef.\" には、この文書で扱えない文字が含まれています。");
}

}  // namespace
}  // namespace orvane
