// The dialog "ファイルリストの設定": its controls bound to a working copy of the settings.
#pragma once

#include "filelist/filelisting.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace orvane {

class TFileListSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Edits Draft; OK writes the controls back into it, Cancel leaves it as it was given.
    TFileListSettingsDialog(TFileListSettingsDraft& Draft, QWidget* Parent);
    void accept() override;
    QTableWidget* FilterGrid() const noexcept { return FGrid; }
    // "標準に戻す": asks, then fills the grid with the default filters.
    void ResetFilters();

private:
    void FillGrid();
    TFileListSettingsDraft& FDraft;
    QLineEdit* FEditable = nullptr;
    QCheckBox* FBoldIndex = nullptr;
    QCheckBox* FHideBackup = nullptr;
    QRadioButton* FIconStyles[3] = {};
    QTableWidget* FGrid = nullptr;
};

}  // namespace orvane
