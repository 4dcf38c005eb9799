// The template dialogs and the pop-up, offscreen: OK hands the edits back, Cancel drops every
// one of them; the pop-up's tabs, keys and expansion.
#include "templates/templatedialogs.h"
#include "templates/templatepopup.h"

#include "platform/questions.h"
#include "support/dialogs.h"
#include "widgets/editor.h"
#include "widgets/editorfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace orvane {
namespace {

// Two groups, A and B, with one template each.
TCodeTemplateList2 Small() {
    TCodeTemplateList2 list;
    list.Clear();
    list.Add({"A", "a1", "first", "1"});
    list.Add({"B", "b1", "", "b"});
    return list;
}

// While this object lives, every question's message is recorded and answered with the fixed
// answer. The destructor clears the hook.
struct QuestionsAnswered {
    std::vector<std::string> Asked;
    explicit QuestionsAnswered(TAnswer Answer) {
        SetQuestionHook([this, Answer](const std::string& Message, TQuestion) {
            Asked.push_back(Message);
            return Answer;
        });
    }
    ~QuestionsAnswered() { SetQuestionHook(nullptr); }
};

TEST(AddCodeTemplateDialog, OkNeedsNameAndGroupAndHandsTheFieldsBack) {
    const TCodeTemplateList2 list = Small();
    // The code's CR LF shows as a plain line break in the memo. An empty group shows the list's
    // first group, "A".
    TCodeTemplate2 t{"", "", "", "sel\r\ntext"};
    OnNextDialog<TAddCodeTemplateDialog2>([](TAddCodeTemplateDialog2& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("コードテンプレートの追加"));
        EXPECT_EQ(d.cmbGroup->currentText(), QStringLiteral("A"));
        EXPECT_EQ(d.memCode->toPlainText(), QStringLiteral("sel\ntext"));
        EXPECT_EQ(d.focusWidget(), d.edtName);
        // OK stays disabled until both the name and the group are filled in.
        EXPECT_FALSE(d.btnOk->isEnabled());
        d.cmbGroup->setCurrentText(QString());
        d.edtName->setText(QStringLiteral("名前"));
        EXPECT_FALSE(d.btnOk->isEnabled());  // a name alone is not enough
        d.cmbGroup->setCurrentText(QStringLiteral("新グループ"));
        EXPECT_TRUE(d.btnOk->isEnabled());
        d.edtCaption->setText(QStringLiteral("説明 é"));
        d.memCode->setPlainText(QStringLiteral("<x>#SELECTION|</x>"));
        d.btnOk->click();
    });
    // OK writes every field back into t and returns true.
    ASSERT_TRUE(EditCodeTemplate(nullptr, QStringLiteral("コードテンプレートの追加"), t, list));
    EXPECT_EQ(t, (TCodeTemplate2{"新グループ", "名前", "説明 é", "<x>#SELECTION|</x>"}));

    const TCodeTemplate2 before = t;
    // Cancel returns false and leaves t exactly as it was, though the name was edited.
    OnNextDialog<TAddCodeTemplateDialog2>([](TAddCodeTemplateDialog2& d) {
        d.edtName->setText(QStringLiteral("changed"));
        d.btnCancel->click();
    });
    EXPECT_FALSE(EditCodeTemplate(nullptr, QStringLiteral("x"), t, list));
    EXPECT_EQ(t, before);
}

TEST(CodeTemplateDialog, OkTakesEveryChange) {
    TCodeTemplateList2 list = Small();
    OnNextDialog<TCodeTemplateDialog>([](TCodeTemplateDialog& d) {
        EXPECT_EQ(d.lstGroup->count(), 2);
        EXPECT_EQ(d.lstCodes->topLevelItemCount(), 1);
        EXPECT_EQ(d.lstCodes->topLevelItem(0)->text(1), QStringLiteral("first"));
        EXPECT_EQ(d.memCode->toPlainText(), QStringLiteral("1"));
        d.memCode->setPlainText(QStringLiteral("one|"));  // in place
        // Add through the add dialog, into a new group.
        OnNextDialog<TAddCodeTemplateDialog2>([](TAddCodeTemplateDialog2& a) {
            EXPECT_EQ(a.cmbGroup->currentText(), QStringLiteral("A"));
            a.cmbGroup->setCurrentText(QStringLiteral("C"));
            a.edtName->setText(QStringLiteral("c1"));
            a.btnOk->click();
        });
        d.btnAdd->click();
        EXPECT_EQ(d.lstGroup->count(), 3);
        EXPECT_EQ(d.lstGroup->item(2)->text(), QStringLiteral("C"));
        EXPECT_EQ(d.lstGroup->currentRow(), 0);
        // Choosing B shows its template; deleting it (answered OK) removes the group.
        d.lstGroup->setCurrentRow(1);
        EXPECT_EQ(d.memCode->toPlainText(), QStringLiteral("b"));
        // Deleting b1 asks a question naming it. Answered OK, B loses its only template and the
        // group goes.
        QuestionsAnswered ok(TAnswer::Ok);
        d.btnDelete->click();
        EXPECT_EQ(ok.Asked, (std::vector<std::string>{"b1 を削除します。よろしいですか？"}));
        EXPECT_EQ(d.lstGroup->count(), 2);
        d.btnOk->click();
    });
    // OK hands back A's edited code and the new c1. Nothing of B remains.
    ASSERT_TRUE(EditCodeTemplates(nullptr, list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), (TCodeTemplate2{"A", "a1", "first", "one|"}));
    EXPECT_EQ(list.Get(1).Name, "c1");
}

// The group is deleted and the list reset to the built-ins, which give two groups with six HTML
// templates. Cancel then leaves the caller's list as it was.
TEST(CodeTemplateDialog, CancelDropsEveryChange) {
    TCodeTemplateList2 list = Small();
    OnNextDialog<TCodeTemplateDialog>([](TCodeTemplateDialog& d) {
        d.memCode->setPlainText(QStringLiteral("edited"));
        QuestionsAnswered ok(TAnswer::Ok);
        d.actGroupDelete->trigger();
        EXPECT_EQ(ok.Asked.back(), "グループ A を削除します。よろしいですか？");
        d.btnReset->click();  // 初期化
        EXPECT_EQ(d.lstGroup->count(), 2);
        EXPECT_EQ(d.lstGroup->item(0)->text(), QStringLiteral("HTML"));
        EXPECT_EQ(d.lstCodes->topLevelItemCount(), 6);
        d.btnCancel->click();
    });
    EXPECT_FALSE(EditCodeTemplates(nullptr, list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), (TCodeTemplate2{"A", "a1", "first", "1"}));
}

// The editor and the pop-up are children of Window, which deletes them. The pop-up starts with the
// built-in set.
struct PopupFixture : testing::Test {
    QWidget Window;
    TEditor* Editor = new TEditor(&Window);
    TCodeTemplateUtility* Popup = new TCodeTemplateUtility(&Window);
    PopupFixture() {
        Window.resize(800, 600);
        Window.show();
        test::ShowEditor(*Editor, 80, 30, true);
        Popup->Rebuild(TCodeTemplateList2());
    }
    // A key as the user presses it: to the widget that has the focus.
    void Key(int K) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(K), Qt::NoModifier);
    }
    // The list widget of the tab now shown.
    QListWidget* Current() { return Popup->ListOfTab(Popup->Tabs()->currentIndex()); }
};

TEST_F(PopupFixture, TabsKeysAndExpansion) {
    ASSERT_EQ(Popup->Tabs()->count(), 2);
    EXPECT_EQ(Popup->Tabs()->tabText(0), QStringLiteral("HTML"));
    EXPECT_EQ(Popup->ListOfTab(0)->count(), 6);
    EXPECT_EQ(Popup->ListOfTab(1)->count(), 22);

    Editor->Lines().SetTextStr("link");
    Editor->SelectAll();
    Popup->ShowAtCaret(Editor);
    ASSERT_TRUE(Popup->isVisible());
    EXPECT_EQ(Popup->size(), QSize(300, 144));
    // The caret is on the first row, so the pop-up sits one 16-pixel row below the editor's text
    // top, in Window's coordinates.
    EXPECT_EQ(Popup->y(), Editor->mapTo(&Window, QPoint(0, 0)).y() + Editor->TextTop() + 16);
    EXPECT_TRUE(Current()->hasFocus());

    // Tab, Space and Right go on (wrapping), Left goes back.
    for (int k : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Tab}) Key(k);
    EXPECT_EQ(Popup->Tabs()->currentIndex(), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(Popup->Tabs()->currentIndex(), 0);
    // Left from the first tab wraps to the last, and Right from the last wraps to the first.
    Key(Qt::Key_Left);
    EXPECT_EQ(Popup->Tabs()->currentIndex(), 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(Popup->Tabs()->currentIndex(), 0);
    // Letters choose by the shown name.
    Key(Qt::Key_A);
    EXPECT_EQ(Current()->currentItem()->text(), QStringLiteral("a"));
    // Return expands into the selected "link" as in the expansion table: caret at 9, the pop-up
    // hidden and the focus back in the editor.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Popup->isVisible());
    EXPECT_TRUE(Editor->hasFocus());
    EXPECT_EQ(Editor->Lines().GetTextStr(), "<a href=\"\">link</a>");
    EXPECT_EQ(Editor->SelStart(), 9);

    // In the Delphi tab, "wi" chooses withb; any other key only hides.
    Editor->Lines().SetTextStr("");
    Popup->ShowAtCaret(Editor);
    Key(Qt::Key_Right);
    // Typed letters build up a prefix, so "w" then "i" reaches "withb".
    Key(Qt::Key_W);
    Key(Qt::Key_I);
    EXPECT_EQ(Current()->currentItem()->text(), QStringLiteral("withb"));
    // Escape hides the pop-up without expanding anything.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Popup->isVisible());
    EXPECT_EQ(Editor->Lines().GetTextStr(), "");
}

// With no templates there are no tabs, and ShowAtCaret leaves the pop-up hidden.
TEST_F(PopupFixture, NothingToShowWithoutTemplates) {
    TCodeTemplateList2 none;
    none.Clear();
    Popup->Rebuild(none);
    EXPECT_EQ(Popup->Tabs()->count(), 0);
    Popup->ShowAtCaret(Editor);
    EXPECT_FALSE(Popup->isVisible());
}

}  // namespace
}  // namespace orvane
