// The template commands in the main window, offscreen: the store read at start (a refused file
// told once and kept aside), Ctrl+J into the active document, and a selection added as a
// template that reaches the file and the pop-up.
#include "app/mainwindow.h"

#include "platform/errordisplay.h"
#include "support/dialogs.h"
#include "templates/templatedialogs.h"
#include "templates/templatepopup.h"
#include "widgets/editor.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct TemplateWiring : testing::Test {
    fs::path Dir;
    TStartOptions Options;
    std::unique_ptr<TForm1> Window;
    std::vector<std::string> Errors;

    // Removes any folder left by an earlier run with the same process id before recreating it, so
    // a stale store file cannot reach the test; error messages go to Errors instead of being
    // displayed.
    TemplateWiring() {
        Dir = fs::temp_directory_path() / ("orvane-templatewiring-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "settings");
        Options.SettingsFolder = (Dir / "settings").string();
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
    }
    // The window goes first, while the hook and the folder still exist; the hook is cleared before
    // the fixture dies because its lambda captures this.
    ~TemplateWiring() override {
        Window.reset();
        SetErrorDisplayHook(nullptr);
        fs::remove_all(Dir);
    }
    // The store file the window reads when it is constructed, so Write must run before Start.
    fs::path File() const { return Dir / "settings" / "orvane_codetemplates.xml"; }
    // Binary mode, so the bytes land exactly as given and the .bak comparison below can be byte
    // for byte.
    void Write(const std::string& Bytes) const { std::ofstream(File(), std::ios::binary) << Bytes; }
    std::string Read(const fs::path& Path) const {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Commands are refreshed once the window is active, so an action triggered right after Start
    // sees the current editor.
    TForm1& Start() {
        Window = std::make_unique<TForm1>(Options);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Window->UpdateCommands();
        return *Window;
    }
};

// The root element is settings rather than orvane, so the file is refused: exactly one message,
// the original bytes kept beside it, and nothing loaded.
TEST_F(TemplateWiring, ARefusedFileIsToldAndKeptAside) {
    const std::string other = "<settings><codetemplates version=\"1.0\"/></settings>";
    Write(other);
    TForm1& w = Start();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("Orvane のファイルではありません"), std::string::npos);
    // The copy kept aside has ".bak" appended to the full file name.
    EXPECT_EQ(Read(File().string() + ".bak"), other);
    EXPECT_EQ(w.CodeTemplates().Count(), 0);
    w.Action("actCodeTemplate2")->trigger();  // no templates: no pop-up
    EXPECT_FALSE(w.TemplatePopup()->isVisible());
}

// The template code wraps the selection: #SELECTION is replaced by the selected text, and the
// caret goes where the bar stood.
TEST_F(TemplateWiring, InsertAndAddFromTheSelection) {
    Write("<orvane><codetemplates version=\"1.0\"><template><name>p</name><group>G</group>"
          "<code>&lt;p&gt;#SELECTION|&lt;/p&gt;</code></template></codetemplates></orvane>");
    TForm1& w = Start();
    EXPECT_TRUE(Errors.empty());
    // One group, G, gives one tab.
    ASSERT_EQ(w.TemplatePopup()->Tabs()->count(), 1);

    TEditor& editor = *w.ActiveEditor();
    editor.Lines().SetTextStr("word");
    editor.SelectAll();
    w.Action("actCodeTemplate2")->trigger();
    ASSERT_TRUE(w.TemplatePopup()->isVisible());
    QTest::keyClick(w.TemplatePopup()->ListOfTab(0), Qt::Key_Return);
    EXPECT_EQ(editor.Lines().GetTextStr(), "<p>word</p>");
    // The caret lands where the bar was: "<p>" is 3 bytes plus "word" 4, so 7, just before "</p>".
    EXPECT_EQ(editor.SelStart(), 7);

    // The selection becomes the code of a new template: saved, and in the pop-up at once.
    editor.SelectAll();
    // The handler is registered before the action that opens the dialog is triggered; only the
    // name is filled in before OK is clicked.
    OnNextDialog<TAddCodeTemplateDialog2>([](TAddCodeTemplateDialog2& d) {
        d.edtName->setText(QStringLiteral("para"));
        d.btnOk->click();
    });
    w.Action("actCodeTemplateAdd")->trigger();
    ASSERT_EQ(w.CodeTemplates().Count(), 2);
    // The new template is appended after the loaded one at index 1, with group G, name para, an
    // empty caption and the selection as its code.
    EXPECT_EQ(w.CodeTemplates().Get(1), (TCodeTemplate2{"G", "para", "", "<p>word</p>"}));
    EXPECT_EQ(w.TemplatePopup()->ListOfTab(0)->count(), 2);
    // The saved file escapes the angle brackets in the code and writes the empty caption as an
    // empty element.
    EXPECT_NE(Read(File()).find("<template><name>para</name><group>G</group><caption/>"
                                "<code>&lt;p&gt;word&lt;/p&gt;</code></template>"),
              std::string::npos);
}

}  // namespace
}  // namespace orvane
