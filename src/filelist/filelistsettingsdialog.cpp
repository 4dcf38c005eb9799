// The file list's settings dialog: two pages, "一般" and "フィルタ".
#include "filelist/filelistsettingsdialog.h"

#include "platform/questions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane {

// The draft is held by reference; the widgets are filled from it here, and only accept writes
// back, so Cancel leaves it unchanged.
TFileListSettingsDialog::TFileListSettingsDialog(TFileListSettingsDraft& Draft, QWidget* Parent)
    : QDialog(Parent), FDraft(Draft) {
    setWindowTitle(QStringLiteral("ファイルリストの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto* general = new QWidget(tabs);
    auto* g = new QVBoxLayout(general);
    auto* label = new QLabel(QStringLiteral("ダブルクリックした時にOrvane で編集するファイル(&E)"), general);
    FEditable = new QLineEdit(QString::fromStdString(Draft.Values().EditableExtensions), general);
    // The buddy lets the label's &E mnemonic move focus to the line edit.
    label->setBuddy(FEditable);
    g->addWidget(label);
    g->addWidget(FEditable);
    auto* note = new QLabel(QStringLiteral("これ以外のファイルはエクスプローラでダブルクリックするのと同じ動作になります。"), general);
    note->setWordWrap(true);
    g->addWidget(note);
    FBoldIndex = new QCheckBox(QStringLiteral("index.html(index.htm)の強調表示(&I)"), general);
    FBoldIndex->setChecked(Draft.Values().BoldIndex);
    g->addWidget(FBoldIndex);
    auto* icons = new QGroupBox(QStringLiteral("アイコンの表示"), general);
    auto* i = new QVBoxLayout(icons);
    // Each button's index is the IconStyle value it stands for. The radio buttons share a parent
    // and so exclude each other; the clamp keeps a stored value outside 0..2 from indexing past
    // the array.
    const char* captions[] = {"システム(&S)", "独自(&O)", "表示しない(&N)"};
    for (int k = 0; k < 3; ++k) {
        FIconStyles[k] = new QRadioButton(QString::fromUtf8(captions[k]), icons);
        i->addWidget(FIconStyles[k]);
    }
    FIconStyles[std::clamp(Draft.Values().IconStyle, 0, 2)]->setChecked(true);
    g->addWidget(icons);
    FHideBackup = new QCheckBox(QStringLiteral("バックアップファイルを隠す(&H)"), general);
    FHideBackup->setChecked(Draft.Values().HideBackup);
    g->addWidget(FHideBackup);
    g->addStretch(1);
    tabs->addTab(general, QStringLiteral("一般"));

    auto* filters = new QWidget(tabs);
    auto* f = new QVBoxLayout(filters);
    // The grid has exactly kFilterRows rows, one per draft row; Row uses at(), which throws for
    // any index beyond that.
    FGrid = new QTableWidget(TFileListSettingsDraft::kFilterRows, 2, filters);
    FGrid->setHorizontalHeaderLabels({QStringLiteral("フィルタ名"), QStringLiteral("フィルタ")});
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setColumnWidth(0, 160);
    f->addWidget(FGrid);
    auto* reset = new QPushButton(QStringLiteral("標準に戻す"), filters);
    connect(reset, &QPushButton::clicked, this, &TFileListSettingsDialog::ResetFilters);
    f->addWidget(reset, 0, Qt::AlignRight);
    tabs->addTab(filters, QStringLiteral("フィルタ"));
    // Called only after the grid exists, since FillGrid writes into it.
    FillGrid();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 460);
}

// The cells are built from the draft's rows, so after ResetFilters the grid shows the default
// list.
void TFileListSettingsDialog::FillGrid() {
    for (int r = 0; r < TFileListSettingsDraft::kFilterRows; ++r) {
        FGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(FDraft.Row(r).Name)));
        FGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(FDraft.Row(r).Mask)));
    }
}

void TFileListSettingsDialog::ResetFilters() {
    // On Cancel both the grid and the draft stay as they are; on OK any unsaved grid edits are
    // replaced by the defaults.
    if (Ask(this, "フィルタの設定を初期状態に戻します。\rよろしいですか？", TQuestion::OkCancel) != TAnswer::Ok) return;
    FDraft.ResetFilters();
    FillGrid();
}

// The widgets are copied into the draft before the base accept closes the dialog; Result() later
// drops incomplete rows.
void TFileListSettingsDialog::accept() {
    TFileListFormPreference& v = FDraft.Values();
    v.EditableExtensions = FEditable->text().toStdString();
    v.BoldIndex = FBoldIndex->isChecked();
    v.HideBackup = FHideBackup->isChecked();
    for (int k = 0; k < 3; ++k)
        if (FIconStyles[k]->isChecked()) v.IconStyle = k;
    for (int r = 0; r < TFileListSettingsDraft::kFilterRows; ++r) {
        // An empty cell may have no item, so a null item reads as an empty string instead of being
        // dereferenced.
        auto cell = [&](int c) { return FGrid->item(r, c) ? FGrid->item(r, c)->text().toStdString() : std::string(); };
        FDraft.Row(r) = {cell(0), cell(1)};
    }
    QDialog::accept();
}

}  // namespace orvane
