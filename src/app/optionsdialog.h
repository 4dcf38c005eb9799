// The options dialog "設定" (five pages) and, reduced to its tab caption page, the tab properties:
// a thin view over TConfigDialogModel, which holds every value and rule.
#pragma once

#include "app/optionsmodel.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace orvane {

class TConfigDialog : public QDialog {
    Q_OBJECT

public:
    // The model is edited in place; the caller reads it back after exec() gives Accepted.
    TConfigDialog(TConfigDialogModel& Model, QWidget* Parent = nullptr);

    QTabWidget* Pages() const noexcept { return FPages; }
    QListWidget* ItemList(TConfigDialogModel::TItemList List) const noexcept;
    QListWidget* CommandList() const noexcept { return FCommandList; }
    QWidget* CommandPanel() const noexcept { return FCommandPanel; }
    QCheckBox* BackupCheck() const noexcept { return FBackup; }
    QGroupBox* BackupPlaceGroup() const noexcept { return FPlaceGroup; }
    QAbstractButton* BackupPlaceButton(TBackupPlace Place) const;
    QLineEdit* BackupFolderEdit() const noexcept { return FFolder; }
    QCheckBox* HideExtCheck() const noexcept { return FHideExt; }
    QTableWidget* FilterGrid() const noexcept { return FFilterGrid; }
    QPushButton* OkButton() const noexcept { return FOk; }
    QPushButton* CancelButton() const noexcept { return FCancel; }
    // The command buttons: 0 add, 1 delete, 2 up, 3 down, 4 separator, 5 reset.
    QPushButton* CommandButton(int Index) const noexcept { return FCommandButtons[Index]; }

private:
    QWidget* CreateItemPage(TConfigDialogModel::TItemList List);
    QWidget* CreateCommandPanel();
    QWidget* CreateOtherPage();
    QWidget* CreateFilterPage();
    QWidget* CreateTabPage();
    void PageChanged(int Index);
    TConfigDialogModel::TItemList ShownList() const;
    void FillItems(TConfigDialogModel::TItemList List, int Select);
    void FillFilterGrid();
    void ReadFilterGrid();
    void ItemButton(int Index);
    void ChooseFolder();
    void UpdateEnabling();
    void Accept();

    TConfigDialogModel& FModel;
    QTabWidget* FPages = nullptr;
    QListWidget* FItemLists[2] = {};
    QCheckBox* FToolBarFlat = nullptr;
    QWidget* FCommandPanel = nullptr;
    QWidget* FCommandSlots[2] = {};  // where the command panel goes on pages 1 and 2
    QListWidget* FCommandList = nullptr;
    QPushButton* FCommandButtons[6] = {};
    QCheckBox* FBackup = nullptr;
    QGroupBox* FPlaceGroup = nullptr;
    QButtonGroup* FPlaces = nullptr;
    QLineEdit* FFolder = nullptr;
    QToolButton* FFolderButton = nullptr;
    QCheckBox* FHideExt = nullptr;
    QTableWidget* FFilterGrid = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};

// Runs the dialog over Model; true when it was confirmed (Model then holds the values).
bool ShowConfigDialog(TConfigDialogModel& Model, QWidget* Parent);

}  // namespace orvane
