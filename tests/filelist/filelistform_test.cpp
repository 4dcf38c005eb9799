// The file list panel offscreen over a fixture folder: what it lists and how, the double-click
// actions, new folder and in-place rename, cut and paste through the clipboard, delete asking
// first, the favourites and the settings dialog.
#include "filelist/filelistform.h"
#include "filelist/filelistsettingsdialog.h"
#include "filelist/fileopsdialogs.h"

#include "files/inifile.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "support/dialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>
#include <QMainWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

struct TFakeHost : IFileListHost {
    bool HasDocument = true;
    QString DocumentFile;
    std::vector<QString> Opened, Executed;
    QString Inserted;
    bool OpenDocument(const QString& FileName) override {
        Opened.push_back(FileName);
        return true;
    }
    bool ActiveDocument(QString& FileName) const override {
        FileName = DocumentFile;
        return HasDocument;
    }
    void InsertText(const QString& Text) override { Inserted += Text; }
    bool OpenWithDesktop(const QString& Path) override {
        Executed.push_back(Path);
        return true;
    }
};

std::string Png(std::uint32_t W, std::uint32_t H) {
    auto be = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(W) + be(H) + std::string(9, '\0');
}

struct TPanel : testing::Test {
    // Each process gets its own folder under the test temporary directory, so parallel runs of
    // this suite never share fixture files.
    fs::path Root = fs::path(testing::TempDir()) / ("filelistform_" + std::to_string(::getpid()));
    QMainWindow Window;
    TFakeHost Host;
    TFileListForm* Form = nullptr;
    std::vector<std::string> Errors, Questions;
    std::deque<TAnswer> Answers;

    // Leftovers from an earlier run are removed first. XDG_DATA_HOME is pointed inside Root, so
    // the trash that delete uses lands under Root/data, where the delete test looks for it.
    void SetUp() override {
        fs::remove_all(Root);
        fs::create_directories(Root / "site/img");
        fs::create_directories(Root / "site/.git");
        fs::create_directories(Root / "other");
        std::ofstream(Root / "site/index.html") << "<html>";
        std::ofstream(Root / "site/a.txt") << "a";
        std::ofstream(Root / "site/readme") << "r";
        std::ofstream(Root / "site/b.~txt") << "backup";
        std::ofstream(Root / "site/img/logo.png", std::ios::binary) << Png(120, 45);
        ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
        // Errors are collected instead of shown, so a test can count them and compare their text.
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        // Questions are recorded and answered from the queue. An empty queue answers No, so a
        // question a test did not plan for never goes ahead.
        SetQuestionHook([this](const std::string& M, TQuestion) {
            Questions.push_back(M);
            if (Answers.empty()) return TAnswer::No;
            const TAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        });
        // Window is the form's Qt parent and owns it, so the fixture never deletes Form itself.
        Form = new TFileListForm(Host, &Window);
        Window.addDockWidget(Qt::LeftDockWidgetArea, Form);
        TIniFile ini;
        // Only the starting folder is set, so every test begins inside Root/site with the default
        // preference.
        ini.WriteString("FileList", "Directory", (Root / "site").string());
        Form->LoadSettings(ini);
        Window.resize(600, 500);
        Window.show();
    }
    void TearDown() override {
        // The hooks capture this, so they are cleared before the fixture and its vectors go away.
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        fs::remove_all(Root);
    }
    // The top-level nodes as shown ("/" after folders).
    V Shown() const {
        V names;
        QTreeWidget* tree = Form->FileTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(i);
            // The tree shows an expand indicator only on folder nodes, which is how "/" marks
            // folders here.
            names.push_back(item->text(0).toStdString() + (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator ? "/" : ""));
        }
        return names;
    }
    QTreeWidgetItem* Node(const std::string& Name) const {
        // MatchRecursive also finds children of expanded folders. The first hit wins, and a name
        // that is not shown gives nullptr.
        const auto found = Form->FileTree()->findItems(QString::fromStdString(Name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void Select(std::initializer_list<const char*> Names) {
        Form->FileTree()->clearSelection();
        for (const char* n : Names) {
            QTreeWidgetItem* item = Node(n);
            // An ASSERT in a void helper only leaves Select. The caller still has to expect the
            // missing node.
            ASSERT_TRUE(item) << n;
            item->setSelected(true);
            // The Select flag moves the current item without dropping the items already selected,
            // so several names make a multiple selection.
            Form->FileTree()->setCurrentItem(item, 0, QItemSelectionModel::Select);
        }
    }
};

TEST_F(TPanel, ListsFoldersThenFilteredFilesWithTheirLooks) {
    // Folders come first, and .git is listed as well. b.~txt is missing because the default
    // preference hides backups.
    EXPECT_EQ(Shown(), (V{".git/", "img/", "a.txt", "index.html", "readme"}));
    EXPECT_TRUE(Node("index.html")->font(0).bold());
    EXPECT_FALSE(Node("a.txt")->font(0).bold());
    // The hidden .git folder is drawn in a different colour from the ordinary img folder.
    EXPECT_NE(Node(".git")->foreground(0).color(), Node("img")->foreground(0).color());
    // A filter of the list: the text documents only.
    Form->FilterBox()->setCurrentIndex(Form->FilterBox()->findText(QStringLiteral("テキスト文書 (*.txt)")));
    // The filter leaves folders listed and narrows only the files.
    EXPECT_EQ(Shown(), (V{".git/", "img/", "a.txt"}));
    // Settings: bold off, backups shown.
    TFileListFormPreference p = Form->Preference();
    p.BoldIndex = false;
    p.HideBackup = false;
    // Filter is a list of name and mask pairs, each ended by "|". Here there is one entry, "all",
    // with the mask "*".
    p.Filter = "all|*|";
    Form->SetPreference(p);
    // With HideBackup off, b.~txt comes back in its sorted place.
    EXPECT_EQ(Shown(), (V{".git/", "img/", "a.txt", "b.~txt", "index.html", "readme"}));
    EXPECT_FALSE(Node("index.html")->font(0).bold());
    // A folder expanded lists its entries under it.
    Node("img")->setExpanded(true);
    // Expanding img lists its single entry, logo.png, under it.
    ASSERT_EQ(Node("img")->childCount(), 1);
    EXPECT_EQ(Form->PathOf(Node("logo.png")), QString::fromStdString((Root / "site/img/logo.png").string()));
}

TEST_F(TPanel, DoubleClicksOpenInsertOrHandOver) {
    // With site/index.html as the active document, the image path in the tag is relative to site.
    Host.DocumentFile = QString::fromStdString((Root / "site/index.html").string());
    Node("img")->setExpanded(true);
    Form->DoubleClicked(Node("logo.png"));
    // The width 120 and height 45 come from the header that Png wrote into logo.png.
    EXPECT_EQ(Host.Inserted, QStringLiteral("<img src=\"img/logo.png\" width=\"120\" height=\"45\">"));
    Form->DoubleClicked(Node("a.txt"));
    // a.txt is opened as a document, while readme, which has no extension, is handed to the
    // desktop. Each host list therefore holds one path.
    Form->DoubleClicked(Node("readme"));
    ASSERT_EQ(Host.Opened.size(), 1u);
    EXPECT_TRUE(Host.Opened[0].endsWith("/site/a.txt"));
    ASSERT_EQ(Host.Executed.size(), 1u);
    EXPECT_TRUE(Host.Executed[0].endsWith("/site/readme"));
    // No document: the tag has nowhere to go, and says so.
    Host.HasDocument = false;
    Form->DoubleClicked(Node("logo.png"));
    // Without a document the tag is not inserted, and the user is told through the question hook
    // once.
    EXPECT_EQ(Questions.size(), 1u);
    // A folder becomes the current folder.
    Form->DoubleClicked(Node("img"));
    EXPECT_TRUE(Form->CurrentFolder().endsWith("/site/img"));
    // After the folder double-click, the list shows the contents of img only.
    EXPECT_EQ(Shown(), V{"logo.png"});
}

TEST_F(TPanel, NewFolderThenRenameInPlaceRefusingImpossibleNames) {
    // The new folder is created on disk with its default name, and its node is left selected for
    // the in-place edit.
    Form->MakeNewFolder();
    ASSERT_TRUE(fs::is_directory(Root / "site/新しいフォルダ"));
    QTreeWidgetItem* item = Node("新しいフォルダ");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isSelected());
    // The edit ends with a name that would move the folder elsewhere: refused, the name stays.
    item->setText(0, QStringLiteral("../escape"));
    // Setting the text ends the edit. "../escape" would leave site, so it is refused with one
    // error, and the old name is put back on both the node and the disk.
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(item->text(0), QStringLiteral("新しいフォルダ"));
    EXPECT_TRUE(fs::is_directory(Root / "site/新しいフォルダ"));
    item->setText(0, QStringLiteral("css"));
    // An acceptable name renames the folder on disk, and PathOf then follows the new name.
    EXPECT_TRUE(fs::is_directory(Root / "site/css"));
    EXPECT_EQ(Form->PathOf(item), QString::fromStdString((Root / "site/css").string()));
    // A new page is written and edited the same way.
    Form->MakeNewPage();
    EXPECT_TRUE(fs::is_regular_file(Root / "site/新しいページ.html"));
}

TEST_F(TPanel, CutThenPasteMovesCopyPastesBeside) {
    Select({"a.txt"});
    Form->CutOrCopy(false);
    // With nothing selected, paste goes into the current folder, which is where the copied file
    // already is.
    Form->FileTree()->clearSelection();
    Form->Paste();
    // Pasting a copy beside its original names it with the "コピー ～ " prefix instead of overwriting
    // it.
    EXPECT_TRUE(fs::exists(Root / "site/コピー ～ a.txt"));
    ASSERT_TRUE(Node("コピー ～ a.txt"));
    // Cut, then paste in another folder: the clipboard's mark decides, the files move.
    Select({"a.txt", "readme"});
    Form->CutOrCopy(true);
    // Cut files stay listed and are marked in italics until they are pasted.
    EXPECT_TRUE(Node("a.txt")->font(0).italic());
    Form->SetCurrentFolder(QString::fromStdString((Root / "other").string()));
    // The clipboard's cut mark makes this paste a move. The two files leave site and appear in
    // other, and the list now shows other.
    Form->Paste();
    EXPECT_TRUE(fs::exists(Root / "other/a.txt"));
    EXPECT_TRUE(fs::exists(Root / "other/readme"));
    EXPECT_FALSE(fs::exists(Root / "site/a.txt"));
    EXPECT_EQ(Shown(), (V{"a.txt", "readme"}));
}

TEST_F(TPanel, DeleteAsksFirstThenTrashes) {
    Select({"a.txt"});
    // A No answer to the confirmation leaves the file in place.
    Answers = {TAnswer::No};
    Form->DeleteSelected();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(fs::exists(Root / "site/a.txt"));
    Answers = {TAnswer::Yes};
    // The file is selected again before the second attempt, which is answered Yes.
    Select({"a.txt"});
    Form->DeleteSelected();
    EXPECT_FALSE(fs::exists(Root / "site/a.txt"));
    // The file goes to the trash under XDG_DATA_HOME, with a files entry and a matching .trashinfo
    // record, and is not removed outright.
    EXPECT_TRUE(fs::exists(Root / "data/Trash/files/a.txt"));
    EXPECT_TRUE(fs::exists(Root / "data/Trash/info/a.txt.trashinfo"));
    EXPECT_FALSE(Node("a.txt"));
}

TEST_F(TPanel, MenuFollowsTheSelection) {
    Form->FileTree()->clearSelection();
    // With no selection, the menu leaves out Open but still offers New page.
    QMenu* menu = Form->PrepareMenu();
    EXPECT_FALSE(menu->actions().contains(Form->Action("actOpen")));
    EXPECT_TRUE(menu->actions().contains(Form->Action("actNewPage")));
    Select({"a.txt"});
    // The default action matches what a double-click would do: Open for a text file and Execute
    // for readme. A mixed selection of two has no default.
    EXPECT_EQ(Form->PrepareMenu()->defaultAction(), Form->Action("actOpen"));
    Select({"readme"});
    EXPECT_EQ(Form->PrepareMenu()->defaultAction(), Form->Action("actExecute"));
    Select({"readme", "a.txt"});
    EXPECT_EQ(Form->PrepareMenu()->defaultAction(), nullptr);
}

TEST_F(TPanel, FavoritesAndSettingsAreKept) {
    Form->AddCurrentToFavorites();
    Form->AddCurrentToFavorites();
    // Adding the same folder twice gives one error, kFavoriteExists, and the first add is kept.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], kFavoriteExists);
    TIniFile ini;
    Form->SaveSettings(ini);
    // Favourites are saved as numbered keys starting at 0, next to the current Directory.
    EXPECT_EQ(ini.ReadString("FileList", "Favorite.0", ""), (Root / "site").string());
    EXPECT_EQ(ini.ReadString("FileList", "Directory", ""), (Root / "site").string());

    // The settings dialog: OK gives the panel the grid's filters.
    OnNextDialog<TFileListSettingsDialog>([](TFileListSettingsDialog& D) {
        // The callback runs when the dialog is next shown. It renames row 0 of the filter grid and
        // sets its mask before OK.
        D.FilterGrid()->item(0, 0)->setText(QStringLiteral("ページ"));
        D.FilterGrid()->item(0, 1)->setText(QStringLiteral("*.html"));
        D.accept();
    });
    Form->ShowSettingsDialog();
    // The edited row 0 becomes the first entry of the filter box and the active filter, so only
    // index.html stays among the files.
    EXPECT_EQ(Form->FilterBox()->itemText(0), QStringLiteral("ページ"));
    EXPECT_EQ(Shown(), (V{".git/", "img/", "index.html"}));
}

// A long operation: the window's events run meanwhile, the progress shows after a short while, and
// its Cancel stops the operation at the next step.
TEST(FileOpsDialogs, ProgressKeepsTheWindowAnsweringAndCancels) {
    QWidget parent;
    parent.show();
    TFileOpsDialogs dialogs(&parent, QStringLiteral("コピーしています..."));
    bool timerRan = false;
    // This timer can only fire if Progress lets the event loop run, because the loop below never
    // returns to it.
    QTimer::singleShot(50, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    bool going = true;
    // The five-second cap stops the loop if a cancel is never noticed.
    while (going && clock.elapsed() < 5000) {
        going = dialogs.Progress(3, 10, "/site/a.txt");
        // The dialog appears only after a delay, so it is cancelled as soon as it is found
        // visible. The next Progress call then returns false.
        if (auto* progress = parent.findChild<QProgressDialog*>(); progress && progress->isVisible()) progress->cancel();
        QThread::msleep(5);
    }
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(going);
    EXPECT_LT(clock.elapsed(), 5000);
}

}  // namespace
}  // namespace orvane
