// The style dialogs offscreen, with scripted answers: the live preview and OK/Cancel, a value
// that cannot be stored, the style list run from the style dialog, the mode dialog, the small
// widgets, and the dialogs reached from the main window's 設定 menu.
#include "styles/styledialog.h"

#include "app/mainwindow.h"
#include "app/tabsheet.h"
#include "files/filewrite.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "styles/orvaneeditor.h"
#include "styles/stylewidgets.h"
#include "support/dialogs.h"
#include "support/sj.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

class StyleDialogs : public ::testing::Test {
protected:
    // The hooks stand in for every modal prompt. Errors, questions and name prompts are recorded
    // in order. Each question is answered with Answer. Each name prompt takes the front of Names,
    // and an empty queue counts as a cancelled box. A colour choice returns ChosenColor, where an
    // empty optional stands for a cancelled dialog.
    void SetUp() override {
        char pattern[] = "/tmp/orvane-styledlg-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
        StyleFile = (Dir / kStyleSettingsFile).string();
        SetErrorDisplayHook([this](const std::string& M) { Errors.push_back(M); });
        SetQuestionHook([this](const std::string& M, TQuestion) {
            Questions.push_back(M);
            return Answer;
        });
        SetStyleNameHook([this](const std::string& Title, const std::string& Proposed) -> std::optional<std::string> {
            Titles.push_back(Title + "|" + Proposed);
            if (Names.empty()) return std::nullopt;
            std::string name = Names.front();
            Names.erase(Names.begin());
            return name;
        });
        SetColorDialogHook([this](TColor) { return ChosenColor; });
    }
    // The hooks are cleared before the folder is removed, so no lambda that captures this outlives
    // the fixture.
    void TearDown() override {
        SetErrorDisplayHook(nullptr);
        SetQuestionHook(nullptr);
        SetStyleNameHook(nullptr);
        SetColorDialogHook(nullptr);
        fs::remove_all(Dir);
    }

    // Looks up a child by objectName. A missing child adds a failure that names it and returns
    // nullptr, so a caller that goes on to dereference it must assert first.
    template <class T>
    static T* Child(QWidget& Parent, const char* Name) {
        T* child = Parent.findChild<T*>(QString::fromUtf8(Name));
        EXPECT_TRUE(child) << Name;
        return child;
    }
    // Matches the full caption, including the & that marks the mnemonic.
    static QPushButton* ButtonNamed(QWidget& Parent, const char* Caption) {
        for (QPushButton* b : Parent.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(Caption)) return b;
        ADD_FAILURE() << Caption;
        return nullptr;
    }
    // Returns -1 when no tab carries the caption.
    static int PageIndex(QTabWidget& Pages, const char* Caption) {
        for (int i = 0; i < Pages.count(); ++i)
            if (Pages.tabText(i) == QString::fromUtf8(Caption)) return i;
        return -1;
    }

    fs::path Dir;
    std::string StyleFile;
    std::vector<std::string> Errors, Questions, Titles, Names;
    TAnswer Answer = TAnswer::Ok;
    std::optional<TColor> ChosenColor;
};

TEST_F(StyleDialogs, ThePreviewFollowsEveryChangeAndCancelStoresNothing) {
    TOrvaneStyleList list;
    list.AddStarterStyles();
    // The style that a lower-case .html file maps to. The dialog is opened for an upper-case .HTML
    // path, and the next checks expect the same style and a lower-case extension in the label.
    const int html = list.StyleIndexOfFile("a.html");
    TStyleDialog dialog(nullptr, list, "/w/Index.HTML");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "ファイルタイプ別の設定");
    QComboBox* styleBox = Child<QComboBox>(dialog, "StyleBox");
    ASSERT_TRUE(styleBox);
    EXPECT_TRUE(styleBox->isEnabled());
    EXPECT_EQ(styleBox->currentIndex(), html);
    bool labelShown = false;
    for (QLabel* l : dialog.findChildren<QLabel*>()) labelShown |= l->text() == QStringLiteral(".html の設定(&S):");
    EXPECT_TRUE(labelShown);
    TOrvaneEditor& preview = dialog.Preview();
    EXPECT_EQ(preview.Fountain(), &list.HtmlMode());
    // An HTML style shows no pages of the default mode's colours, words and brackets.
    QTabWidget& pages = dialog.Pages();
    EXPECT_FALSE(pages.isTabVisible(PageIndex(pages, "文字の色")));
    EXPECT_FALSE(pages.isTabVisible(PageIndex(pages, "括弧")));

    QComboBox* mode = Child<QComboBox>(dialog, "ModeBox");
    // Index 0 of the mode box leaves the preview with no fountain and brings back the default
    // mode's pages.
    mode->activated(0);
    EXPECT_EQ(preview.Fountain(), nullptr);
    EXPECT_TRUE(pages.isTabVisible(PageIndex(pages, "文字の色")));
    QCheckBox* wrap = Child<QCheckBox>(dialog, "WordWrap");
    QWidget* panel = Child<QLineEdit>(dialog, "WrapByte")->parentWidget();  // the wrap panel
    // The wrap settings panel stays disabled until word wrap is turned on.
    EXPECT_FALSE(panel->isEnabled());
    wrap->click();
    EXPECT_TRUE(preview.WordWrap());
    // Wrapping leaves only the vertical scroll bar in the preview.
    EXPECT_EQ(preview.ScrollBars(), ssVertical);
    EXPECT_TRUE(panel->isEnabled());
    QLineEdit* width = Child<QLineEdit>(dialog, "WrapByte");
    // Ctrl+A selects the old width, so the typed "40" replaces it instead of being appended.
    QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(width, "40");
    EXPECT_EQ(preview.WrapOption().WrapByte(), 40);
    // Cancel must leave the list's style exactly as it was: HTML fountain, no wrap, width 80.
    dialog.reject();
    EXPECT_EQ(list.Styles(html).Fountain(), smHTML);
    EXPECT_FALSE(list.Styles(html).Prop().WordWrap());
    EXPECT_EQ(list.Styles(html).Prop().WrapOption().WrapByte(), 80);
}

TEST_F(StyleDialogs, OkWithAWidthThatCannotBeStoredSaysSoAndStaysOpen) {
    TOrvaneStyleList list;
    list.Styles(0).Prop().View().SetMail(true);
    TStyleDialog dialog(nullptr, list, "a.txt");
    // The dialog is shown so that isVisible can show whether a refused OK kept it open.
    dialog.show();
    EXPECT_TRUE(Child<QCheckBox>(dialog, "Mail")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "Url")->isChecked());
    Child<QCheckBox>(dialog, "WordWrap")->click();
    QLineEdit* width = Child<QLineEdit>(dialog, "WrapByte");
    // Both values lie outside 20..250. The field marks itself with a tooltip, OK reports one
    // error, switches to the wrap page and stores nothing. This includes no extension mapping, so
    // ExtCount stays 0.
    for (const char* text : {"0", "100000"}) {
        SCOPED_TRACE(text);
        Errors.clear();
        width->selectAll();
        QTest::keyClicks(width, text);
        EXPECT_FALSE(width->toolTip().isEmpty());
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], "折り返し文字数は 20 から 250 までの数で指定してください。");
        EXPECT_EQ(dialog.Pages().currentIndex(), PageIndex(dialog.Pages(), "折り返し"));
        EXPECT_FALSE(list.Styles(0).Prop().WordWrap());
        EXPECT_EQ(list.ExtCount(), 0);
    }
    width->selectAll();
    QTest::keyClicks(width, "72");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(list.Styles(0).Prop().WordWrap());
    EXPECT_EQ(list.Styles(0).Prop().WrapOption().WrapByte(), 72);
    // Only after a valid OK does b.txt map to style 0.
    EXPECT_EQ(list.StyleIndexOfFile("b.txt"), 0);
}

TEST_F(StyleDialogs, ColourAndBracketPagesWriteThroughToThePreview) {
    TOrvaneStyleList list;
    TStyleDialog dialog(nullptr, list, "a.txt");
    TOrvaneEditor& preview = dialog.Preview();
    ChosenColor = clRed;
    Child<TColorSwatch>(dialog, "ColorSetting0")->click();  // テキスト
    EXPECT_EQ(preview.Font().Color(), clRed);
    // With no colour returned, the swatch leaves the background at clWindow.
    ChosenColor.reset();  // the colour dialog cancelled
    Child<TColorSwatch>(dialog, "ColorSetting1")->click();
    EXPECT_EQ(preview.Color(), clWindow);

    QLineEdit* left = Child<QLineEdit>(dialog, "BracketLeft");
    QLineEdit* right = Child<QLineEdit>(dialog, "BracketRight");
    QListWidget* rows = Child<QListWidget>(dialog, "Brackets");
    left->setText(QStringLiteral(" <b "));
    right->setText(QStringLiteral(" </b>"));
    Child<QPushButton>(dialog, "BracketAdd")->click();
    right->setText(QStringLiteral("  "));
    Child<QPushButton>(dialog, "BracketAdd")->click();  // a blank edit adds nothing
    ASSERT_EQ(rows->count(), 1);
    // Leading and trailing spaces are kept. The row joins left and right with " ... ", which gives
    // " <b " + " ... " + " </b>".
    EXPECT_EQ(rows->item(0)->text().toStdString(), " <b  ...  </b>");
    ASSERT_EQ(preview.View().Brackets().Count(), 1);
    EXPECT_EQ(preview.View().Brackets().Items(0)->RightBracket(), " </b>");

    // "統一" asks first; Cancel leaves the colours alone.
    Answer = TAnswer::Cancel;
    // Item 3 is the one the question names as 数値. Its colour is set to green so the unify button
    // has a target colour.
    dialog.Edit().ColorItems().Select(3);
    dialog.Edit().ColorItems().ChooseColor(clGreen);
    Child<QPushButton>(dialog, "UnifyColor")->click();
    EXPECT_EQ(Questions.back(), "すべての色を「数値」の色に統一します。よろしいですか？");
    EXPECT_NE(preview.View().Colors().Ank().Color(), clGreen);
    Answer = TAnswer::Ok;
    Child<QPushButton>(dialog, "UnifyColor")->click();
    EXPECT_EQ(preview.View().Colors().Ank().Color(), clGreen);
    dialog.reject();
    // The bracket added in the dialog reached only the preview, and Cancel kept it out of the
    // list.
    EXPECT_EQ(list.Styles(0).Prop().View().Brackets().Count(), 0);
}

// A style made in the list dialog and selected there is shown on return, and OK maps the
// file's extension to it.
TEST_F(StyleDialogs, ANewStyleFromTheListDialogIsShownAndTakesTheExtension) {
    // This list is backed by the fixture's style file, so changes made through the list dialog can
    // be read back from disk.
    TOrvaneStyleList list(StyleFile);
    TStyleDialog dialog(nullptr, list, "/w/page.xhtml");
    Names = {"ページ"};
    // The script runs when the next list dialog opens. Copying the HTML template asks for a name,
    // takes "ページ" from Names, and selects the new row 1.
    OnNextDialog<TStyleListDialog>([](TStyleListDialog& D) {
        D.FromTemplate(TStyleTemplate::HTML);
        EXPECT_EQ(D.SelectedRow(), 1);
        D.accept();
    });
    dialog.RunStyleList();
    // The name prompt was titled as a copy of the template and offered the template's own name.
    EXPECT_EQ(Titles, std::vector<std::string>{"HTMLファイルのコピー|HTMLファイル"});
    QComboBox* styleBox = Child<QComboBox>(dialog, "StyleBox");
    ASSERT_EQ(styleBox->count(), 2);
    EXPECT_EQ(styleBox->currentIndex(), 1);
    EXPECT_EQ(dialog.Preview().Fountain(), &list.HtmlMode());
    EXPECT_TRUE(dialog.ListChanged());
    // The new style reached the file at once.
    EXPECT_EQ(TOrvaneStyleList(StyleFile).StyleNames(1), "ページ");
    Child<QCheckBox>(dialog, "RulerVisible")->click();
    dialog.accept();
    // OK maps the dialog's own extension, xhtml, to the selected new style.
    EXPECT_EQ(list.StyleIndexOfFile("x.xhtml"), 1);
    EXPECT_TRUE(list.Styles(1).Prop().Ruler().Visible());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(StyleDialogs, TheListDialogRefusesNamesInUseAndAsksBeforeDeleting) {
    TOrvaneStyleList list;
    const int perl = list.AddStyle("Perl言語ソース");
    list.SetExtStyle("pl", perl);
    TStyleListDialog dialog(nullptr, list, perl);
    QTreeWidget& rows = dialog.Rows();
    ASSERT_EQ(rows.topLevelItemCount(), 2);
    EXPECT_EQ(rows.topLevelItem(1)->text(1).toStdString(), "pl");
    Names = {"perl言語ソース"};
    // The proposed name differs from the existing one only in letter case and is still refused as
    // in use. The style keeps its name.
    dialog.RenameStyle();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "perl言語ソース\rこのスタイル名は既に使われています。他の名前を指定して下さい。");
    EXPECT_EQ(Titles.back(), "名前の変更|Perl言語ソース");
    EXPECT_EQ(list.StyleNames(perl), "Perl言語ソース");

    // Row 0 is the default style. It can be copied but neither deleted nor renamed.
    dialog.SelectRow(0);
    EXPECT_FALSE(ButtonNamed(dialog, "削除(&D)")->isEnabled());
    EXPECT_FALSE(ButtonNamed(dialog, "名前の変更(&C)...")->isEnabled());
    EXPECT_TRUE(ButtonNamed(dialog, "コピー(&P)...")->isEnabled());

    dialog.SelectRow(perl);
    Answer = TAnswer::No;
    // A No answer keeps the style.
    dialog.DeleteStyle();
    EXPECT_EQ(list.StyleCount(), 2);
    Answer = TAnswer::Yes;
    dialog.DeleteStyle();
    EXPECT_EQ(Questions.back(), "Perl言語ソース を削除します。よろしいですか？");
    EXPECT_EQ(list.StyleCount(), 1);
    // After the delete, the pl extension falls back to style 0, and its row now shows pl in the
    // extension column.
    EXPECT_EQ(list.StyleIndexOfFile("a.pl"), 0);
    EXPECT_EQ(rows.topLevelItemCount(), 1);
    EXPECT_EQ(rows.topLevelItem(0)->text(1).toStdString(), "pl");
    // A cancelled name box changes nothing.
    Names.clear();
    dialog.NewStyle();
    EXPECT_EQ(list.StyleCount(), 1);
}

TEST_F(StyleDialogs, TheModeDialogEditsTheSharedColoursAndResetsThem) {
    TOrvaneStyleList list;
    // Two documents of the Java style draw with the one shared mode.
    TOrvaneEditor a, b;
    int repaintsA = 0, repaintsB = 0;
    // Both editors get the same JavaMode object, and each counts its own repaints, so the checks
    // below can see that a colour change reaches every document using the mode.
    for (auto [editor, count] : {std::pair{&a, &repaintsA}, std::pair{&b, &repaintsB}}) {
        editor->resize(300, 100);
        editor->show();
        editor->SetFountain(&list.JavaMode());
        editor->Lines().SetTextStr("int i = 1;\r\n");
        editor->OnInvalidate = [count](const QRect&, int) { ++*count; };
    }
    TFountainsDialog dialog(nullptr, list, clWindowText, clWindow);
    // The dialog opens on the HTML mode, which lists one item more than the Java mode.
    EXPECT_EQ(dialog.Mode(), smHTML);
    EXPECT_EQ(dialog.ItemList().count(), 9);
    dialog.SetMode(smJava);
    ASSERT_EQ(dialog.ItemList().count(), 8);
    dialog.ItemList().setCurrentRow(4);  // 数値
    ChosenColor = clRed;
    dialog.findChildren<TColorSwatch*>().at(0)->click();  // the text colour's swatch
    EXPECT_EQ(list.JavaMode().Int().Color(), clRed);
    EXPECT_GT(repaintsA, 0);  // both documents are drawn again at once
    EXPECT_GT(repaintsB, 0);

    dialog.SetMode(smPerl);
    TStringList words;
    // The reserve words are emptied so that the reset has something to restore.
    list.PerlMode().SetReserveWordList(words);
    list.PerlMode().Comment().SetColor(clBlue);
    Answer = TAnswer::Cancel;
    dialog.ResetMode();
    EXPECT_EQ(list.PerlMode().Comment().Color(), clBlue);
    Answer = TAnswer::Ok;
    dialog.ResetMode();
    EXPECT_EQ(Questions.back(), "Perlの設定を標準に戻します。よろしいですか？");
    // The reset restores both the comment colour and the reserve word list, which contains undef
    // again.
    EXPECT_EQ(list.PerlMode().Comment().Color(), 0xFF00FF);
    EXPECT_GE(list.PerlMode().ReserveWordList().IndexOf("undef"), 0);
}

TEST_F(StyleDialogs, TheSmallWidgets) {
    TColorLookupComboBox box(clBtnFace);
    QSignalSpy chosen(&box, &TColorLookupComboBox::colorChosen);
    // White is a named entry, so the combo shows its caption.
    box.SetColor(0xFFFFFF);
    EXPECT_EQ(box.currentText().toStdString(), "白");
    box.SetColor(0x123456);
    // A colour with no entry leaves the combo unselected, and Color reads clNone.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Color(), clNone);
    EXPECT_EQ(chosen.count(), 0);  // setting is no choice of the user's
    box.activated(0);
    // Entry 0 reads back as the clBtnFace given to the constructor. Only the activated signal
    // counts as a user choice, once.
    box.setCurrentIndex(0);
    EXPECT_EQ(box.Color(), clBtnFace);
    EXPECT_EQ(chosen.count(), 1);

    TFontNameListBox fonts;
    QSignalSpy fontChosen(&fonts, &TFontNameListBox::fontNameChosen);
    // A font that is not installed is kept as the current name and shown with a marker, not
    // replaced by another font.
    fonts.SetFontName(QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(fontChosen.count(), 0);
    EXPECT_EQ(fonts.FontName().toStdString(), "ＭＳ ゴシック");  // kept, not replaced
    EXPECT_TRUE(fonts.currentItem()->text().contains(QStringLiteral("インストールされていません")));
    fonts.SetFontName(QStringLiteral("IPAGothic"));
    EXPECT_EQ(fonts.FontName().toStdString(), "IPAGothic");
    EXPECT_EQ(fonts.count(), fonts.findItems(QStringLiteral("*"), Qt::MatchWildcard).count());
    // Once an installed font is chosen, the marker entry is gone from the list.
    EXPECT_TRUE(fonts.findItems(QStringLiteral("インストールされていません"), Qt::MatchContains).isEmpty());
    fonts.setCurrentRow(fonts.currentRow() + 1);  // as the Down key moves
    ASSERT_EQ(fontChosen.count(), 1);
    // Moving the current row emits the choice once, carrying the new current name.
    EXPECT_EQ(fontChosen.at(0).at(0).toString(), fonts.FontName());

    TDragEdit edit(20, 250);
    edit.setText(QStringLiteral("abc"));
    // Text that is not a number reads as position 0.
    EXPECT_EQ(edit.Position(), 0);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Up);
    // One step up from that 0 lands on the lower bound 20, and 999 is clamped to the upper bound
    // 250.
    EXPECT_EQ(edit.text().toStdString(), "20");
    edit.SetPosition(999);
    EXPECT_EQ(edit.Position(), 250);
}

// Screenshots of every page for the README and for looking at, when a folder is given.
TEST_F(StyleDialogs, PagesDrawn) {
    // Without this variable, the test only checks that each page can be grabbed, and it returns
    // before the other two dialogs.
    const char* folder = std::getenv("ORVANE_DIALOG_SHOTS");
    TOrvaneStyleList list;
    list.PrepareFirstStart();
    TStyleDialog dialog(nullptr, list, "/w/readme.txt");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Word wrap is turned on so that the wrap page is drawn with its panel enabled.
    Child<QCheckBox>(dialog, "WordWrap")->click();
    for (int i = 0; i < dialog.Pages().count(); ++i) {
        dialog.Pages().setCurrentIndex(i);
        QApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (folder) shot.save(QStringLiteral("%1/style-page-%2.png").arg(QString::fromUtf8(folder)).arg(i));
    }
    if (!folder) return;
    TStyleListDialog listDialog(nullptr, list, 1);
    listDialog.show();
    QApplication::processEvents();
    listDialog.grab().save(QStringLiteral("%1/style-list.png").arg(QString::fromUtf8(folder)));
    TFountainsDialog modes(nullptr, list, clWindowText, clWindow);
    modes.show();
    QApplication::processEvents();
    modes.grab().save(QStringLiteral("%1/style-modes.png").arg(QString::fromUtf8(folder)));
}

// ---- from the main window

class StyleDialogsInWindow : public StyleDialogs {
protected:
    // The settings folder is the fixture's temp folder, so the window reads and writes its style
    // file at StyleFile.
    TForm1& Start() {
        Options.SettingsFolder = Dir.string();
        Window = std::make_unique<TForm1>(Options);
        Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        QApplication::processEvents();
        return *Window;
    }
    // The window is destroyed before the base class clears the hooks and removes the folder it may
    // still use.
    void TearDown() override {
        Window.reset();
        StyleDialogs::TearDown();
    }
    QString Write(const char* Name, const char* Text) {
        std::ofstream(Dir / Name) << Text;
        return QString::fromStdString((Dir / Name).string());
    }
    TStartOptions Options;
    std::unique_ptr<TForm1> Window;
};

TEST_F(StyleDialogsInWindow, OkRestylesTheDocumentsOfTheStyleAndSavesCancelDoesNeither) {
    TForm1& w = Start();
    const QString a = Write("a.html", "<p>a</p>\n"), b = Write("b.htm", "<p>b</p>\n"), c = Write("c.txt", "c\n");
    for (const QString& f : {c, b, a}) ASSERT_TRUE(w.OpenFile(f, deAuto));
    std::vector<TOrvaneEditor*> editors;
    for (const auto& tab : w.Sheets()) editors.push_back(tab->Editor());
    // A first start breaks Japanese lines by their rules in every style.
    for (TOrvaneEditor* e : editors) {
        EXPECT_TRUE(e->WrapOption().Leading());
        EXPECT_TRUE(e->WrapOption().FollowPunctuation());
    }

    OnNextDialog<TStyleDialog>([](TStyleDialog& D) {
        D.Edit().SetWordWrap(true);
        D.reject();
    });
    w.UpdateCommands();
    // A cancelled dialog changes no open document and writes no style file.
    w.Action("actStyle")->trigger();
    for (TOrvaneEditor* e : editors) EXPECT_FALSE(e->WordWrap());
    EXPECT_FALSE(fs::exists(StyleFile));

    OnNextDialog<TStyleDialog>([](TStyleDialog& D) {
        Child<QCheckBox>(D, "WordWrap")->click();
        D.accept();
    });
    w.Action("actStyle")->trigger();
    int wrapped = 0;
    for (TOrvaneEditor* e : editors) wrapped += e->WordWrap();
    // b.htm uses the same style as a.html, so both HTML documents wrap. c.txt has its own style
    // and does not.
    EXPECT_EQ(wrapped, 2);  // the two HTML documents, not the text
    ASSERT_TRUE(fs::exists(StyleFile));
    TOrvaneStyleList saved(StyleFile);
    EXPECT_TRUE(saved.Styles(saved.StyleIndexOfFile("x.html")).Prop().WordWrap());
    EXPECT_TRUE(Errors.empty());
}

// Wrapped in the dialog at 20 columns, a Japanese line keeps its full stop on the row it ends.
TEST_F(StyleDialogsInWindow, AFirstStartWrapsJapaneseTextByItsRules) {
    TForm1& w = Start();
    // The text puts a full stop and a closing bracket where a 20-column row would break, so the
    // rules decide which row they land on.
    std::ofstream(Dir / "j.txt") << test::sj("あいうえおかきくけこ。「さしすせそたちつてと」なにぬねの\n");
    ASSERT_TRUE(w.OpenFile(QString::fromStdString((Dir / "j.txt").string()), deAuto));
    OnNextDialog<TStyleDialog>([](TStyleDialog& D) {
        Child<QCheckBox>(D, "WordWrap")->click();
        QLineEdit* width = Child<QLineEdit>(D, "WrapByte");
        width->selectAll();
        QTest::keyClicks(width, "20");
        D.accept();
    });
    w.UpdateCommands();
    w.Action("actStyle")->trigger();
    TOrvaneEditor& e = *w.ActiveEditor();
    ASSERT_TRUE(e.WordWrap());
    ASSERT_GE(e.RowCount(), 3);
    for (int row = 1; row < e.RowCount(); ++row) {
        const std::string text = e.Document().Get(row);
        EXPECT_FALSE(text.starts_with(test::sj("。"))) << row;
        EXPECT_FALSE(text.starts_with(test::sj("」"))) << row;
    }
    EXPECT_TRUE(e.Document().Get(0).ends_with(test::sj("。")));  // hangs past the width
    // Without the rules the same text starts a row with the full stop.
    TEditorWrapOption& rules = w.StyleList().Styles(0).Prop().WrapOption();
    rules.SetLeading(false);
    rules.SetFollowPunctuation(false);
    // Changing the rules in the list has no effect on open documents until RestyleDocuments
    // applies them.
    w.RestyleDocuments();
    EXPECT_TRUE(e.Document().Get(1).starts_with(test::sj("。")));
}

TEST_F(StyleDialogsInWindow, TheStyleListIsInTheSettingsMenu) {
    TForm1& w = Start();
    const QString a = Write("a.pl", "print 1;\n");
    ASSERT_TRUE(w.OpenFile(a, deAuto));
    QAction* entry = nullptr;
    // The entry is found by objectName across every top-level menu, not by its caption.
    for (QAction* top : w.menuBar()->actions())
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                if (item->objectName() == QStringLiteral("actStyleList")) entry = item;
    ASSERT_TRUE(entry);
    Answer = TAnswer::Yes;
    OnNextDialog<TStyleListDialog>([](TStyleListDialog& D) {
        // The list dialog opens with the active document's style selected, which here is the Perl
        // file's style.
        EXPECT_EQ(D.Rows().topLevelItem(D.SelectedRow())->text(0).toStdString(), "Perl言語ソース");
        D.DeleteStyle();
        D.accept();
    });
    entry->trigger();
    EXPECT_EQ(w.ActiveEditor()->Fountain(), nullptr);  // the Perl file fell back to the default style
    // The delete was saved: a list read afresh from the file maps a.pl to style 0.
    EXPECT_EQ(TOrvaneStyleList(StyleFile).StyleIndexOfFile("a.pl"), 0);
}

TEST_F(StyleDialogsInWindow, AStyleFileWinsOverTheFirstStartLineBreaking) {
    {
        TOrvaneStyleList list(StyleFile);
        // Saves a list that never ran the first-start preparation, so its styles have the
        // line-breaking rules off.
        list.Save(sscAll);  // a file whose styles break lines anywhere
    }
    TForm1& w = Start();
    // Starting with an existing style file keeps those rules off instead of applying the
    // first-start defaults.
    EXPECT_FALSE(w.StyleList().Styles(0).Prop().WrapOption().Leading());
    EXPECT_FALSE(w.StyleList().Styles(0).Prop().WrapOption().FollowPunctuation());
}

}  // namespace
}  // namespace orvane

