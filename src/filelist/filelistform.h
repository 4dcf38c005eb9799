// The file list panel "ファイルリスト": a drive box, the folder box, the file tree of the current
// folder with its filter, favourites, and the file commands on the selected entries.
#pragma once

#include "filelist/filelisting.h"

#include <QDockWidget>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;

namespace orvane {

class IFileOpsUser;
class TIniFile;
class TFileTree;
class TFolderBox;

// What the panel asks of the main window.
class IFileListHost {
public:
    virtual ~IFileListHost() = default;
    // Opens FileName as a document (or shows its tab); false after the window said why.
    virtual bool OpenDocument(const QString& FileName) = 0;
    // The active document's file, empty when it is untitled; false when no document is open.
    virtual bool ActiveDocument(QString& FileName) const = 0;
    // Puts Text (UTF-8) at the caret of the active document in place of its selection.
    virtual void InsertText(const QString& Text) = 0;
    // Hands Path to the desktop's program for it; false when none could be started.
    virtual bool OpenWithDesktop(const QString& Path) = 0;
    // Floats the docked panel or docks the floating one (a double-click on its toolbar).
    virtual void ToggleFloating(QDockWidget& Panel) { Panel.setFloating(!Panel.isFloating()); }
};

class TFileListForm : public QDockWidget {
    Q_OBJECT

public:
    TFileListForm(IFileListHost& Host, QWidget* Parent);
    ~TFileListForm() override;

    // Reads [FileList] (the folder shown, the filters, the favourites) and lists the folder once.
    void LoadSettings(const TIniFile& Ini);
    void SaveSettings(TIniFile& Ini) const;
    const TFileListFormPreference& Preference() const noexcept { return FSettings.Preference; }
    void SetPreference(const TFileListFormPreference& Preference);
    const std::vector<std::string>& Favorites() const noexcept { return FSettings.Favorites; }

    QString CurrentFolder() const { return QString::fromStdString(FSettings.Directory); }
    // Shows Folder (when it is one) in the folder box and lists it.
    void SetCurrentFolder(const QString& Folder);
    // Lists the current folder again (an empty path or the current folder), or the folder Path
    // under its node when it is shown; nothing happens for a folder not shown.
    void RefreshFolder(const QString& Path = QString());
    // The full path of a node of the file tree.
    QString PathOf(const QTreeWidgetItem* Item) const;
    // The node of the file tree whose path is Path, or null.
    QTreeWidgetItem* ItemOf(const QString& Path) const;
    std::vector<std::string> SelectedPaths() const;
    // Where paste, new folder and new page put things: the folder of the selected node.
    QString TargetFolder() const;

    // ---- the commands (the file tree's menu, in its order, and the tool bar)
    QAction* Action(const QString& Name) const;
    void OpenSelected();
    void ExecuteSelected();
    void CutOrCopy(bool Cut);
    void DeleteSelected();
    void RenameSelected();
    void CloneSelected();
    void Paste();
    void MakeNewFolder();
    void MakeNewPage();
    void AddCurrentToFavorites();
    // A double-click on Item: a folder is shown, a picture's tag is inserted, an editable file
    // opened, any other file handed to the desktop.
    void DoubleClicked(QTreeWidgetItem* Item);
    // Moves the entries of Paths into Folder (a drop on a folder), then lists again.
    void MoveInto(const std::vector<std::string>& Paths, const QString& Folder);
    void ShowSettingsDialog();
    // Builds the menu of the file tree for the current selection (shown on a right click).
    QMenu* PrepareMenu();

    QTreeWidget* FileTree() const;
    QTreeWidget* FolderBox() const;
    QComboBox* FilterBox() const noexcept { return FFilterBox; }
    QComboBox* DriveBox() const noexcept { return FDriveBox; }
    QMenu* FavoritesMenu() const noexcept { return FFavoritesMenu; }
    // Tests answer the operations' questions themselves (null: dialogs).
    void SetFileOpsUser(IFileOpsUser* User) noexcept { FUser = User; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void CreateActions();
    void CreateWidgets();
    void FillDriveBox();
    void FillFolderBox();
    void FillFilterBox();
    void RebuildFavoritesMenu();
    void ListUnder(QTreeWidgetItem* Parent, const QString& Folder);
    void DecorateItem(QTreeWidgetItem* Item, const TFileEntry& Entry, const QString& Path);
    void ItemRenamed(QTreeWidgetItem* Item);
    void StartEditing(const QString& Path);
    QString CurrentMask() const;
    // Runs an operation with the dialogs (or the tests' user).
    template <class Fn>
    auto WithUser(const QString& Caption, Fn&& Operation);

    IFileListHost& FHost;
    TFileListSettings FSettings;
    IFileOpsUser* FUser = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolButton* FFavoritesButton = nullptr;
    QMenu* FFavoritesMenu = nullptr;
    QMenu* FMenu = nullptr;
    QComboBox* FDriveBox = nullptr;
    TFolderBox* FFolderBox = nullptr;
    QSplitter* FSplitter = nullptr;
    TFileTree* FFileTree = nullptr;
    QComboBox* FFilterBox = nullptr;
    std::map<QString, QAction*> FActions;
    QSet<QString> FCutPaths;
    bool FRefreshing = false;
    bool FLoading = false;
    bool FEditingName = false;
};

}  // namespace orvane
