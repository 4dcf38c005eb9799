// The dictionary dialog "辞書変換": the dictionaries in a sortable list, the chosen one's details,
// "この辞書を編集" and the once-only check box; a view over TConvertDialogModel.
#pragma once

#include "app/dictionaryfiles.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace orvane {

class TConvertDialog : public QDialog {
    Q_OBJECT

public:
    // What the dialog ended with.
    enum TResult { crCancel, crOk, crEdit };

    TConvertDialog(TConvertDialogModel& Model, QWidget* Parent = nullptr);

    TResult Result() const noexcept { return FResult; }
    QTreeWidget* List() const noexcept { return FList; }
    QGroupBox* Details() const noexcept { return FDetails; }
    QCheckBox* OnceOnlyCheck() const noexcept { return FOnceOnly; }
    QPushButton* OkButton() const noexcept { return FOk; }
    QPushButton* EditButton() const noexcept { return FEdit; }
    // Clicking a column header: sorted by that column.
    void SortBy(int Column);

private:
    void Fill();
    void ShowSelected();
    void Finish(TResult Result);

    TConvertDialogModel& FModel;
    TResult FResult = crCancel;
    QTreeWidget* FList;
    QGroupBox* FDetails;
    QLabel *FTitle, *FAuthor, *FDate, *FComment;
    QCheckBox* FOnceOnly;
    QPushButton *FOk, *FEdit, *FCancel;
    bool FFilling = false;
};

}  // namespace orvane
