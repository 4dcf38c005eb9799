// The three panels in the main window: where they dock, how the commands show and close them,
// their places kept across a restart in the settings file, and whose a key is while a panel has
// the keyboard.
#include "app/mainwindow.h"
#include "app/toolforms.h"

#include "explorer/codeexplorer.h"
#include "filelist/filelistform.h"
#include "files/inifile.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "search/searchpanel.h"
#include "app/sheetform.h"
#include "widgets/editor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using P = TToolForms;

// Waits for what the event loop brings about (layouts, deferred placing, deferred deletes).
template <class Fn>
bool Soon(Fn&& Done) {
    return QTest::qWaitFor(std::forward<Fn>(Done), 2000);
}
std::string Show(int Value) { return std::to_string(Value); }
std::string Show(const QRect& R) {
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" + std::to_string(R.height());
}

struct ToolForms : testing::Test {
    fs::path Dir = fs::temp_directory_path() / ("orvane-toolforms-" + std::to_string(::getpid()));
    TStartOptions Options;
    std::unique_ptr<TForm1> Window;
    std::vector<std::string> Errors;

    void SetUp() override {
        fs::remove_all(Dir);
        fs::create_directories(Dir / "settings");
        Options.SettingsFolder = (Dir / "settings").string();
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        SetQuestionHook([](const std::string&, TQuestion) { return TAnswer::No; });
    }
    void TearDown() override {
        Window.reset();
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        fs::remove_all(Dir);
    }
    TForm1& Start() {
        Window = std::make_unique<TForm1>(Options);
        Window->resize(760, 560);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::qWait(20);
        Window->UpdateCommands();
        return *Window;
    }
    // Closes the window as the user does (its settings written) and starts a new one.
    TForm1& Restart() {
        EXPECT_TRUE(Window->close());
        Window.reset();
        return Start();
    }
    std::string Setting(const char* Section, const char* Key) {
        return TIniFile((Dir / "settings/orvane.ini").string()).ReadString(Section, Key, "<none>");
    }
    void WriteSettings(const std::string& Text) { std::ofstream(Dir / "settings/orvane.ini") << Text; }
    QDockWidget* Form(P::TPanel Panel) { return Window->ToolForms().Form(Panel); }
    bool Checked(const char* Command) {
        Window->UpdateCommands();
        return Window->Action(Command)->isChecked();
    }
};

TEST_F(ToolForms, CommandsShowEachPanelAtItsSideAndCloseIt) {
    TForm1& w = Start();
    // With no settings every panel is closed; the file list and the code explorer have no form.
    EXPECT_FALSE(Form(P::FileList));
    EXPECT_FALSE(Form(P::CodeExplorer));
    EXPECT_FALSE(w.SearchPanel()->isVisible());
    for (const char* command : {"actFileListVisible", "actCodeExplorer", "actMessagePanel"}) EXPECT_FALSE(Checked(command)) << command;

    w.Action("actFileListVisible")->trigger();
    QPointer<QDockWidget> list = Form(P::FileList);
    ASSERT_TRUE(list);
    EXPECT_EQ(w.dockWidgetArea(list), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(Soon([&] { return list->width() == 128; })) << Show(list->width());
    EXPECT_TRUE(Checked("actFileListVisible"));

    // The scan command shows the code explorer first, at the right.
    w.Action("actCodeExplorerScan")->trigger();
    QPointer<QDockWidget> explorer = Form(P::CodeExplorer);
    ASSERT_TRUE(explorer);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_EQ(w.dockWidgetArea(explorer), Qt::RightDockWidgetArea);
    EXPECT_TRUE(Checked("actCodeExplorer"));

    // The find command (it needs text to search) shows the search panel under the documents: the side panels reach down
    // past it.
    w.ActiveEditor()->SetSelText("abc");
    w.UpdateCommands();
    w.Action("actFind")->trigger();
    EXPECT_TRUE(w.SearchPanel()->isVisible());
    EXPECT_EQ(w.dockWidgetArea(w.SearchPanel()), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(Checked("actMessagePanel"));
    EXPECT_TRUE(Soon([&] { return bool(list->geometry().bottom() > w.SearchPanel()->geometry().top()); }));
    EXPECT_LT(list->geometry().right(), w.SearchPanel()->geometry().left());

    // Each panel docks only at its own side: another panel's place never takes it.
    EXPECT_EQ(list->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(explorer->allowedAreas(), Qt::RightDockWidgetArea);
    EXPECT_EQ(w.SearchPanel()->allowedAreas(), Qt::BottomDockWidgetArea);

    // Closing a panel (its close box, or the command) destroys its form; showing makes a new one.
    // (Shown again at once, before the closed form is gone.)
    explorer->close();
    EXPECT_FALSE(Checked("actCodeExplorer"));
    w.Action("actCodeExplorer")->trigger();
    ASSERT_TRUE(Form(P::CodeExplorer));
    EXPECT_NE(Form(P::CodeExplorer), explorer.data());
    EXPECT_TRUE(Soon([&] { return bool(!explorer); }));
    EXPECT_TRUE(Form(P::CodeExplorer)->isVisible());
    EXPECT_TRUE(Checked("actCodeExplorer"));
    w.Action("actFileListVisible")->trigger();
    EXPECT_TRUE(Soon([&] { return bool(!list); }));
    EXPECT_FALSE(Checked("actFileListVisible"));
    w.Action("actMessagePanel")->trigger();
    EXPECT_FALSE(w.SearchPanel()->isVisible());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ToolForms, TheFileListFloatsAtItsBoundsAndDocksBackAtItsSize) {
    TForm1& w = Start();
    w.ShowFileListPanel(true);
    QDockWidget* list = Form(P::FileList);
    list->resize(0, 0);
    QTest::qWait(20);
    w.ToggleFileListFloating();
    EXPECT_TRUE(list->isFloating());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(list->geometry(), QRect(screen.x() + 32, screen.y() + 32, 256, 256));
    list->setGeometry(100, 90, 300, 320);  // moved and sized by the user
    QTest::qWait(20);
    w.ToggleFileListFloating();
    EXPECT_FALSE(list->isFloating());
    EXPECT_EQ(w.dockWidgetArea(list), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(Soon([&] { return list->width() == 128; })) << Show(list->width());

    // A double-click on the panel's toolbar floats it where it was last.
    QToolBar* bar = list->findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 2, bar->height() / 2));
    EXPECT_TRUE(list->isFloating());
    EXPECT_TRUE(Soon([&] { return list->geometry() == QRect(100, 90, 300, 320); })) << Show(list->geometry());
}

TEST_F(ToolForms, PlacesComeBackAfterARestart) {
    TForm1& w = Start();
    w.ActiveEditor()->SetSelText("abc");
    w.UpdateCommands();
    // The search panel docked and dragged to 200 pixels high; the code explorer floating where
    // the user moved it; the file list shown once and closed again.
    w.Action("actFind")->trigger();
    QTest::qWait(20);
    w.resizeDocks({w.SearchPanel()}, {200}, Qt::Vertical);
    EXPECT_TRUE(Soon([&] { return w.SearchPanel()->height() == 200; })) << Show(w.SearchPanel()->height());
    w.Action("actCodeExplorer")->trigger();
    w.ToolForms().SetFloating(P::CodeExplorer, true);
    QDockWidget* explorer = Form(P::CodeExplorer);
    ASSERT_TRUE(explorer->isFloating());
    explorer->setGeometry(60, 70, 300, 250);
    QTest::qWait(20);
    w.ShowFileListPanel(true);
    w.ShowFileListPanel(false);

    TForm1& again = Restart();
    EXPECT_EQ(Setting("MessagePanel", "Form.Floating"), "0");
    EXPECT_EQ(Setting("MessagePanel", "Form.DockSize"), "200");
    EXPECT_EQ(Setting("MessagePanel", "Form.Visible"), "1");
    EXPECT_EQ(Setting("CodeExplorer", "Form.Floating"), "1");
    EXPECT_EQ(Setting("CodeExplorer", "Form.Left") + "," + Setting("CodeExplorer", "Form.Top") + "," +
                  Setting("CodeExplorer", "Form.Width") + "," + Setting("CodeExplorer", "Form.Height"),
              "60,70,300,250");
    EXPECT_EQ(Setting("FileList", "Form.Visible"), "0");
    EXPECT_EQ(Setting("FileList", "Form.DockSize"), "128");

    EXPECT_TRUE(again.SearchPanel()->isVisible());
    EXPECT_TRUE(Soon([&] { return again.SearchPanel()->height() == 200; })) << Show(again.SearchPanel()->height());
    ASSERT_TRUE(Form(P::CodeExplorer));
    EXPECT_TRUE(Form(P::CodeExplorer)->isFloating());
    EXPECT_TRUE(Soon([&] { return Form(P::CodeExplorer)->geometry() == QRect(60, 70, 300, 250); })) << Show(Form(P::CodeExplorer)->geometry());
    EXPECT_FALSE(Form(P::FileList));
    // The document keeps the keyboard at start.
    EXPECT_EQ(QApplication::focusWidget(), again.ActiveEditor());
}

TEST_F(ToolForms, APanelSavedOffTheScreenComesBackOnIt) {
    WriteSettings("[CodeExplorer]\nForm.Floating=1\nForm.Left=5000\nForm.Top=3000\nForm.Width=4000\nForm.Height=300\n"
                  "Form.Visible=1\n[FileList]\nForm.DockSize=0\nForm.Visible=1\n");
    TForm1& w = Start();
    ASSERT_TRUE(Form(P::CodeExplorer));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Shrunk to the screen's width and moved up onto it (the window frame aside).
    EXPECT_TRUE(Soon([&] { return Form(P::CodeExplorer)->size() == QSize(screen.width(), 300); }))
        << Show(Form(P::CodeExplorer)->geometry()) << " on " << Show(screen);
    EXPECT_TRUE(screen.contains(Form(P::CodeExplorer)->geometry().topLeft())) << Show(Form(P::CodeExplorer)->geometry());
    EXPECT_LE(Form(P::CodeExplorer)->geometry().bottom(), screen.bottom()) << Show(Form(P::CodeExplorer)->geometry());
    // A zero docked size in the file is no zero-wide panel.
    ASSERT_TRUE(Form(P::FileList));
    EXPECT_TRUE(Soon([&] { return Form(P::FileList)->width() == 128; })) << Show(Form(P::FileList)->width());
    EXPECT_TRUE(w.isVisible());
}

// Ctrl+S belongs to a panel while its box has the keyboard when the panel says so (the search
// panel's "ignore spaces" option), and saves the document everywhere else.
TEST_F(ToolForms, CtrlSIsThePanelsOwnOnlyWhereThePanelSaysSo) {
    const fs::path file = Dir / "a.txt";
    std::ofstream(file) << "abc\r\n";
    TForm1& w = Start();
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(file.string()), deAuto));
    w.UpdateCommands();
    w.Action("actFind")->trigger();
    w.Action("actCodeExplorer")->trigger();
    w.ShowFileListPanel(true);
    QAction* ignoreSpaces = nullptr;
    for (QAction* a : w.SearchPanel()->findChildren<QAction*>())
        if (a->text() == QStringLiteral("半角スペースを無視する")) ignoreSpaces = a;
    ASSERT_TRUE(ignoreSpaces);

    struct Case {
        const char* Where;
        std::function<QWidget*()> Widget;
        bool Saves;
    } cases[] = {
        {"the document", [&] { return static_cast<QWidget*>(w.ActiveEditor()); }, true},
        {"the search box", [&] { return static_cast<QWidget*>(w.SearchPanel()->SearchBox()); }, false},
        {"the search results", [&] { return static_cast<QWidget*>(w.SearchPanel()->Tree()); }, false},
        {"the code explorer's tree", [&] { return static_cast<QWidget*>(w.CodeExplorer()->Tree()); }, true},
        {"the file list's tree", [&] { return static_cast<QWidget*>(w.FileListPanel()->FileTree()); }, true},
        {"the file list's folders", [&] { return static_cast<QWidget*>(w.FileListPanel()->FolderBox()); }, true},
    };
    for (const Case& c : cases) {
        w.ActiveEditor()->SetRowCol(0, 0);
        w.ActiveEditor()->SetSelText("x");
        ASSERT_TRUE(w.ActiveSheet()->Modified());
        const bool ignoring = ignoreSpaces->isChecked();
        QWidget* target = c.Widget();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        target->setFocus();
        ASSERT_TRUE(Soon([&] { return bool(target->hasFocus()); })) << c.Where;
        w.UpdateCommands();
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(!w.ActiveSheet()->Modified(), c.Saves) << c.Where;
        EXPECT_EQ(ignoreSpaces->isChecked() != ignoring, !c.Saves) << c.Where;
    }
    EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace orvane
