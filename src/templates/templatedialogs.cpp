// The template dialogs, bound to their working copies.
#include "templates/templatedialogs.h"

#include "platform/questions.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The explicit byte count converts every byte of S, including any past an embedded NUL.
QString FromUtf8(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

// Code as a memo shows it: every line break one LF.
QString MemoText(const std::string& Code) {
    QString text = FromUtf8(Code);
    // CR LF has to be folded before lone CRs are replaced. In the other order "a\r\nb" would
    // become "a\n\nb", which is two line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Both dialogs use this memo. Code lines are never wrapped, Tab is typed into the code instead of
// moving the focus, and the vertical scroll bar is always shown.
QPlainTextEdit* CodeMemo(QWidget* Parent) {
    auto* memo = new QPlainTextEdit(Parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

}  // namespace

// ---- the add/edit dialog

TAddCodeTemplateDialog2::TAddCodeTemplateDialog2(QWidget* Owner, const QString& Title, TAddCodeTemplateForm& Form)
    : QDialog(Owner), FForm(Form) {
    setWindowTitle(Title);
    auto* form = new QFormLayout;
    // The group can be typed as well as chosen. NoInsert keeps a typed name out of the drop-down,
    // so the choices stay the list's groups, and the typed name still reaches FForm.Group through
    // currentTextChanged.
    cmbGroup = new QComboBox(this);
    cmbGroup->setEditable(true);
    cmbGroup->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& g : Form.GroupChoices()) cmbGroup->addItem(FromUtf8(g));
    // This runs before the handlers are connected, so it does not go through them. FForm.Group
    // already holds this value, which for a template without a group is the first choice.
    cmbGroup->setCurrentText(FromUtf8(Form.Group));
    edtName = new QLineEdit(FromUtf8(Form.Name), this);
    edtCaption = new QLineEdit(FromUtf8(Form.Caption), this);
    form->addRow(QStringLiteral("グループ(&G):"), cmbGroup);
    form->addRow(QStringLiteral("名前(&N):"), edtName);
    form->addRow(QStringLiteral("説明(&A):"), edtCaption);
    // The hint names the two markers that expansion looks for: '|' for the caret and "#SELECTION"
    // for the selected text.
    lblException = new QLabel(QStringLiteral("%1 が挿入後のキャレット位置、%2 が選択範囲に置き換わります")
                                  .arg(QStringLiteral("|"), QStringLiteral("#SELECTION")),
                              this);
    form->addRow(QString(), lblException);
    memCode = CodeMemo(this);
    // The memo holds LF-only line breaks, and the text saved back on OK keeps them. Expansion
    // turns CR, LF or CR LF into CR LF, so the stored break style does not change what reaches a
    // document.
    memCode->setPlainText(MemoText(Form.Code));
    auto* codeLabel = new QLabel(QStringLiteral("コード(&C):"), this);
    // The buddy lets the label's &C mnemonic move the focus into the memo.
    codeLabel->setBuddy(memCode);
    form->addRow(codeLabel, memCode);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // OK is the default button, so Enter in the line edits presses it. Cancel never takes the
    // default, even when it has the focus.
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    // The dialog starts at 528 x 224 at least, and grows to the layout's size hint when that is
    // larger.
    resize(std::max(528, sizeHint().width()), std::max(224, sizeHint().height()));

    // refresh reads FForm, so each handler stores the new text first and then calls it. OK stays
    // disabled while the name or the group is empty.
    auto refresh = [this] { btnOk->setEnabled(FForm.CanOk()); };
    // Only Group and Name are mirrored on every change, because CanOk depends on them. Caption and
    // code are read once, when OK is pressed.
    connect(cmbGroup, &QComboBox::currentTextChanged, this, [this, refresh](const QString& Text) {
        FForm.Group = Text.toStdString();
        refresh();
    });
    connect(edtName, &QLineEdit::textChanged, this, [this, refresh](const QString& Text) {
        FForm.Name = Text.toStdString();
        refresh();
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // This guard keeps accept() from running without a name and a group, whatever triggered
        // the click.
        if (!FForm.CanOk()) return;
        // On Cancel nothing is copied here. EditCodeTemplate then drops the form, so the typed
        // group and name do not reach the template either.
        FForm.Caption = edtCaption->text().toStdString();
        FForm.Code = memCode->toPlainText().toStdString();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once at the start so that OK begins disabled for a template without a name, such as a
    // new one.
    refresh();
}

// Each time the dialog is shown, the name field gets the focus after the base class has handled
// the event.
void TAddCodeTemplateDialog2::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    edtName->setFocus();
}

bool EditCodeTemplate(QWidget* Owner, const QString& Title, TCodeTemplate2& Template, const TCodeTemplateList2& List) {
    // The form holds copies of the fields, so the caller's Template changes only after OK.
    TAddCodeTemplateForm form(Template, List);
    TAddCodeTemplateDialog2 dialog(Owner, Title, form);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Result rebuilds the template from the four fields, with the group as typed or chosen.
    Template = form.Result();
    return true;
}

// ---- the template dialog

TCodeTemplateDialog::TCodeTemplateDialog(QWidget* Owner, const TCodeTemplateList2& List)
    : QDialog(Owner), FForm(List) {
    setWindowTitle(QStringLiteral("コードテンプレート"));
    lstGroup = new QListWidget(this);
    lstGroup->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Right-clicking the group list shows its actions, and actGroupDelete is the only way to
    // delete a whole group.
    lstGroup->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstGroup->setMaximumWidth(160);
    actGroupDelete = new QAction(QStringLiteral("削除(&D)..."), lstGroup);
    lstGroup->addAction(actGroupDelete);

    lstCodes = new QTreeWidget(this);
    lstCodes->setColumnCount(2);
    lstCodes->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("説明")});
    lstCodes->setRootIsDecorated(false);
    lstCodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstCodes->setColumnWidth(0, 128);
    lstCodes->setColumnWidth(1, 256);
    memCode = CodeMemo(this);
    memCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    btnAdd = new QPushButton(QStringLiteral("追加(&A)..."), this);
    btnEdit = new QPushButton(QStringLiteral("編集(&E)..."), this);
    btnDelete = new QPushButton(QStringLiteral("削除(&D)"), this);
    btnReset = new QPushButton(QStringLiteral("初期化(&I)"), this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Only OK may become the default button, so Enter presses OK whichever button has the focus.
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnReset, btnCancel}) b->setAutoDefault(false);
    btnOk->setDefault(true);

    auto* right = new QVBoxLayout;
    // The template rows get three parts of the height and the code memo two. The group list gets
    // one part of the width and the right side three.
    right->addWidget(lstCodes, 3);
    right->addWidget(memCode, 2);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lstGroup, 1);
    lists->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnReset}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(std::max(632, sizeHint().width()), std::max(344, sizeHint().height()));

    // The handlers ignore signals while FRefreshing is set. The Refresh methods clear and refill
    // these controls, and the signals that causes would otherwise be fed back into FForm as new
    // choices or as code.
    connect(lstGroup, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FRefreshing) return;
        FForm.SelectGroup(Row);
        RefreshRows();
    });
    connect(lstCodes, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) {
        if (FRefreshing) return;
        // A row number is an item's position, which is its index in FForm.Rows() because
        // RefreshRows adds the items in that order. A null item chooses no row.
        FForm.SelectRow(Item ? lstCodes->indexOfTopLevelItem(Item) : -1);
        RefreshCode();
    });
    connect(memCode, &QPlainTextEdit::textChanged, this, [this] {
        // Every keystroke in the memo becomes the chosen template's code in the working list at
        // once, so switching rows keeps the edit.
        if (!FRefreshing) FForm.SetCode(memCode->toPlainText().toStdString());
    });
    // A double-click on a row does the same as the Edit button.
    connect(lstCodes, &QTreeWidget::itemDoubleClicked, this, [this] { EditTemplate(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddTemplate(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { EditTemplate(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteTemplate(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { ResetTemplates(); });
    connect(actGroupDelete, &QAction::triggered, this, [this] { DeleteGroup(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Shows the form's starting state, with the first group and its first row chosen.
    Refresh();
}

void TCodeTemplateDialog::Refresh() {
    // The flag is a plain bool, so it is cleared before RefreshRows, which sets and clears it on
    // its own.
    FRefreshing = true;
    lstGroup->clear();
    for (const std::string& g : FForm.Groups()) lstGroup->addItem(FromUtf8(g));
    // The group choice comes from the form, so after Add, Edit or Delete the group the form kept
    // is the one shown.
    lstGroup->setCurrentRow(FForm.GroupIndex());
    FRefreshing = false;
    actGroupDelete->setEnabled(FForm.CanDeleteGroup());
    RefreshRows();
}

void TCodeTemplateDialog::RefreshRows() {
    FRefreshing = true;
    lstCodes->clear();
    for (int index : FForm.Rows()) {
        const TCodeTemplate2& t = FForm.List().Get(index);
        auto* item = new QTreeWidgetItem(lstCodes, {FromUtf8(t.Name), FromUtf8(t.Caption)});
        // Each item keeps the index of its template in List() under Qt::UserRole.
        item->setData(0, Qt::UserRole, index);
    }
    // RowIndex is a position in Rows(), and that equals the position of the top-level item.
    if (FForm.RowIndex() >= 0) lstCodes->setCurrentItem(lstCodes->topLevelItem(FForm.RowIndex()));
    FRefreshing = false;
    // RefreshCode sets the flag again around setPlainText, so the memo's textChanged does not
    // write the shown code back through SetCode.
    RefreshCode();
}

void TCodeTemplateDialog::RefreshCode() {
    FRefreshing = true;
    memCode->setPlainText(MemoText(FForm.Code()));
    // Without a chosen template the memo is read-only, since any code typed there would have no
    // template to belong to.
    memCode->setReadOnly(!FForm.CanEdit());
    FRefreshing = false;
    btnEdit->setEnabled(FForm.CanEdit());
    btnDelete->setEnabled(FForm.CanEdit());
    actGroupDelete->setEnabled(FForm.CanDeleteGroup());
}

void TCodeTemplateDialog::AddTemplate() {
    // The new template starts in the chosen group. On Cancel the working list stays as it was.
    TCodeTemplate2 t = FForm.NewTemplate();
    if (!EditCodeTemplate(this, QStringLiteral("コードテンプレートの追加"), t, FForm.List())) return;
    // EditCodeTemplate returns true only after CanOk, so the template has a name and a group here.
    // Refresh then rebuilds every control from the form.
    FForm.Add(t);
    Refresh();
}

void TCodeTemplateDialog::EditTemplate() {
    if (!FForm.CanEdit()) return;
    // The dialog edits a copy, and the working list changes only through FForm.Edit after OK.
    TCodeTemplate2 t = FForm.List().Get(FForm.Selected());
    if (!EditCodeTemplate(this, QStringLiteral("コードテンプレートの編集"), t, FForm.List())) return;
    FForm.Edit(t);
    Refresh();
}

void TCodeTemplateDialog::DeleteTemplate() {
    // The question is asked only when a template is chosen. Anything but OK leaves the list
    // unchanged.
    if (!FForm.CanEdit() || Ask(this, FForm.DeleteQuestion(), TQuestion::OkCancel) != TAnswer::Ok) return;
    FForm.Delete();
    Refresh();
}

void TCodeTemplateDialog::DeleteGroup() {
    if (!FForm.CanDeleteGroup() || Ask(this, FForm.DeleteGroupQuestion(), TQuestion::OkCancel) != TAnswer::Ok) return;
    FForm.DeleteGroup();
    Refresh();
}

void TCodeTemplateDialog::ResetTemplates() {
    // ResetQuestion is static because its text does not depend on the working list.
    if (Ask(this, TCodeTemplateForm::ResetQuestion(), TQuestion::OkCancel) != TAnswer::Ok) return;
    FForm.Reset();
    Refresh();
}

bool EditCodeTemplates(QWidget* Owner, TCodeTemplateList2& List) {
    TCodeTemplateDialog dialog(Owner, List);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only here does the working copy replace the caller's list. Cancel or closing the window
    // leaves List untouched.
    List.Assign(dialog.Form().List());
    return true;
}

}  // namespace orvane
