// The rules dialog's widgets, bound to the working copy.
#include "explorer/rulesdialog.h"

#include "files/unicode.h"
#include "platform/errordisplay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Rule names and expressions are stored as Shift_JIS bytes and go through UTF-8 to reach Qt,
// whereas the working copy's box texts are already UTF-8 and only need Q below.
QString FromSjis(std::string_view S) { return QString::fromStdString(SjisToUtf8(S, nullptr, nullptr)); }
QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

}  // namespace

// The dragged rule is taken as the view's current row, and the target row is the row under the
// drop point. A drop below the last row gives the row count, which means "after the last". Setting
// IgnoreAction and not calling the base dropEvent keeps InternalMove from reordering the rows
// itself. The working copy moves the rule and the refresh rebuilds the list. For example, with
// three rules, dragging row 0 onto row 2 emits RuleDropped(0, 2).
void TRuleListView::dropEvent(QDropEvent* Event) {
    // The move is the working copy's: the view's own reordering is refused.
    const QModelIndex from = currentIndex();
    const QModelIndex onto = indexAt(Event->position().toPoint());
    const int to = onto.isValid() ? onto.row() : topLevelItemCount();
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    if (from.isValid()) emit RuleDropped(from.row(), to);
}

// Both pages are built before Refresh runs, because Refresh fills widgets on both pages and would
// touch null pointers otherwise.
TCodeExplorerRulesDialog::TCodeExplorerRulesDialog(TCodeExplorerRulesEdit& Edit, QWidget* Parent)
    : QDialog(Parent), FEdit(Edit) {
    setWindowTitle(QStringLiteral("コードエクスプローラの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* groupsPage = new QWidget(tabs);
    auto* extsPage = new QWidget(tabs);
    tabs->addTab(groupsPage, QStringLiteral("正規表現のグループ"));
    tabs->addTab(extsPage, QStringLiteral("拡張子との対応"));
    layout->addWidget(tabs);
    BuildGroupsPage(groupsPage);
    BuildExtsPage(extsPage);
    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button so that Enter in a box accepts the dialog. Every other push button
    // has autoDefault switched off so it never takes that role.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 520);
    Refresh();
}

void TCodeExplorerRulesDialog::BuildGroupsPage(QWidget* Page) {
    auto* grid = new QGridLayout(Page);
    FGroups = new QListWidget(Page);
    auto* addGroup = new QPushButton(QStringLiteral("追加(&G)"), Page);
    FDeleteGroup = new QPushButton(QStringLiteral("削除(&R)"), Page);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(addGroup);
    groupButtons->addWidget(FDeleteGroup);
    groupButtons->addStretch();
    grid->addWidget(FGroups, 0, 0);
    grid->addLayout(groupButtons, 1, 0);

    FRules = new TRuleListView(Page);
    // There are four columns to match the four texts Refresh sets on each rule row: name,
    // expression, case and $n.
    FRules->setColumnCount(4);
    FRules->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("正規表現"), QStringLiteral("大文字と小文字の区別"),
                             QStringLiteral("$n")});
    FRules->setRootIsDecorated(false);
    FRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    // InternalMove lets rows be dragged within the list, but TRuleListView::dropEvent turns the
    // drop into a RuleDropped signal.
    FRules->setDragDropMode(QAbstractItemView::InternalMove);
    FRules->setDragEnabled(true);
    FRules->setAcceptDrops(true);
    FRules->setDropIndicatorShown(true);
    FRules->header()->setStretchLastSection(false);
    FRules->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    FRules->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    FRules->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    FRules->setColumnWidth(0, 160);
    grid->addWidget(FRules, 0, 1);

    auto* form = new QFormLayout;
    FName = new QLineEdit(Page);
    FRegExp = new QLineEdit(Page);
    FCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), Page);
    FIndex = new QLineEdit(Page);
    FIndex->setMaximumWidth(60);
    // Each label gets its box as buddy, so the label's &-mnemonic moves focus to that box.
    auto label = [Page](const char* Text, QWidget* Buddy) {
        auto* l = new QLabel(QString::fromUtf8(Text), Page);
        l->setBuddy(Buddy);
        return l;
    };
    form->addRow(label("名前(&N):", FName), FName);
    form->addRow(label("正規表現(&R):", FRegExp), FRegExp);
    form->addRow(QString(), FCase);
    form->addRow(label("$&n:", FIndex), FIndex);
    auto* ruleButtons = new QHBoxLayout;
    FAddRule = new QPushButton(QStringLiteral("追加(&A)"), Page);
    FReplaceRule = new QPushButton(QStringLiteral("置換(&E)"), Page);
    FDeleteRule = new QPushButton(QStringLiteral("削除(&D)"), Page);
    FSample = new QPushButton(QStringLiteral("サンプル"), Page);
    // With autoDefault off, pressing Enter while typing in a box reaches OK instead of adding or
    // replacing a rule.
    for (QPushButton* b : {FAddRule, FReplaceRule, FDeleteRule, FSample}) {
        b->setAutoDefault(false);
        ruleButtons->addWidget(b);
    }
    addGroup->setAutoDefault(false);
    FDeleteGroup->setAutoDefault(false);
    ruleButtons->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(ruleButtons);
    grid->addLayout(right, 1, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(0, 1);

    // Each menu entry captures its index into SampleRules(). AddSample ignores the index when no
    // group is selected or when the index is out of range.
    auto* samples = new QMenu(FSample);
    const auto& list = SampleRules();
    for (std::size_t i = 0; i < list.size(); ++i)
        samples->addAction(QString::fromUtf8(list[i].Caption), this, [this, i] {
            FEdit.AddSample(int(i));
            Refresh();
        });
    // The menu opens just below the button's lower left corner.
    connect(FSample, &QPushButton::clicked, this, [this, samples] {
        samples->exec(FSample->mapToGlobal(QPoint(0, FSample->height())));
    });

    connect(addGroup, &QPushButton::clicked, this, &TCodeExplorerRulesDialog::AddGroup);
    connect(FDeleteGroup, &QPushButton::clicked, this, [this] {
        FEdit.DeleteGroup();
        Refresh();
    });
    // Refresh clears and refills the lists, which emits currentRowChanged; clearing emits row -1.
    // Without the FRefreshing guard those signals would feed back into the working copy, for
    // example SelectGroup(-1) dropping the group, and would call Refresh again from inside
    // Refresh.
    connect(FGroups, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FRefreshing) return;
        FEdit.SelectGroup(Row);
        Refresh();
    });
    connect(FRules, &QTreeWidget::currentItemChanged, this, [this] {
        if (FRefreshing) return;
        // With no current item, indexOfTopLevelItem gives -1, which SelectRule takes as no rule
        // selected.
        FEdit.SelectRule(FRules->indexOfTopLevelItem(FRules->currentItem()));
        Refresh();
    });
    connect(FRules, &TRuleListView::RuleDropped, this, [this](int From, int To) {
        FEdit.MoveRule(From, To);
        Refresh();
    });
    // Any edit copies all three boxes, so the working copy matches them at all times. textEdited
    // fires only on the user's typing, not on Refresh's setText, so it needs no guard. Only the
    // buttons are refreshed, because a full Refresh would rewrite the box being typed in.
    for (QLineEdit* box : {FName, FRegExp, FIndex})
        connect(box, &QLineEdit::textEdited, this, [this] {
            FEdit.Name = FName->text().toStdString();
            FEdit.RegExp = FRegExp->text().toStdString();
            FEdit.IndexText = FIndex->text().toStdString();
            RefreshButtons();
        });
    // toggled also fires when Refresh calls setChecked, but it then stores the value Refresh just
    // read. No button depends on this box, so the buttons are not refreshed.
    connect(FCase, &QCheckBox::toggled, this, [this](bool On) { FEdit.CaseSensitive = On; });
    connect(FAddRule, &QPushButton::clicked, this, &TCodeExplorerRulesDialog::AddRule);
    connect(FReplaceRule, &QPushButton::clicked, this, [this] {
        // ReplaceRule returns an error text when the name or the expression box is empty, and an
        // empty text otherwise. Refresh follows in both cases.
        if (const std::string error = FEdit.ReplaceRule(); !error.empty()) ShowErrorMessage(this, error);
        Refresh();
    });
    connect(FDeleteRule, &QPushButton::clicked, this, [this] {
        FEdit.DeleteRule();
        Refresh();
    });
}

void TCodeExplorerRulesDialog::BuildExtsPage(QWidget* Page) {
    auto* grid = new QGridLayout(Page);
    FExts = new QTreeWidget(Page);
    FExts->setColumnCount(2);
    FExts->setHeaderLabels({QStringLiteral("拡張子"), QStringLiteral("正規表現グループ")});
    FExts->setRootIsDecorated(false);
    FExts->setSelectionBehavior(QAbstractItemView::SelectRows);
    FExtGroups = new QListWidget(Page);
    FExtGroups->setToolTip(QStringLiteral("ダブルクリックで選択中の拡張子をこのグループに対応づけます"));
    FExtText = new QLineEdit(Page);
    auto* label = new QLabel(QStringLiteral("拡張子(&E):"), Page);
    label->setBuddy(FExtText);
    FAddExt = new QPushButton(QStringLiteral("追加(&A)"), Page);
    FDeleteExt = new QPushButton(QStringLiteral("削除(&D)"), Page);
    FAddExt->setAutoDefault(false);
    FDeleteExt->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FExtText);
    row->addWidget(FAddExt);
    row->addWidget(FDeleteExt);
    grid->addWidget(FExts, 0, 0);
    grid->addWidget(FExtGroups, 0, 1);
    grid->addLayout(row, 1, 0, 1, 2);

    // SelectExt also changes the page's group selection, so the whole view is refreshed, not only
    // the buttons.
    connect(FExts, &QTreeWidget::currentItemChanged, this, [this] {
        if (FRefreshing) return;
        FEdit.SelectExt(FExts->indexOfTopLevelItem(FExts->currentItem()));
        Refresh();
    });
    // The group chosen here only affects whether an extension may be added, so only the buttons
    // are refreshed.
    connect(FExtGroups, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (FRefreshing) return;
        FEdit.SelectExtGroup(Row);
        RefreshButtons();
    });
    // The working copy does nothing when no extension is selected. After a mapping, Refresh shows
    // the new group name in the extension's second column.
    connect(FExtGroups, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
        FEdit.MapExtToGroup(FExtGroups->row(Item));
        Refresh();
    });
    // The text is stored as typed, untrimmed, and AddExt adds it in that form.
    connect(FExtText, &QLineEdit::textEdited, this, [this](const QString& Text) {
        FEdit.ExtText = Text.toStdString();
        RefreshButtons();
    });
    connect(FAddExt, &QPushButton::clicked, this, [this] {
        FEdit.AddExt();
        Refresh();
    });
    connect(FDeleteExt, &QPushButton::clicked, this, [this] {
        FEdit.DeleteExt();
        Refresh();
    });
}

void TCodeExplorerRulesDialog::AddGroup() {
    // A cancelled input dialog returns an empty string. AddGroup trims the name and rejects it
    // when empty, so a name of only blanks is rejected too, and nothing is refreshed.
    const QString name = FAskGroupName
                             ? FAskGroupName()
                             : QInputDialog::getText(this, QStringLiteral("新規グループ"),
                                                     QStringLiteral("グループ名を入力して下さい"));
    if (FEdit.AddGroup(name.toStdString())) Refresh();
}

void TCodeExplorerRulesDialog::AddRule() {
    if (const std::string error = FEdit.AddRule(); !error.empty()) ShowErrorMessage(this, error);
    Refresh();
}

// The order matters. The guard is set first, each list is filled before its current row is set,
// and the rule list is rebuilt from the group selected at that moment. The buttons are updated
// only after the guard is cleared.
void TCodeExplorerRulesDialog::Refresh() {
    FRefreshing = true;
    const TCodeExplorerConfig& c = FEdit.Config();
    FGroups->clear();
    FExtGroups->clear();
    for (int g = 0; g < c.GroupCount(); ++g) {
        FGroups->addItem(Q(c.GroupNames(g)));
        FExtGroups->addItem(Q(c.GroupNames(g)));
    }
    // A selection of -1 in the working copy clears the list's current row.
    FGroups->setCurrentRow(FEdit.Group());
    FExtGroups->setCurrentRow(FEdit.ExtGroup());
    FRules->clear();
    if (FEdit.Group() >= 0) {
        for (const TCodeExplorerRule& r : c.GroupRules(FEdit.Group()).Items()) {
            auto* item = new QTreeWidgetItem(FRules);
            item->setText(0, FromSjis(r.Name));
            item->setText(1, FromSjis(r.RegExp));
            item->setText(2, r.CaseSensitive ? QStringLiteral("する") : QStringLiteral("しない"));
            item->setText(3, QString::number(r.Index));
            // Rows are drag-enabled one by one, since their flags are set after creation and the
            // drag must start from a row.
            item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        }
    }
    if (FEdit.Rule() >= 0) FRules->setCurrentItem(FRules->topLevelItem(FEdit.Rule()));
    FName->setText(Q(FEdit.Name));
    FRegExp->setText(Q(FEdit.RegExp));
    FIndex->setText(Q(FEdit.IndexText));
    FCase->setChecked(FEdit.CaseSensitive);
    FExts->clear();
    for (int e = 0; e < c.ExtCount(); ++e) {
        auto* item = new QTreeWidgetItem(FExts);
        item->setText(0, Q(c.ExtNames(e)));
        // Each extension row shows the name of the group it is mapped to, looked up through
        // ExtGroupIndex.
        item->setText(1, Q(c.GroupNames(c.ExtGroupIndex(e))));
    }
    if (FEdit.Ext() >= 0) FExts->setCurrentItem(FExts->topLevelItem(FEdit.Ext()));
    FExtText->setText(Q(FEdit.ExtText));
    FRefreshing = false;
    RefreshButtons();
}

// Each button follows the working copy's matching Can… predicate. This runs after every change,
// including each keystroke in the boxes.
void TCodeExplorerRulesDialog::RefreshButtons() {
    FDeleteGroup->setEnabled(FEdit.CanDeleteGroup());
    FAddRule->setEnabled(FEdit.CanAddRule());
    FReplaceRule->setEnabled(FEdit.CanReplaceRule());
    FDeleteRule->setEnabled(FEdit.CanDeleteRule());
    FSample->setEnabled(FEdit.CanUseSamples());
    FAddExt->setEnabled(FEdit.CanAddExt());
    FDeleteExt->setEnabled(FEdit.CanDeleteExt());
}

// The working copy is changed while the user works, whether or not OK is pressed. The caller
// decides from the result whether to use Edit.Config().
bool RunCodeExplorerRulesDialog(TCodeExplorerRulesEdit& Edit, QWidget* Parent) {
    TCodeExplorerRulesDialog dialog(Edit, Parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace orvane
