// The text commands and the key assignment in the main window offscreen: the Japanese collation,
// a UTF-8 file's characters outside the code page through sort, case and count, the write
// protection, the small dialogs, and the key dialog saving to the settings file.
#include "app/collation.h"
#include "app/keydialog.h"
#include "app/mainwindow.h"
#include "files/unicode.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "support/dialogs.h"
#include "widgets/editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::u16string> Sorted(std::vector<std::u16string> Lines) {
    std::vector<std::u16string> out;
    for (std::size_t i : JapaneseOrder(Lines)) out.push_back(Lines[i]);
    return out;
}

TEST(JapaneseOrderTest, CaseIsIgnoredAndEqualLinesKeepTheirOrder) {
    using V = std::vector<std::u16string>;
    // Equal lines keep their input order: A (index 1) precedes a (index 4) and b (index 0)
    // precedes B (index 3), while case is ignored when placing them against c.
    EXPECT_EQ(Sorted({u"b", u"A", u"c", u"B", u"a"}), (V{u"A", u"a", u"b", u"B", u"c"}));
    // Hiragana and katakana are ordered together: イ lands between あ and う although it is written
    // in another script.
    EXPECT_EQ(Sorted({u"う", u"イ", u"あ"}), (V{u"あ", u"イ", u"う"}));
    // An accented letter sorts between its base letter and the next letter, so é falls between e
    // and f.
    EXPECT_EQ(Sorted({u"f", u"é", u"e"}), (V{u"e", u"é", u"f"}));
    // Full-width letters are also compared without case: Ａ comes before ｂ.
    EXPECT_EQ(Sorted({u"ｂ", u"Ａ"}), (V{u"Ａ", u"ｂ"}));
}

// ORVANE_DIALOG_PICTURES=FOLDER keeps a picture of each dialog there (NAME.png).
void Picture(QWidget& Dialog, const char* Name) {
    // Without the variable nothing is written; grab() renders the dialog as it looks when the
    // handler runs, before it is accepted.
    if (const char* folder = std::getenv("ORVANE_DIALOG_PICTURES"))
        Dialog.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(Name) + QStringLiteral(".png"));
}

class TransformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs of the suite apart, and remove_all clears whatever an
        // earlier run with the same id left behind.
        Dir = fs::temp_directory_path() / ("orvane-transform-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        // The settings folder is inside the temporary folder, so the key dialog test reads and
        // writes its own orvane.ini.
        Options.SettingsFolder = (Dir / "settings").string();
        // Error boxes and questions are recorded, not shown; the question hook returns Answer as
        // it is at call time, so a test can set it before running a command.
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        SetQuestionHook([this](const std::string& M, TQuestion) {
            Questions.push_back(M);
            return Answer;
        });
        Window = std::make_unique<TForm1>(Options);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    void TearDown() override {
        // The window goes first, while the hooks still point at this fixture's vectors.
        Window.reset();
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        fs::remove_all(Dir);
    }
    TEditor& Editor() { return *Window->ActiveEditor(); }
    // Run refreshes the enabled states first, as the idle pass would, and fails the test with the
    // action's name if it is missing or disabled.
    void Run(const char* Name) {
        Window->UpdateCommands();
        QAction* a = Window->Action(Name);
        ASSERT_TRUE(a && a->isEnabled()) << Name;
        a->trigger();
    }
    // Converting through the editor's character map brings characters held outside the code page
    // back as themselves.
    std::string Utf8Text() { return SjisToUtf8(Editor().Lines().GetTextStr(), Editor().CharMap(), nullptr); }
    // The selection runs from the first position to the second; ending at column 0 of the row
    // after the last line takes that line's break as well.
    void Select(int Row1, int Col1, int Row2, int Col2) {
        Editor().SetRowCol(Row1, Col1);
        Editor().StartSelection();
        Editor().SetRowCol(Row2, Col2);
        Editor().UpdateSelection();
    }

    fs::path Dir;
    TStartOptions Options;
    std::unique_ptr<TForm1> Window;
    std::vector<std::string> Errors, Questions;
    // No is the default, so an unexpected question is declined.
    TAnswer Answer = TAnswer::No;
};

TEST_F(TransformWindow, KeptCharactersSurviveSortCaseAndCount) {
    const fs::path file = Dir / "kept.txt";
    // The file is written with LF breaks, and the expected text shows them as CR LF once loaded.
    std::ofstream(file) << "f\né😀\ne\n";
    ASSERT_TRUE(Window->OpenFile(QString::fromStdString(file.string()), deUtf8));
    Select(0, 0, 3, 0);
    Run("actSort");
    EXPECT_EQ(Utf8Text(), "e\r\né😀\r\nf\r\n");
    Editor().SelectAll();
    Run("actAnsiUpperCase");
    EXPECT_EQ(Utf8Text(), "E\r\nÉ😀\r\nF\r\n");
    Run("actCount");
    ASSERT_FALSE(Questions.empty());
    // É and 😀 once each: 4 letters and 3 line breaks.
    EXPECT_EQ(Questions.back().substr(0, Questions.back().find('\r')), "総文字数: 7");
    // One undo step each.
    Run("actUndo");
    Run("actUndo");
    // Two undos restore the text as loaded, with CR LF breaks.
    EXPECT_EQ(Utf8Text(), "f\r\né😀\r\ne\r\n");
}

TEST_F(TransformWindow, WriteProtectionStopsTextCommandsEvenBeforeTheMenusCatchUp) {
    Editor().Document().SetText("b \r\na\r\n");
    Select(0, 0, 2, 0);
    Window->UpdateCommands();
    Editor().SetReadOnly(true);  // the actions are still enabled until the next idle pass
    // Triggering directly skips Run's enabled check, so each command must itself refuse to change
    // the read-only text.
    for (const char* name : {"actSort", "actTrim", "actUpperCase", "actPerlCommentOut", "actDouble", "actTagBR"})
        Window->Action(name)->trigger();
    // The text is unchanged byte for byte; the blank after "b" shows that actTrim did nothing.
    EXPECT_EQ(Editor().Lines().GetTextStr(), "b \r\na\r\n");
    Window->UpdateCommands();
    EXPECT_FALSE(Window->Action("actSort")->isEnabled());
    // Counting stays enabled because it leaves the text as it is.
    EXPECT_TRUE(Window->Action("actCount")->isEnabled());
}

TEST_F(TransformWindow, AddCopyKeepsWhatTheClipboardHeld) {
    Editor().Document().SetText("ab\r\ncd");
    Select(0, 1, 1, 1);
    // Text of another program with a character the code page lacks.
    QApplication::clipboard()->setText(QStringLiteral("x😀"));
    // The selection "b", break, "c" is appended with an LF break, and the clipboard's emoji stays
    // intact.
    Run("actAddCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x😀b\nc"));
    // Quoting replaces the clipboard with each selected line prefixed by ">>" and ended by a
    // break.
    Run("actQuoteCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(">>b\n>>c\n"));
    // Cutting appends the selection as well and removes it, joining "a" and "d".
    Run("actAddCut");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(">>b\n>>c\nb\nc"));
    EXPECT_EQ(Editor().Lines().GetTextStr(), "ad");
}

TEST_F(TransformWindow, InsertAndJumpDialogs) {
    Editor().Document().SetText("a\r\nb\r\nc\r\n");
    Editor().SetRowCol(0, 1);
    OnNextDialog<QDialog>([](QDialog& D) {
        Picture(D, "insert");
        // A count of 3 inserts "-" three times at column 1 of row 0, giving "a---".
        D.findChild<QSpinBox*>(QStringLiteral("Count"))->setValue(3);
        D.accept();
    });
    Run("actInsert");
    EXPECT_EQ(Editor().Lines().GetTextStr(), "a---\r\nb\r\nc\r\n");
    // The jump dialog counts lines from 1, as the status bar does.
    OnNextDialog<QDialog>([](QDialog& D) {
        Picture(D, "jump");
        auto* line = D.findChild<QComboBox*>(QStringLiteral("Line"));
        // The field starts at the caret's line: row 0 is shown as "1", and choosing "3" moves the
        // caret to row 2.
        EXPECT_EQ(line->currentText(), QStringLiteral("1"));
        line->setCurrentText(QStringLiteral("3"));
        D.accept();
    });
    Run("actJump");
    EXPECT_EQ(Editor().Row(), 2);
    // 指定文字列で改行 without a selection works on the whole text.
    OnNextDialog<QDialog>([](QDialog& D) {
        D.findChild<QLineEdit*>(QStringLiteral("Text"))->setText(QStringLiteral("-"));
        Picture(D, "breakat");
        D.accept();
    });
    Run("actCharToReturn");
    // With Replace-like behaviour each "-" becomes a break: "a---" turns into "a" and three empty
    // lines.
    EXPECT_EQ(Editor().Lines().GetTextStr(), "a\r\n\r\n\r\n\r\nb\r\nc\r\n");
}

TEST_F(TransformWindow, KeyDialogMovesAKeyAndSavesEveryShortcut) {
    Answer = TAnswer::Yes;  // the question about the key's holder
    OnNextDialog<TKeyConfigDialog>([](TKeyConfigDialog& D) {
        for (QCheckBox* box : D.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("&Ctrl")) box->setChecked(true);
        QListWidget* keys = D.KeyList();
        const auto found = keys->findItems(QStringLiteral("Ctrl+S"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Selecting Ctrl+S in the key list selects the command that holds it, its category and its
        // name.
        keys->setCurrentItem(found[0]);
        EXPECT_EQ(D.CategoryBox()->currentText(), QStringLiteral("ファイル"));
        EXPECT_EQ(D.CommandList()->currentItem()->text(), QStringLiteral("上書き保存"));
        const auto saveAll = D.CommandList()->findItems(QStringLiteral("すべて保存"), Qt::MatchExactly);
        ASSERT_EQ(saveAll.size(), 1);
        // Clicking すべて保存 assigns the key to it; the key's current holder raises the one question,
        // answered Yes.
        emit D.CommandList()->itemClicked(saveAll[0]);
        Picture(D, "keyconfig");
        D.accept();
    });
    Run("actKeyConfig");
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Window->Action("actSaveAll")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(Window->Action("actSave")->shortcut().isEmpty());
    const TIniFile ini((fs::path(Options.SettingsFolder) / "orvane.ini").string());
    EXPECT_EQ(ini.ReadString("Orvane", "Actions[actSaveAll].ShortCut", "?"), "Ctrl+S");
    EXPECT_EQ(ini.ReadString("Orvane", "Actions[actSave].ShortCut", "?"), "");
    // An untouched shortcut is written too, so the file holds every shortcut, not only the changed
    // ones.
    EXPECT_EQ(ini.ReadString("Orvane", "Actions[actBookmark0].ShortCut", "?"), "Ctrl+0");
    EXPECT_EQ(ini.ReadInteger("IniFile", "Version", 0), 1);
    EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace orvane
