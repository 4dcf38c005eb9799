// The dictionary dialog's widgets, bound to its working copy.
#include "app/convertdialog.h"

#include "files/unicode.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane {
namespace {

// File names, paths and dates are kept in UTF-8 and shown as they are.
QString FromUtf8(const std::string& S) { return QString::fromStdString(S); }
// Header fields are the dictionary's own Shift_JIS bytes.
QString FromSjis(const std::string& S) { return QString::fromStdString(SjisToUtf8(S, nullptr, nullptr)); }

}  // namespace

// Holds the model by reference, so it must outlive the dialog; each change made here goes straight
// into it.
TConvertDialog::TConvertDialog(TConvertDialogModel& Model, QWidget* Parent) : QDialog(Parent), FModel(Model) {
    setWindowTitle(QStringLiteral("辞書変換"));
    FList = new QTreeWidget(this);
    FList->setRootIsDecorated(false);
    FList->setColumnCount(4);
    FList->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("タイトル"), QStringLiteral("作成者"),
                            QStringLiteral("更新日")});
    // Header clicks reach SortBy, while no sort arrow is ever drawn.
    FList->header()->setSectionsClickable(true);
    FList->header()->setSortIndicatorShown(false);
    FList->setColumnWidth(0, 160);
    FList->setColumnWidth(1, 200);
    FList->setColumnWidth(2, 110);
    connect(FList->header(), &QHeaderView::sectionClicked, this, &TConvertDialog::SortBy);
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] {
        // Fill's clear and setCurrentItem emit this signal; the flag keeps those from moving the
        // model's selection.
        if (FFilling) return;
        // indexOfTopLevelItem gives -1 when there is no current item.
        FModel.Select(FList->indexOfTopLevelItem(FList->currentItem()));
        ShowSelected();
    });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Double-clicking ends like OK, but only while OK would be enabled.
        if (FModel.OkEnabled()) Finish(crOk);
    });

    FDetails = new QGroupBox(this);
    auto* form = new QFormLayout(FDetails);
    FTitle = new QLabel;
    FAuthor = new QLabel;
    FDate = new QLabel;
    FComment = new QLabel;
    FComment->setWordWrap(true);
    for (QLabel* l : {FTitle, FAuthor, FDate, FComment}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("タイトル:"), FTitle);
    form->addRow(QStringLiteral("作成者:"), FAuthor);
    form->addRow(QStringLiteral("更新日:"), FDate);
    form->addRow(FComment);

    FEdit = new QPushButton(QStringLiteral("この辞書を編集(&E)"), this);
    connect(FEdit, &QPushButton::clicked, this, [this] { Finish(crEdit); });
    FOnceOnly = new QCheckBox(QStringLiteral("一度変換した単語は変換しない(&D)"), this);
    FOnceOnly->setChecked(FModel.OnceOnly);
    // Writes into the model at once, so the model keeps the new value even if the dialog is
    // cancelled.
    connect(FOnceOnly, &QCheckBox::toggled, this, [this](bool V) { FModel.OnceOnly = V; });

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    FOk->setDefault(true);
    // OK and Edit both accept the dialog, so the caller tells them apart by Result(); Cancel
    // rejects and leaves crCancel.
    connect(FOk, &QPushButton::clicked, this, [this] { Finish(crOk); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* options = new QHBoxLayout;
    options->addWidget(FOnceOnly);
    options->addStretch();
    options->addWidget(FEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addWidget(FDetails);
    layout->addLayout(options);
    layout->addWidget(buttons);
    resize(620, 420);
    // Called last, since ShowSelected touches the buttons created above.
    Fill();
}

void TConvertDialog::SortBy(int Column) {
    // Only the four list columns, 0 to 3, are valid; other indexes are ignored.
    if (Column < 0 || Column > 3) return;
    FModel.SortBy(TConvertDialogModel::TColumn(Column));
    Fill();
}

void TConvertDialog::Fill() {
    FFilling = true;
    FList->clear();
    // Row r of the list is row r of FModel.Rows(), which the index passed to FModel.Select depends
    // on.
    for (std::size_t r = 0; r < FModel.Rows().size(); ++r) {
        const TDictionaryInfo& d = FModel.Rows()[r];
        auto* item = new QTreeWidgetItem(FList);
        item->setText(0, FromUtf8(d.FileName));
        item->setText(1, FromSjis(d.Title));
        item->setText(2, FromSjis(d.Author));
        item->setText(3, FromUtf8(d.ShortDate()));
    }
    // A negative selection leaves no current item.
    if (FModel.Selected() >= 0) FList->setCurrentItem(FList->topLevelItem(FModel.Selected()));
    FFilling = false;
    // Runs after the flag is cleared, so the details follow the model's selection.
    ShowSelected();
}

void TConvertDialog::ShowSelected() {
    // With nothing selected, every detail field is emptied.
    const TDictionaryInfo* d = FModel.SelectedDictionary();
    FDetails->setTitle(d ? FromUtf8(d->Path) : QString());
    FTitle->setText(d ? FromSjis(d->Title) : QString());
    FAuthor->setText(d ? FromSjis(d->Author) : QString());
    FDate->setText(d ? FromUtf8(d->Date) : QString());
    FComment->setText(d ? FromSjis(d->Comment) : QString());
    FOk->setEnabled(FModel.OkEnabled());
    FEdit->setEnabled(FModel.EditEnabled());
}

void TConvertDialog::Finish(TResult Result) {
    // The result is stored before accept, so Result() is right when exec returns.
    FResult = Result;
    accept();
}

}  // namespace orvane
