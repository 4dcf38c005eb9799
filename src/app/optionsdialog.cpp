// The options dialog's widgets, bound to its working copy.
#include "app/optionsdialog.h"

#include "app/commands.h"
#include "platform/questions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {
namespace {

using M = TConfigDialogModel;

// The explicit length means the view need not be null-terminated; its bytes are taken as UTF-8.
QString Q(std::string_view S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }
// Converts back to a UTF-8 std::string for storing in the model.
std::string S(const QString& Text) { return Text.toStdString(); }

// Looks the item up in the command table and returns an empty icon when it is not found or has no
// icon name. Otherwise the name is resolved through the current icon theme.
QIcon ItemIcon(std::string_view Item) {
    const int i = FindItemCommand(Item);
    if (i < 0 || CommandTable()[std::size_t(i)].Icon.empty()) return {};
    return QIcon::fromTheme(Q(CommandTable()[std::size_t(i)].Icon));
}

// The initial state is set before the handler is connected, so building the box never writes back
// into the model. The box is the connection's context, so the handler goes away with the widget. A
// null Hint leaves both tips unset.
QCheckBox* Check(const char* Caption, const char* Hint, bool Value, std::function<void(bool)> Set) {
    auto* box = new QCheckBox(QString::fromUtf8(Caption));
    if (Hint) {
        box->setToolTip(QString::fromUtf8(Hint));
        box->setStatusTip(QString::fromUtf8(Hint));
    }
    box->setChecked(Value);
    QObject::connect(box, &QCheckBox::toggled, box, std::move(Set));
    return box;
}

QLabel* Label(const char* Caption, QWidget* Buddy) {
    auto* label = new QLabel(QString::fromUtf8(Caption));
    label->setBuddy(Buddy);
    return label;
}

// A group of radio buttons whose checked index is Value.
QGroupBox* RadioGroup(const char* Caption, std::initializer_list<const char*> Items, int Value, QButtonGroup*& Group,
                      QVBoxLayout*& Layout) {
    // Button ids are the item positions 0, 1, 2…, which is what idClicked reports. Only the item
    // whose position equals Value starts checked; an out-of-range Value leaves none checked. Group
    // and Layout are returned through the references so callers can connect to the group and add
    // extra rows under the buttons.
    auto* box = new QGroupBox(QString::fromUtf8(Caption));
    Layout = new QVBoxLayout(box);
    Group = new QButtonGroup(box);
    int i = 0;
    for (const char* item : Items) {
        auto* radio = new QRadioButton(QString::fromUtf8(item));
        Group->addButton(radio, i);
        Layout->addWidget(radio);
        if (i++ == Value) radio->setChecked(true);
    }
    return box;
}

// The shown value is clamped, but the handler is connected afterwards, so the model keeps its
// unclamped value until the user edits it. For example, Value 50 with Max 20 shows 20 while the
// model still holds 50.
QSpinBox* Number(int Min, int Max, int Value, std::function<void(int)> Set) {
    auto* spin = new QSpinBox;
    spin->setRange(Min, Max);
    spin->setValue(std::clamp(Value, Min, Max));
    QObject::connect(spin, &QSpinBox::valueChanged, spin, std::move(Set));
    return spin;
}

}  // namespace

TConfigDialog::TConfigDialog(TConfigDialogModel& Model, QWidget* Parent) : QDialog(Parent), FModel(Model) {
    setWindowTitle(QStringLiteral("設定"));
    FPages = new QTabWidget(this);
    if (!FModel.TabOnly()) {
        FPages->addTab(CreateItemPage(M::ilToolBar), QStringLiteral("ツールバー"));
        FPages->addTab(CreateItemPage(M::ilPopupMenu), QStringLiteral("右クリックメニュー"));
        FPages->addTab(CreateOtherPage(), QStringLiteral("その他の設定"));
        FPages->addTab(CreateFilterPage(), QStringLiteral("フィルタ"));
    }
    FPages->addTab(CreateTabPage(), QStringLiteral("タブのキャプション"));

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    FOk->setDefault(true);
    // OK goes through Accept rather than straight to accept() so the filter grid is copied into
    // the model first; Cancel skips that copy.
    connect(FOk, &QPushButton::clicked, this, &TConfigDialog::Accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(buttons);

    // Ctrl+PgDn / Ctrl+PgUp (and Ctrl+Tab / Ctrl+Shift+Tab) turn the pages from any control,
    // wrapping around at the ends.
    const std::pair<QKeySequence, int> turns[] = {{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}};
    // Each shortcut's lambda adds its step modulo the page count, so the ends wrap around. With
    // five pages, stepping back from page 0 gives (0 - 1 + 5) % 5 = 4. In tab-only mode n is 1 and
    // every turn lands on page 0. WidgetWithChildrenShortcut lets the keys work while focus is in
    // any child control.
    for (const auto& [keys, step] : turns) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int n = FPages->count();
            FPages->setCurrentIndex((FPages->currentIndex() + step + n) % n);
        });
    }
    // The command panel and the backup widgets exist only when the full set of pages was built.
    // The page handler and UpdateEnabling are therefore wired only in that case. PageChanged(0)
    // puts the shared command panel into the first slot before the dialog is shown.
    if (!FModel.TabOnly()) {
        connect(FPages, &QTabWidget::currentChanged, this, &TConfigDialog::PageChanged);
        PageChanged(0);
        UpdateEnabling();
    }
    // This is already the current page after the tabs are added, so it normally emits no
    // currentChanged; the initial placement relies on the explicit PageChanged(0) above.
    FPages->setCurrentIndex(0);
}

QListWidget* TConfigDialog::ItemList(TConfigDialogModel::TItemList List) const noexcept { return FItemLists[List]; }

// ---- pages 1 and 2: the item lists, with the command panel that moves to the page shown

QWidget* TConfigDialog::CreateItemPage(TConfigDialogModel::TItemList List) {
    auto* page = new QWidget;
    auto* left = new QVBoxLayout;
    auto* list = new QListWidget;
    // The item list is stored per list kind; FillItems and ItemButton reach the widget through
    // this array.
    FItemLists[List] = list;
    left->addWidget(Label(List == M::ilToolBar ? "ツールバー(&T):" : "右クリックメニュー(&M):", list));
    left->addWidget(list);
    if (List == M::ilToolBar) {
        FToolBarFlat = Check("フラットボタン(&F)", nullptr, FModel.Config.ToolBarFlat,
                             [this](bool V) { FModel.Config.ToolBarFlat = V; });
        left->addWidget(FToolBarFlat);
    }
    // The right half is an empty slot. The single command panel is moved into it by PageChanged
    // when this page becomes current.
    auto* slot = new QHBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    FCommandSlots[List] = new QWidget;
    FCommandSlots[List]->setLayout(slot);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addWidget(FCommandSlots[List], 2);
    // The panel is created once and shared by both item pages. Until PageChanged places it, it has
    // no parent.
    if (!FCommandPanel) FCommandPanel = CreateCommandPanel();
    FillItems(List, list->count() > 0 ? 0 : -1);
    return page;
}

QWidget* TConfigDialog::CreateCommandPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlCommand"));
    auto* buttons = new QVBoxLayout;
    const char* captions[] = {"<< 追加(&A)", "削除(&D)", "↑上に(&P)", "↓下に(&N)", "<< 区切り(&S)", "初期化(&R)"};
    // The button's position in the loop is the case number passed to ItemButton: 0 add, 1 delete,
    // 2 up, 3 down, 4 separator, 5 reset. The spacing after position 3 sets the add/delete/move
    // buttons apart from the last two.
    for (int i = 0; i < 6; ++i) {
        FCommandButtons[i] = new QPushButton(QString::fromUtf8(captions[i]));
        buttons->addWidget(FCommandButtons[i]);
        connect(FCommandButtons[i], &QPushButton::clicked, this, [this, i] { ItemButton(i); });
        if (i == 3) buttons->addSpacing(12);
    }
    buttons->addStretch();
    FCommandList = new QListWidget;
    // Rows follow the order of FModel.Commands(), and CommandIndex maps each row to its command
    // table entry. AddCommand receives the current row of this list, so the two must stay in the
    // same order.
    for (std::size_t row = 0; row < FModel.Commands().size(); ++row) {
        const TCommandDef& def = CommandTable()[std::size_t(FModel.CommandIndex(row))];
        auto* item = new QListWidgetItem(ItemIcon(FModel.Commands()[row]), Q(ItemCaption(FModel.Commands()[row])));
        item->setToolTip(Q(FModel.Commands()[row]));
        item->setStatusTip(Q(HintLong(def.Hint)));
        FCommandList->addItem(item);
    }
    if (FCommandList->count() > 0) FCommandList->setCurrentRow(0);
    // Double-clicking a command does the same as the add button.
    connect(FCommandList, &QListWidget::itemDoubleClicked, this, [this] { ItemButton(0); });
    auto* right = new QVBoxLayout;
    right->addWidget(Label("コマンド(&C):", FCommandList));
    right->addWidget(FCommandList);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addLayout(right, 1);
    return panel;
}

void TConfigDialog::PageChanged(int Index) {
    // Pages other than the two item pages leave the panel where it is. The page index itself
    // selects the slot.
    if (Index != M::pgToolBar && Index != M::pgPopupMenu) return;
    QWidget* slot = FCommandSlots[Index];
    // Adding the panel to the other slot's layout reparents it, which takes it out of the previous
    // slot. The show() is needed because a reparented widget is hidden.
    if (FCommandPanel->parentWidget() != slot) slot->layout()->addWidget(FCommandPanel);
    FCommandPanel->show();
}

TConfigDialogModel::TItemList TConfigDialog::ShownList() const {
    // Any page other than the popup-menu page counts as the toolbar list.
    return FPages->currentIndex() == M::pgPopupMenu ? M::ilPopupMenu : M::ilToolBar;
}

// Rebuilds the whole list from the model. A Select of -1 leaves no row current.
void TConfigDialog::FillItems(TConfigDialogModel::TItemList List, int Select) {
    QListWidget* list = FItemLists[List];
    list->clear();
    for (const std::string& item : FModel.Items(List)) list->addItem(new QListWidgetItem(ItemIcon(item), Q(ItemCaption(item))));
    list->setCurrentRow(Select);
}

void TConfigDialog::ItemButton(int Index) {
    const M::TItemList list = ShownList();
    const int selected = FItemLists[list]->currentRow();
    int select = selected;
    // Each model call returns the row to select afterwards. The reset case asks first and returns
    // without touching the list on cancel.
    switch (Index) {
    case 0: select = FModel.AddCommand(list, FCommandList->currentRow()); break;
    case 1: select = FModel.Delete(list, selected); break;
    case 2: select = FModel.Move(list, selected, -1); break;
    case 3: select = FModel.Move(list, selected, +1); break;
    case 4: select = FModel.AddSeparator(list); break;
    case 5:
        if (Ask(this, M::ResetQuestion(list), TQuestion::OkCancel) != TAnswer::Ok) return;
        FModel.ResetItems(list);
        select = FModel.Items(list).empty() ? -1 : 0;
        break;
    }
    // When the model gives back a negative row, the old selection is kept if it is still in range.
    // For example, with row 2 selected and three items left, row 2 stays selected; with two items
    // left the selection is cleared.
    if (select < 0) select = selected < int(FModel.Items(list).size()) ? selected : -1;
    FillItems(list, select);
}

// ---- page 3: the other options

QWidget* TConfigDialog::CreateOtherPage() {
    auto* page = new QWidget;
    TOrvaneConfig& c = FModel.Config;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Check("選択範囲を検索する(&X)", "チェックすると、検索を実行した時に選択されていた文字列を検索文字列にします",
                            c.SearchSelection, [this](bool V) { FModel.Config.SearchSelection = V; }));
    layout->addWidget(Check("保存後の取り消しを許可する(&U)", "チェックすると、ファイルの保存後でも「元に戻す」が使えるようになります",
                            c.CanUndoAfterSave, [this](bool V) { FModel.Config.CanUndoAfterSave = V; }));

    auto* form = new QFormLayout;
    auto* quote = new QLineEdit(Q(c.QuoteMark));
    // Each keystroke writes the text straight into the model, as do the other edits on this page.
    connect(quote, &QLineEdit::textChanged, this, [this](const QString& T) { FModel.Config.QuoteMark = S(T); });
    auto* format = new QLineEdit(Q(c.DateTimeFormat));
    connect(format, &QLineEdit::textChanged, this, [this](const QString& T) { FModel.Config.DateTimeFormat = S(T); });
    form->addRow(Label("引用符(&Q):", quote), quote);
    form->addRow(Label("日付と時刻の書式(&F):", format), format);
    layout->addLayout(form);

    auto* history = new QGroupBox(QStringLiteral("最近使ったファイルの表示数(&H)"));
    auto* historyLayout = new QHBoxLayout(history);
    QSpinBox* count = Number(0, M::kMaxHistoryNum, c.HistoryNum, [this](int V) { FModel.Config.HistoryNum = V; });
    auto* clear = new QPushButton(QStringLiteral("履歴のクリア(&C)"));
    connect(clear, &QPushButton::clicked, this, [this, clear] {
        FModel.ClearHistory = true;  // the list is emptied once the dialog is confirmed
        // Disabling the button shows that the request is pending and keeps it from being given
        // twice.
        clear->setEnabled(false);
    });
    historyLayout->addWidget(count);
    historyLayout->addWidget(clear);
    historyLayout->addStretch();
    // Mnemonic of the group: focus the number.
    history->setFocusProxy(count);
    layout->addWidget(history);

    FBackup = Check("バックアップファイルの作成(&B)", "チェックすると、ファイルの保存時にバックアップファイルを作成します", c.Backup,
                    [this](bool V) {
                        FModel.Config.Backup = V;
                        // Turning backup on or off changes which of the place and folder controls
                        // can be used.
                        UpdateEnabling();
                    });
    layout->addWidget(FBackup);

    QVBoxLayout* placeLayout = nullptr;
    FPlaceGroup = RadioGroup("バックアップを保存する場所",
                             {"ファイルと同じフォルダ(&S)", "デスクトップ(&D)", "Orvane のあるフォルダ(&T)", "任意のフォルダ(&A)"},
                             int(FModel.BackupPlace), FPlaces, placeLayout);
    FPlaceGroup->setObjectName(QStringLiteral("rdoBackupPath"));
    connect(FPlaces, &QButtonGroup::idClicked, this, [this](int Id) {
        // The clicked button's id is its position in the list above, cast directly to
        // TBackupPlace. The radio order must therefore match that enumeration.
        FModel.BackupPlace = TBackupPlace(Id);
        UpdateEnabling();
    });
    FFolder = new QLineEdit(Q(FModel.BackupFolder));
    FFolder->setObjectName(QStringLiteral("edtBackupPath"));
    connect(FFolder, &QLineEdit::textChanged, this, [this](const QString& T) { FModel.BackupFolder = S(T); });
    FFolderButton = new QToolButton;
    FFolderButton->setText(QStringLiteral("..."));
    connect(FFolderButton, &QToolButton::clicked, this, &TConfigDialog::ChooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(20, 0, 0, 0);
    folderRow->addWidget(FFolder);
    folderRow->addWidget(FFolderButton);
    // The indented folder row is added inside the place group's layout. Disabling the group also
    // disables the edit box and browse button, whatever their own state.
    placeLayout->addLayout(folderRow);

    QButtonGroup* modes = nullptr;
    QVBoxLayout* modeLayout = nullptr;
    QGroupBox* modeGroup = RadioGroup("バックアップのバックアップ(&M)", {"削除する", "ごみ箱へ移動", "名前を変更する"},
                                      c.BackupBackupMode, modes, modeLayout);
    connect(modes, &QButtonGroup::idClicked, this, [this](int Id) { FModel.Config.BackupBackupMode = Id; });
    // The mnemonic focuses the currently chosen mode; the clamp keeps the lookup within the three
    // buttons.
    if (QAbstractButton* first = modes->button(std::clamp(c.BackupBackupMode, 0, 2))) modeGroup->setFocusProxy(first);

    auto* backupRow = new QHBoxLayout;
    backupRow->addWidget(FPlaceGroup, 3);
    backupRow->addWidget(modeGroup, 2);
    layout->addLayout(backupRow);
    layout->addStretch();
    return page;
}

QAbstractButton* TConfigDialog::BackupPlaceButton(TBackupPlace Place) const {
    // Returns null while the button group is unset; otherwise it returns the radio whose id
    // matches the place.
    return FPlaces ? FPlaces->button(int(Place)) : nullptr;
}

void TConfigDialog::ChooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("バックアップを保存するフォルダ"), FFolder->text());
    // The dialog returns an empty string when cancelled, and the stored folder is then left
    // unchanged.
    if (folder.isEmpty()) return;
    FModel.SetChosenFolder(S(folder));
    // The edit box is refreshed from the model, because SetChosenFolder decides what is stored.
    // setText fires textChanged, which writes that value back into the model again.
    FFolder->setText(Q(FModel.BackupFolder));
}

// It dereferences the backup widgets, so it may only run once the other-options page has been
// built.
void TConfigDialog::UpdateEnabling() {
    FPlaceGroup->setEnabled(FModel.BackupPlaceEnabled());
    FFolder->setEnabled(FModel.BackupFolderEnabled());
    FFolderButton->setEnabled(FModel.BackupFolderEnabled());
}

// ---- page 4: the filter grid

QWidget* TConfigDialog::CreateFilterPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("ファイル選択ダイアログで使用するフィルタを設定して下さい。")));
    FFilterGrid = new QTableWidget(0, 2);
    FFilterGrid->setHorizontalHeaderLabels({QStringLiteral("フィルタ名"), QStringLiteral("フィルタ")});
    FFilterGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    FFilterGrid->horizontalHeader()->setStretchLastSection(true);
    FFilterGrid->setColumnWidth(0, 220);
    FillFilterGrid();
    layout->addWidget(FFilterGrid);
    auto* reset = new QPushButton(QStringLiteral("標準に戻す"));
    // Reset replaces the model's rows only after confirmation and then redraws the grid from them.
    connect(reset, &QPushButton::clicked, this, [this] {
        if (Ask(this, M::kResetFilterQuestion, TQuestion::OkCancel) != TAnswer::Ok) return;
        FModel.ResetFilter();
        FillFilterGrid();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(reset);
    layout->addLayout(row);
    return page;
}

void TConfigDialog::FillFilterGrid() {
    // Resizing first lets setItem fill every row; the new items replace and are owned by the
    // table.
    FFilterGrid->setRowCount(int(FModel.Filter.size()));
    for (int r = 0; r < int(FModel.Filter.size()); ++r) {
        FFilterGrid->setItem(r, 0, new QTableWidgetItem(Q(FModel.Filter[std::size_t(r)].Name)));
        FFilterGrid->setItem(r, 1, new QTableWidgetItem(Q(FModel.Filter[std::size_t(r)].Patterns)));
    }
}

void TConfigDialog::ReadFilterGrid() {
    // Without a grid, as in tab-only mode, the model's filter rows are kept as they were.
    if (!FFilterGrid) return;
    std::vector<TFilterRow> rows(std::size_t(FFilterGrid->rowCount()));
    for (int r = 0; r < FFilterGrid->rowCount(); ++r) {
        // A cell that was never given an item leaves that field as an empty string.
        if (QTableWidgetItem* name = FFilterGrid->item(r, 0)) rows[std::size_t(r)].Name = S(name->text());
        if (QTableWidgetItem* patterns = FFilterGrid->item(r, 1)) rows[std::size_t(r)].Patterns = S(patterns->text());
    }
    // Grid edits are not tracked live. This wholesale replacement on OK is the only way they reach
    // the model.
    FModel.Filter = std::move(rows);
}

// ---- page 5: the tab captions

QWidget* TConfigDialog::CreateTabPage() {
    auto* page = new QWidget;
    TTabOptions& t = FModel.Tab;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Check("ファイルアイコンを表示する(&I)", "チェックすると、タブにファイルのアイコンを表示します", t.ShowIcon,
                            [this](bool V) { FModel.Tab.ShowIcon = V; }));
    layout->addWidget(Check("ファイル名のみ(&F)", "チェックすると、タブにはパスが表示されなくなります", t.HidePath,
                            [this](bool V) { FModel.Tab.HidePath = V; }));
    FHideExt = Check("拡張子を表示しない(&H)", "チェックすると、タブにはファイルの拡張子が表示されなくなります", t.HideExt,
                     [this](bool V) { FModel.Tab.HideExt = V; });
    layout->addWidget(FHideExt);
    QButtonGroup* paths = nullptr;
    QVBoxLayout* pathLayout = nullptr;
    QGroupBox* pathGroup = RadioGroup(
        "表示するファイル名", {"絶対パス(&A)", "編集中のファイルからの相対パス(&R)", "現在のフォルダからの相対パス(&E)"},
        t.TabPath, paths, pathLayout);
    // The id of the clicked radio is stored as the path mode; its position matches the order of
    // the captions.
    connect(paths, &QButtonGroup::idClicked, this, [this](int Id) { FModel.Tab.TabPath = Id; });
    layout->addWidget(pathGroup);
    auto* length = new QGroupBox(QStringLiteral("タブの最大文字数(&W)"));
    auto* lengthLayout = new QHBoxLayout(length);
    QSpinBox* number = Number(0, M::kMaxTabLength, t.MaxTabLength, [this](int V) { FModel.Tab.MaxTabLength = V; });
    lengthLayout->addWidget(number);
    lengthLayout->addStretch();
    length->setFocusProxy(number);
    layout->addWidget(length);
    layout->addStretch();
    return page;
}

void TConfigDialog::Accept() {
    // Only the filter grid is copied here. Every other control has already written into the model
    // as it changed, so after a cancel the model still holds those edits.
    ReadFilterGrid();
    accept();
}

bool ShowConfigDialog(TConfigDialogModel& Model, QWidget* Parent) {
    // The dialog runs modally on the stack. The result is true only when it closed through OK.
    TConfigDialog dialog(Model, Parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace orvane
