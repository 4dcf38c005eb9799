// The style list dialog and the mode colour dialog.
#include "styles/styledialog.h"

#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "styles/stylewidgets.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {
namespace {

// When set, AskStyleName returns this function's result instead of showing the input dialog. It is
// called with the title and the proposed name, and a nullopt result counts as a cancel.
std::function<std::optional<std::string>(const std::string&, const std::string&)> gNameHook;

// Passes an explicit length, so the view need not end in a null, and its bytes are read as UTF-8.
QString Q(std::string_view S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

QPushButton* Button(const char* Caption, QWidget* Parent) {
    auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
    // Auto-default is switched off so that Enter does not press whichever button has focus; only
    // the close buttons turn it back on, so Enter closes the dialog.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Replaces any earlier hook; an empty function brings the input dialog back.
void SetStyleNameHook(std::function<std::optional<std::string>(const std::string&, const std::string&)> Hook) {
    gNameHook = std::move(Hook);
}

// Returns nullopt on cancel; the name is passed on as typed, and whether it is acceptable is left
// to the TStyleListEdit call that receives it.
std::optional<std::string> AskStyleName(QWidget* Parent, const std::string& Title, const std::string& Proposed) {
    if (gNameHook) return gNameHook(Title, Proposed);
    bool ok = false;
    const QString name = QInputDialog::getText(Parent, Q(Title), Q(kStyleNamePrompt), QLineEdit::Normal, Q(Proposed), &ok);
    if (!ok) return std::nullopt;
    // toStdString yields UTF-8, the encoding that Q reads back.
    return name.toStdString();
}

// ---- TStyleListDialog

TStyleListDialog::TStyleListDialog(QWidget* Parent, TOrvaneStyleList& List, int Index) : QDialog(Parent), FEdit(List) {
    // All list changes go through FEdit, which wraps List; the tree only shows FEdit's rows.
    setWindowTitle(QStringLiteral("スタイルリスト"));
    auto* layout = new QHBoxLayout(this);
    FRows = new QTreeWidget(this);
    FRows->setRootIsDecorated(false);
    FRows->setHeaderLabels({QStringLiteral("スタイル名"), QStringLiteral("適用する拡張子")});
    FRows->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FRows->setMinimumWidth(360);
    layout->addWidget(FRows, 1);

    auto* buttons = new QVBoxLayout;
    QPushButton* close = Button("閉じる(&O)", this);
    close->setDefault(true);
    close->setAutoDefault(true);
    QPushButton* add = Button("新規(&N)...", this);
    FCopy = Button("コピー(&P)...", this);
    FDelete = Button("削除(&D)", this);
    FRename = Button("名前の変更(&C)...", this);
    QPushButton* templates = Button("テンプレート(&T)", this);
    for (QPushButton* b : {close, add, FCopy, FDelete, FRename, templates}) buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The menu is owned by the dialog, and each action keeps its own i. Menu order follows the
    // enum order from 0 to kStyleTemplateCount-1.
    auto* menu = new QMenu(this);
    for (int i = 0; i < kStyleTemplateCount; ++i) {
        const TStyleTemplateInfo& info = StyleTemplateInfo(TStyleTemplate(i));
        menu->addAction(Q(info.MenuCaption), this, [this, i] { FromTemplate(TStyleTemplate(i)); });
    }

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(add, &QPushButton::clicked, this, &TStyleListDialog::NewStyle);
    connect(FCopy, &QPushButton::clicked, this, &TStyleListDialog::CopyStyle);
    connect(FDelete, &QPushButton::clicked, this, &TStyleListDialog::DeleteStyle);
    connect(FRename, &QPushButton::clicked, this, &TStyleListDialog::RenameStyle);
    // The menu opens at the mouse position and exec blocks until an action is chosen or the menu
    // is dismissed.
    connect(templates, &QPushButton::clicked, this, [menu] { menu->exec(QCursor::pos()); });
    // Keeps the enabled state of Copy, Delete and Rename in step with the selection.
    connect(FRows, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    // An Index outside the rows leaves nothing selected, so those three buttons follow Can*(-1).
    Fill(Index);
    resize(560, 320);
}

// Rebuilds every row from FEdit, so after any change the tree mirrors the edit exactly. It then
// reselects Select and refreshes the buttons.
void TStyleListDialog::Fill(int Select) {
    FRows->clear();
    for (int i = 0; i < FEdit.RowCount(); ++i)
        new QTreeWidgetItem(FRows, {QString::fromStdString(FEdit.Name(i)), QString::fromStdString(FEdit.Extensions(i))});
    SelectRow(Select);
    UpdateButtons();
}

int TStyleListDialog::SelectedRow() const {
    const QTreeWidgetItem* item = FRows->currentItem();
    // Returns -1 when there is no current item or the current item is not selected. The buttons
    // and ShowStyleListDialog see "nothing chosen" in either case.
    return item && item->isSelected() ? FRows->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void TStyleListDialog::SelectRow(int Row) {
    // A row outside 0..count-1 clears the current item instead of failing.
    QTreeWidgetItem* item = Row >= 0 && Row < FRows->topLevelItemCount() ? FRows->topLevelItem(Row) : nullptr;
    FRows->setCurrentItem(item);
    if (item) item->setSelected(true);
}

void TStyleListDialog::UpdateButtons() {
    const int row = SelectedRow();
    // The row may be -1; TStyleListEdit decides what that allows.
    FCopy->setEnabled(FEdit.CanCopy(row));
    FDelete->setEnabled(FEdit.CanDelete(row));
    FRename->setEnabled(FEdit.CanRename(row));
}

// Change receives the selected row by reference and may set the row to select afterwards; it
// returns a message that is empty on success. The tree is refilled before the message appears, so
// the user sees the change behind the error.
void TStyleListDialog::Run(const std::function<std::string(int& Row)>& Change) {
    int row = SelectedRow();
    std::string problem;
    // A file that cannot be written is said; the list keeps the change.
    GuardedEvent(this, [&] { problem = Change(row); });
    Fill(row);
    if (!problem.empty()) ShowErrorMessage(this, problem);
}

void TStyleListDialog::NewStyle() {
    const auto name = AskStyleName(this, "新規スタイル", "");
    if (!name) return;
    // FEdit.NewStyle gets Row and can move the selection.
    Run([&](int& Row) { return FEdit.NewStyle(*name, Row); });
}

void TStyleListDialog::CopyStyle() {
    const int source = SelectedRow();
    // The check is repeated here, so the slot does nothing for a row FEdit refuses, even if it is
    // reached while the button state lags.
    if (!FEdit.CanCopy(source)) return;
    const auto name = AskStyleName(this, "スタイルのコピー", FEdit.Name(source));
    if (!name) return;
    Run([&](int& Row) { return FEdit.CopyStyle(source, *name, Row); });
}

void TStyleListDialog::DeleteStyle() {
    const int row = SelectedRow();
    // The question defaults to No, and only an explicit Yes deletes.
    if (!FEdit.CanDelete(row) || Ask(this, FEdit.DeletePrompt(row), TQuestion::YesNoDefaultNo) != TAnswer::Yes) return;
    Run([&](int& Row) {
        FEdit.DeleteStyle(row);
        // Keeps the selection at the same position, or on the new last row. For example, with rows
        // 0..3, deleting row 3 leaves three rows and min(3, 2) selects row 2.
        Row = std::min(row, FEdit.RowCount() - 1);
        return std::string();
    });
}

void TStyleListDialog::RenameStyle() {
    const int row = SelectedRow();
    if (!FEdit.CanRename(row)) return;
    const auto name = AskStyleName(this, "名前の変更", FEdit.Name(row));
    if (!name) return;
    // Rename ignores Row, so the renamed row stays selected.
    Run([&](int&) { return FEdit.RenameStyle(row, *name); });
}

void TStyleListDialog::FromTemplate(TStyleTemplate Template) {
    // The proposed name is the template's DefaultName; the title comes from TStyleListEdit.
    const auto name = AskStyleName(this, TStyleListEdit::TemplateTitle(Template), std::string(StyleTemplateInfo(Template).DefaultName));
    if (!name) return;
    Run([&](int& Row) { return FEdit.NewFromTemplate(Template, *name, Row); });
}

bool ShowStyleListDialog(QWidget* Owner, TOrvaneStyleList& List, int& Index, bool* Changed) {
    TStyleListDialog dialog(Owner, List, Index);
    const bool closed = dialog.exec() == QDialog::Accepted;
    // Changed is written even when the dialog was not accepted, because FEdit's changes are
    // already in List by then.
    if (Changed) *Changed = dialog.Edit().Changed();
    // Index is updated only on accept, and it can be -1 when no row was selected.
    if (closed) Index = dialog.SelectedRow();
    return closed;
}

// ---- TFountainsDialog

TFountainsDialog::TFountainsDialog(QWidget* Parent, TOrvaneStyleList& List, TColor TextFallback, TColor BkFallback)
    : QDialog(Parent), FStyleList(List), FItems(TextFallback, BkFallback, true) {
    setWindowTitle(QStringLiteral("各モードの設定"));
    auto* layout = new QVBoxLayout(this);
    FTabs = new QTabBar(this);
    // There is one tab per mode from smHTML to smDelphi, so tab i is mode i + smHTML; Mode and
    // SetMode depend on this.
    for (int mode = smHTML; mode <= smDelphi; ++mode) FTabs->addTab(Q(ModeTabCaption(mode)));
    layout->addWidget(FTabs);
    auto* body = new QHBoxLayout;
    FList = new TColorItemList(this);
    FList->setObjectName(QStringLiteral("ModeItems"));
    FList->SetFallbacks(TextFallback, BkFallback);
    body->addWidget(FList, 1);

    auto* group = new QGroupBox(QStringLiteral("色とスタイル"), this);
    auto* grid = new QGridLayout(group);
    FColorCheck = new QCheckBox(QStringLiteral("色(&C):"), group);
    FColor = new TColorSwatch(group);
    QPushButton* unifyColor = Button("統一", group);
    FBkColorCheck = new QCheckBox(QStringLiteral("背景色(&B):"), group);
    FBkColor = new TColorSwatch(group);
    QPushButton* unifyBk = Button("統一", group);
    grid->addWidget(FColorCheck, 0, 0);
    grid->addWidget(FColor, 0, 1);
    grid->addWidget(unifyColor, 0, 2);
    grid->addWidget(FBkColorCheck, 1, 0);
    grid->addWidget(FBkColor, 1, 1);
    grid->addWidget(unifyBk, 1, 2);
    FStyles = new TStyleChecks(group);
    grid->addWidget(FStyles, 2, 0, 1, 3);
    FSample = new QLabel(QStringLiteral("サンプル abc ABC 123"), group);
    FSample->setObjectName(QStringLiteral("Sample"));
    FSample->setAutoFillBackground(true);
    FSample->setFrameShape(QFrame::StyledPanel);
    FSample->setAlignment(Qt::AlignCenter);
    FSample->setMinimumHeight(40);
    grid->addWidget(FSample, 3, 0, 1, 3);
    QPushButton* reset = Button("標準に戻す(&D)", group);
    grid->addWidget(reset, 4, 0, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    group->setMaximumWidth(280);
    body->addWidget(group);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = Button("閉じる", this);
    close->setDefault(true);
    close->setAutoDefault(true);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(FTabs, &QTabBar::currentChanged, this, [this] { FillList(); });
    // FLoading is set while FillList and LoadItem run. Row signals raised by SetItems are ignored
    // so they do not reselect FItems mid-fill.
    connect(FList, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FLoading) return;
        FItems.Select(Row);
        LoadItem();
    });
    // Shared by every control handler: it reloads the controls and sample from FItems and repaints
    // the list so the item shows its new look.
    auto changed = [this] {
        LoadItem();
        FList->Refresh();
    };
    connect(FColorCheck, &QCheckBox::clicked, this, [this, changed](bool On) {
        FItems.SetColorChecked(On);
        changed();
    });
    connect(FBkColorCheck, &QCheckBox::clicked, this, [this, changed](bool On) {
        FItems.SetBkColorChecked(On);
        changed();
    });
    connect(FColor, &TColorSwatch::colorChosen, this, [this, changed](TColor V) {
        FItems.ChooseColor(V);
        changed();
    });
    connect(FBkColor, &TColorSwatch::colorChosen, this, [this, changed](TColor V) {
        FItems.ChooseBkColor(V);
        changed();
    });
    connect(FStyles, &TStyleChecks::styleChanged, this, [this, changed] {
        FItems.SetStyle(FStyles->Style());
        changed();
    });
    connect(unifyColor, &QPushButton::clicked, this, [this, changed] {
        // This runs only when an item is current and the user answers OK.
        if (FItems.Current() < 0 || Ask(this, FItems.UnifyColorPrompt(), TQuestion::OkCancel) != TAnswer::Ok) return;
        FItems.UnifyColor();
        changed();
    });
    connect(unifyBk, &QPushButton::clicked, this, [this, changed] {
        if (FItems.Current() < 0 || Ask(this, FItems.UnifyBkColorPrompt(), TQuestion::OkCancel) != TAnswer::Ok) return;
        FItems.UnifyBkColor();
        changed();
    });
    connect(reset, &QPushButton::clicked, this, &TFountainsDialog::ResetMode);
    FillList();
    FList->setFocus();
    resize(640, 420);
}

// For example, tab 0 gives 1 (smHTML) and tab 4 gives 5 (smDelphi).
int TFountainsDialog::Mode() const { return FTabs->currentIndex() + smHTML; }

void TFountainsDialog::SetMode(int Mode) { FTabs->setCurrentIndex(Mode - smHTML); }

void TFountainsDialog::FillList() {
    FLoading = true;
    // The items are rebuilt from List for the mode of the current tab.
    FItems.SetItems(ModeColorItems(FStyleList, Mode()));
    FList->SetItems(FItems);
    FLoading = false;
    // LoadItem runs after FLoading is cleared, because it sets the flag itself.
    LoadItem();
}

void TFountainsDialog::LoadItem() {
    // Only the list's row handler reads FLoading; it is held while the controls are set.
    FLoading = true;
    const bool any = FItems.Current() >= 0;
    FColorCheck->setChecked(FItems.ColorChecked());
    FBkColorCheck->setChecked(FItems.BkColorChecked());
    FColor->SetColor(FItems.ShownColor());
    FBkColor->SetColor(FItems.ShownBkColor());
    FStyles->SetStyle(FItems.Style());
    // With no current item, every colour and style control is disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{FColorCheck, FBkColorCheck, FColor, FBkColor, FStyles}) w->setEnabled(any);
    QPalette pal = FSample->palette();
    // SettingColor turns a shown colour into a concrete colour, using the dialog's palette for any
    // fallback.
    pal.setColor(QPalette::Window, SettingColor(FItems.ShownBkColor(), palette()));
    pal.setColor(QPalette::WindowText, SettingColor(FItems.ShownColor(), palette()));
    FSample->setPalette(pal);
    QFont font = FSample->font();
    const TFontStyles style = FItems.Style();
    // TFontStyles is a bit set, so each font flag is tested with &.
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    FSample->setFont(font);
    FLoading = false;
}

void TFountainsDialog::ResetMode() {
    // The question names the mode from its tab caption.
    const std::string question = std::string(ModeTabCaption(Mode())) + kResetModePromptTail;
    if (Ask(this, question, TQuestion::OkCancel) != TAnswer::Ok) return;
    // List is reset in place. The items are not rebuilt: the controls are reloaded and the list
    // repainted.
    FStyleList.ResetMode(Mode());
    LoadItem();
    FList->Refresh();
}

void ShowFountainsDialog(QWidget* Owner, TOrvaneStyleList& List, TColor TextFallback, TColor BkFallback) {
    TFountainsDialog dialog(Owner, List, TextFallback, BkFallback);
    // The result of exec is not used, because nothing follows the dialog closing here.
    dialog.exec();
}

}  // namespace orvane
