// The options dialog, the tab properties and dictionary conversion in the main window, offscreen:
// what OK applies and writes, what Cancel keeps, the enabling of the backup controls, and a
// conversion that is one undo step.
#include "app/convertdialog.h"
#include "app/mainwindow.h"
#include "app/optionsdialog.h"
#include "app/tabsheet.h"

#include "files/inifile.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "support/dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Fixture: each test gets a fresh settings folder under a temporary directory, hooks that record
// error messages and answer every question with Ok, and a main window built by Start from
// StartOptions.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps concurrent test processes apart, and remove_all clears
        // anything a previous run with the same id left behind.
        Dir = fs::temp_directory_path() / ("orvane-options-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "settings");
        StartOptions.SettingsFolder = (Dir / "settings").string();
        // The settings folder is the only data folder, so the dictionary the conversion tests
        // write to settings/test.jis is the one the convert dialog lists.
        StartOptions.DataFolders = {StartOptions.SettingsFolder};
        // Errors are collected instead of shown, so each test can end by expecting the list to be
        // empty.
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        // Every question's text is kept for NoDictionaryWarnsAndOkStaysDisabled, and the answer is
        // always Ok, so no prompt waits for input.
        SetQuestionHook([this](const std::string& M, TQuestion) {
            Questions.push_back(M);
            return TAnswer::Ok;
        });
    }
    void TearDown() override {
        // The window is destroyed first, while the hooks still point at this fixture and the
        // folder still exists; only then are the hooks cleared and the folder removed.
        Window.reset();
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        fs::remove_all(Dir);
    }
    // Waiting until the window is active makes the key and mouse input the tests send reach it.
    TForm1& Start() {
        Window = std::make_unique<TForm1>(StartOptions);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        return *Window;
    }
    // Binary mode keeps "\r\n" exactly as written, and the parent folders are created for names
    // such as "sub/b.txt".
    fs::path File(const std::string& Name, const std::string& Text) {
        const fs::path p = Dir / Name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << Text;
        return p;
    }
    // UpdateCommands refreshes the enabling first, and the assertion makes a disabled command fail
    // the test instead of doing nothing; a dialog handler must be registered with OnNextDialog
    // before Run, because trigger opens the dialog.
    void Run(const char* Name) {
        Window->UpdateCommands();
        ASSERT_TRUE(Window->Action(Name)->isEnabled()) << Name;
        Window->Action(Name)->trigger();
    }
    // The captions of the files' tabs (the window's first, untitled document left out).
    std::vector<QString> Captions() const {
        std::vector<QString> c;
        for (int i = 1; i < Window->DocumentArea()->TabBar()->count(); ++i) c.push_back(Window->TabCaptionText(i));
        return c;
    }
    // A new TIniFile on each call reads orvane.ini as the window has written it so far.
    TIniFile Ini() const { return TIniFile((Dir / "settings" / "orvane.ini").string()); }
    std::string Text() const { return Window->ActiveEditor()->Lines().GetTextStr(); }

    fs::path Dir;
    TStartOptions StartOptions;
    std::unique_ptr<TForm1> Window;
    std::vector<std::string> Errors, Questions;
};

TEST_F(Options, CancelKeepsEverythingAndOkAppliesAndWritesEveryPage) {
    TForm1& w = Start();
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(File("a.txt", "a\n").string()), deAuto));
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(File("sub/b.txt", "b\n").string()), deAuto));
    ASSERT_EQ(Captions(), (std::vector<QString>{"a", "b"}));
    // Counted before the dialogs run, so adding Redo through OK can be checked as exactly one more
    // toolbar button.
    const int toolButtons = int(w.ToolBar()->actions().size());

    // Changes made and then cancelled: the captions stay without extensions, and the missing keys
    // show that Cancel wrote nothing, not even defaults.
    OnNextDialog<TConfigDialog>([](TConfigDialog& D) {
        D.HideExtCheck()->setChecked(false);
        D.BackupCheck()->setChecked(false);
        D.CancelButton()->click();
    });
    Run("actConfig");
    EXPECT_EQ(Captions(), (std::vector<QString>{"a", "b"}));
    EXPECT_FALSE(Ini().ValueExists("Orvane", "Tab.HideExt"));
    EXPECT_FALSE(Ini().ValueExists("Orvane", "Backup"));

    OnNextDialog<TConfigDialog>([](TConfigDialog& D) {
        // The full dialog has five pages, and the tab-caption page is the last.
        EXPECT_EQ(D.Pages()->count(), 5);
        EXPECT_EQ(D.Pages()->tabText(4), "タブのキャプション");
        D.HideExtCheck()->setChecked(false);
        // The backup places follow the check box; the folder only while "任意のフォルダ" is chosen.
        D.BackupPlaceButton(TBackupPlace::Folder)->click();
        EXPECT_TRUE(D.BackupFolderEdit()->isEnabled());
        D.BackupCheck()->setChecked(false);
        EXPECT_FALSE(D.BackupPlaceGroup()->isEnabled());
        EXPECT_FALSE(D.BackupFolderEdit()->isEnabled());
        D.BackupCheck()->setChecked(true);
        D.BackupPlaceButton(TBackupPlace::Desktop)->click();
        EXPECT_FALSE(D.BackupFolderEdit()->isEnabled());
        // A filter row with a name but no patterns is dropped.
        D.FilterGrid()->item(1, 1)->setText(QString());
        // The command panel follows the page shown; a separator goes to the editor menu.
        D.Pages()->setCurrentIndex(1);
        // The command panel is owned by the dialog and, after the switch, is visible within page
        // 1.
        EXPECT_EQ(D.CommandPanel()->window(), &D);
        EXPECT_TRUE(D.CommandPanel()->isVisibleTo(D.Pages()->widget(1)));
        D.CommandButton(4)->click();
        D.Pages()->setCurrentIndex(0);
        D.CommandList()->setCurrentRow(1);  // Redo, not on the toolbar yet
        // On page 0 the same panel's first button appends the chosen command to the toolbar list
        // and selects it.
        D.CommandButton(0)->click();
        EXPECT_EQ(D.ItemList(TConfigDialogModel::ilToolBar)->currentItem()->text(), QString::fromStdString(ItemCaption("Redo")));
        D.OkButton()->click();
    });
    Run("actConfig");
    // Both tabs, including b.txt from the sub folder, now show their extensions.
    EXPECT_EQ(Captions(), (std::vector<QString>{"a.txt", "b.txt"}));  // every tab
    EXPECT_EQ(int(w.ToolBar()->actions().size()), toolButtons + 1);
    const TIniFile ini = Ini();
    // The default passed is true, so reading false proves OK wrote the key.
    EXPECT_FALSE(ini.ReadBool("Orvane", "Tab.HideExt", true));
    // Desktop was chosen after the folder, so "DESKTOP" is stored rather than a folder path.
    EXPECT_EQ(ini.ReadString("Orvane", "BackupPath", ""), "DESKTOP");
    // The row whose patterns were cleared is gone, so its name no longer appears in Filter.
    EXPECT_EQ(ini.ReadString("Orvane", "Filter", "").find("テキスト文書"), std::string::npos);
    // The key index equals the default item count, so the new item follows every default item.
    EXPECT_EQ(ini.ReadString("PopupMenu", "Items." + std::to_string(DefaultPopupMenuItems().size()), ""), "-");
    EXPECT_EQ(ini.ReadString("Toolbar", "Items." + std::to_string(DefaultToolBarItems().size()), ""), "Redo");
    // The window's in-memory settings match what was written.
    EXPECT_EQ(w.Settings().Config.BackupPath, "DESKTOP");

    // Opened again: "デスクトップ" is chosen, the folder edit empty and disabled.
    OnNextDialog<TConfigDialog>([](TConfigDialog& D) {
        EXPECT_TRUE(D.BackupPlaceButton(TBackupPlace::Desktop)->isChecked());
        EXPECT_TRUE(D.BackupFolderEdit()->text().isEmpty());
        EXPECT_FALSE(D.BackupFolderEdit()->isEnabled());
        D.CancelButton()->click();
    });
    Run("actConfig");
    // None of the three dialog runs reported an error.
    EXPECT_TRUE(Errors.empty());
}

// A double-click on a file's tab opens the dialog with only the tab-caption page; OK writes just
// the five tab keys.
TEST_F(Options, TabPropertiesShowOnePageAndWriteOnlyTabKeys) {
    TForm1& w = Start();
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(File("a.txt", "a\n").string()), deAuto));
    OnNextDialog<TConfigDialog>([](TConfigDialog& D) {
        EXPECT_EQ(D.Pages()->count(), 1);
        EXPECT_EQ(D.Pages()->tabText(0), "タブのキャプション");
        D.HideExtCheck()->setChecked(false);
        D.OkButton()->click();
    });
    QTabBar* bar = w.DocumentArea()->TabBar();
    // Tab 1 is a.txt, since tab 0 is the untitled document.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(Captions(), std::vector<QString>{"a.txt"});
    std::vector<std::string> keys = Ini().ReadSection("Orvane");
    // Sorted so the check does not depend on the order the file keeps keys in.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"MaxTabLength", "Tab.HideExt", "Tab.HidePath", "Tab.Path", "Tab.ShowIcon"}));
}

// The dictionary's first line gives the list its name, "Test", and its pairs map ab to c and c to
// d; with once-only, "abc" becomes "cd", so text produced by a replacement is not replaced again.
TEST_F(Options, DictionaryConversionIsOneUndoStepInEitherMode) {
    File("settings/test.jis", "//Test\r\nab||c\r\nc||d\r\n");
    TForm1& w = Start();
    const fs::path doc = File("doc.txt", "abc\r\nxab");
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(doc.string()), deAuto));

    OnNextDialog<TConvertDialog>([](TConvertDialog& D) {
        ASSERT_EQ(D.List()->topLevelItemCount(), 1);
        EXPECT_EQ(D.List()->topLevelItem(0)->text(1), "Test");
        EXPECT_TRUE(D.OnceOnlyCheck()->isChecked());
        D.OkButton()->click();
    });
    Run("actConvert");
    EXPECT_EQ(Text(), "cd\r\nxc\r\n");  // the document now ends with a line break
    // A single Undo restores the text, including its missing final line break.
    Run("actUndo");
    EXPECT_EQ(Text(), "abc\r\nxab");

    OnNextDialog<TConvertDialog>([](TConvertDialog& D) {
        D.OnceOnlyCheck()->setChecked(false);
        D.OkButton()->click();
    });
    Run("actConvert");
    // Without once-only the pairs chain: "abc" becomes "cc" and then "dd", and "xab" becomes "xd".
    EXPECT_EQ(Text(), "dd\r\nxd\r\n");

    // "この辞書を編集" opens the dictionary as a document.
    OnNextDialog<TConvertDialog>([](TConvertDialog& D) { D.EditButton()->click(); });
    Run("actConvert");
    // The dictionary is now the active document.
    EXPECT_EQ(fs::path(w.ActiveFileName().toStdString()).filename(), "test.jis");
    EXPECT_TRUE(Errors.empty());
}

// Nothing is written to the settings folder, so there is no dictionary: both buttons stay
// disabled, and the window asks its question exactly once.
TEST_F(Options, NoDictionaryWarnsAndOkStaysDisabled) {
    Start();
    OnNextDialog<TConvertDialog>([](TConvertDialog& D) {
        EXPECT_FALSE(D.OkButton()->isEnabled());
        EXPECT_FALSE(D.EditButton()->isEnabled());
        D.reject();
    });
    Run("actConvert");
    EXPECT_EQ(Questions, std::vector<std::string>{kNoDictionariesMessage});
}

// With ORVANE_DIALOG_PICTURES=FOLDER, pictures of every page of both dialogs for review.
TEST_F(Options, Pictures) {
    const char* folder = std::getenv("ORVANE_DIALOG_PICTURES");
    if (!folder) GTEST_SKIP() << "ORVANE_DIALOG_PICTURES is not set";
    // The extra "//" lines give the picture some comment text to show.
    File("settings/test.jis", "//Test\r\n//someone\r\n//a comment\r\nab||c\r\n");
    TForm1& w = Start();
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(File("a.txt", "abc\n").string()), deAuto));
    const std::string dir = folder;
    OnNextDialog<TConfigDialog>([dir](TConfigDialog& D) {
        // The minimum size of 640 by 480 keeps the pages from being cramped in the pictures.
        D.resize(D.sizeHint().expandedTo(QSize(640, 480)));
        for (int i = 0; i < D.Pages()->count(); ++i) {
            D.Pages()->setCurrentIndex(i);
            // The short wait lets the new page lay itself out before it is grabbed.
            QTest::qWait(20);
            D.grab().save(QString::fromStdString(dir + "/options" + std::to_string(i + 1) + ".png"));
        }
        D.reject();
    });
    Run("actConfig");
    OnNextDialog<TConvertDialog>([dir](TConvertDialog& D) {
        QTest::qWait(20);
        D.grab().save(QString::fromStdString(dir + "/convert.png"));
        D.reject();
    });
    Run("actConvert");
}

}  // namespace
}  // namespace orvane
