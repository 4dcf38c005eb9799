// The file list in the main window: the command shows it docked at the left and hides it (its
// settings written then), a file opens into a tab, a picture's tag goes into the active document
// as document text, and a path dragged onto the document is put there relative to its folder.
#include "app/mainwindow.h"

#include "filelist/filelistform.h"
#include "files/unicode.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "widgets/editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct TWired : testing::Test {
    fs::path Dir = fs::temp_directory_path() / ("orvane-filelistwiring-" + std::to_string(::getpid()));
    TStartOptions Options;
    std::unique_ptr<TForm1> Window;
    std::vector<std::string> Errors;

    void SetUp() override {
        fs::remove_all(Dir);
        fs::create_directories(Dir / "settings");
        fs::create_directories(Dir / "site/img");
        std::ofstream(Dir / "site/page.html") << "<p>\r\n";
        std::ofstream(Dir / "site/img/日本.png", std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08", 24);
        std::ofstream(Dir / "settings/orvane.ini") << "[FileList]\nDirectory=" << (Dir / "site").string() << "\n";
        Options.SettingsFolder = (Dir / "settings").string();
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        SetQuestionHook([](const std::string&, TQuestion) { return TAnswer::No; });
        Window = std::make_unique<TForm1>(Options);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Window->UpdateCommands();
    }
    void TearDown() override {
        Window.reset();
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        fs::remove_all(Dir);
    }
    QTreeWidgetItem* Node(const char* Name) {
        const auto found = Window->FileListPanel()->FileTree()->findItems(QString::fromUtf8(Name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(TWired, CommandShowsThePanelAtTheLeftAndHidesIt) {
    EXPECT_EQ(Window->FileListPanel(), nullptr);
    Window->Action("actFileListVisible")->trigger();
    TFileListForm* panel = Window->FileListPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Window->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(panel->CurrentFolder().endsWith("/site"));
    Window->UpdateCommands();
    EXPECT_TRUE(Window->Action("actFileListVisible")->isChecked());
    panel->AddCurrentToFavorites();
    Window->Action("actFileListVisible")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Window->FileListPanel(); }));
    const TIniFile ini((Dir / "settings/orvane.ini").string());
    EXPECT_EQ(ini.ReadString("FileList", "Favorite.0", ""), (Dir / "site").string());
    EXPECT_EQ(ini.ReadInteger("FileList", "Favorite.Count", 0), 1);
}

TEST_F(TWired, OpensFilesAndPutsTagsAndPathsIntoTheDocument) {
    Window->Action("actFileListVisible")->trigger();
    TFileListForm* panel = Window->FileListPanel();
    panel->DoubleClicked(Node("page.html"));
    ASSERT_TRUE(Window->ActiveFileName().endsWith("/site/page.html"));
    TEditor& editor = *Window->ActiveEditor();
    Node("img")->setExpanded(true);
    panel->DoubleClicked(Node("日本.png"));
    // The path enters the document's text in its own code page.
    EXPECT_EQ(SjisToUtf8(editor.Lines().GetTextStr(), editor.CharMap(), nullptr),
              "<img src=\"img/日本.png\" width=\"16\" height=\"8\"><p>\r\n");

    // A path dragged onto the document goes in at the drop point.
    editor.SetRowCol(0, 0);
    QMimeData data;
    data.setData("application/x-orvane-file-list-path", QString::fromStdString((Dir / "site/img/日本.png").string()).toUtf8());
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((Dir / "site/img/日本.png").string()))});
    const QPoint at = editor.viewport()->mapTo(Window.get(), QPoint(1, 1));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &drop);
    const std::string dropped = SjisToUtf8(editor.Lines().GetTextStr(), editor.CharMap(), nullptr);
    EXPECT_EQ(dropped.rfind("img/日本.png<img", 0), 0u) << dropped;
    EXPECT_EQ(Window->Sheets().size(), 2u);  // nothing was opened by the drop
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TWired, TheTreeTakesItsKeysBeforeTheWindowsCommands) {
    Window->Action("actFileListVisible")->trigger();
    // The document's Copy and Delete are enabled: text is selected.
    Window->OpenFile(QString::fromStdString((Dir / "site/page.html").string()), deAuto);
    Window->ActiveEditor()->SelectAll();
    Window->UpdateCommands();
    ASSERT_TRUE(Window->Action("actCopy")->isEnabled());
    QTreeWidget* tree = Window->FileListPanel()->FileTree();
    tree->setCurrentItem(Node("page.html"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(data->urls()[0].toLocalFile().endsWith("/site/page.html"));
    // Del asks about the trash (answered No here) instead of deleting text in the document.
    std::vector<std::string> asked;
    SetQuestionHook([&](const std::string& M, TQuestion) {
        asked.push_back(M);
        return TAnswer::No;
    });
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("ごみ箱"), std::string::npos);
    EXPECT_TRUE(fs::exists(Dir / "site/page.html"));
    EXPECT_EQ(Window->ActiveEditor()->Lines().GetTextStr(), "<p>\r\n");
}

}  // namespace
}  // namespace orvane
