// The file list panel: the widgets, the listing of the current folder into the file tree, and the
// commands, which leave the work on the files to the file operations.
#include "filelist/filelistform.h"

#include "filelist/fileiconmanager.h"
#include "filelist/fileops.h"
#include "filelist/fileopsdialogs.h"
#include "filelist/filelistsettingsdialog.h"
#include "files/inifile.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace orvane {

namespace {

// These roles are stored on file tree nodes. kNameRole keeps the name on disk apart from the
// display text, because in-place editing changes the text before the rename succeeds.
constexpr int kIsFolderRole = Qt::UserRole;
constexpr int kIsHiddenRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
// This role has the same value as kIsFolderRole, but it is only used on the folder box's items,
// which are a separate widget.
constexpr int kPathRole = Qt::UserRole;  // the folder box's items
// This format is set only when a single node is dragged, and it carries that node's path as UTF-8.
const QString kPathFormat = QStringLiteral("application/x-orvane-file-list-path");

QString Q(const std::string& S) { return QString::fromStdString(S); }
std::string S(const QString& Q) { return Q.toStdString(); }

// The check avoids a doubled slash at the root: Join("/", "a") gives "/a", and Join("/home", "a")
// gives "/home/a".
QString Join(const QString& Folder, const QString& Name) {
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// For example, "/home/u/a" gives "/home/u". An empty result falls back to "/".
QString Parent(const QString& Path) {
    const QString p = QFileInfo(Path).absolutePath();
    return p.isEmpty() ? QStringLiteral("/") : p;
}

QString Home() { return QDir::homePath(); }

// The slash in the prefix test keeps "/homeX" from counting as under "/home". A root of "/"
// contains every path.
bool IsUnder(const QString& Path, const QString& Root) {
    return Root == QLatin1String("/") || Path == Root || Path.startsWith(Root + QLatin1Char('/'));
}

// A special folder of the user, or the home folder when it does not exist.
QString UserFolder(QStandardPaths::StandardLocation Location) {
    const QString folder = QStandardPaths::writableLocation(Location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : Home();
}

// A short hint (the tool tip) and a long one (the status bar), written "short|long".
void SetHint(QAction* Action, const QString& Hint) {
    // For example, "上へ|一階層上…" gives the tool tip "上へ" and the rest as status text. Without a bar,
    // both get the whole text.
    const int bar = Hint.indexOf(QLatin1Char('|'));
    Action->setToolTip(bar < 0 ? Hint : Hint.left(bar));
    Action->setStatusTip(bar < 0 ? Hint : Hint.mid(bar + 1));
}

}  // namespace

// The file tree: several nodes selected with Ctrl and Shift, names edited in place, nodes dragged
// onto a folder node (moved there) or into the editor (their path).
class TFileTree : public QTreeWidget {
public:
    explicit TFileTree(TFileListForm& Form) : QTreeWidget(&Form), FForm(Form) {}
    bool Editing() const { return state() == EditingState; }

protected:
    // Paths come from PathOf, which builds them from the stored names on disk, not from the
    // display text.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Items) const override {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QTreeWidgetItem* item : Items) urls << QUrl::fromLocalFile(FForm.PathOf(item));
        data->setUrls(urls);
        if (Items.size() == 1) data->setData(kPathFormat, FForm.PathOf(Items.front()).toUtf8());
        return data;
    }
    // Only file URLs are offered as accepted types. The single-path format is written on drag but
    // is not listed here.
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // The nodes stay where they are whatever the target does: a move lists the folders again.
    void startDrag(Qt::DropActions) override {
        const QList<QTreeWidgetItem*> items = selectedItems();
        if (items.isEmpty()) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(mimeData(items));
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // Only drags that start in this tree are accepted; files dragged in from outside are ignored.
    void dragEnterEvent(QDragEnterEvent* Event) override {
        if (Event->source() == this) Event->acceptProposedAction(); else Event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* Event) override {
        QTreeWidgetItem* item = itemAt(Event->position().toPoint());
        // The target must be a folder node that is not itself part of the dragged selection.
        if (Event->source() == this && item && item->data(0, kIsFolderRole).toBool() && !item->isSelected()) {
            Event->setDropAction(Qt::MoveAction);
            Event->accept();
        } else {
            Event->ignore();
        }
    }
    void dropEvent(QDropEvent* Event) override {
        QTreeWidgetItem* item = itemAt(Event->position().toPoint());
        if (Event->source() != this || !item || !item->data(0, kIsFolderRole).toBool()) return Event->ignore();
        // The paths are captured now. The move is queued, so the move and the relisting it causes
        // run after the drag has finished rather than while the tree is still handling the drop.
        Event->setDropAction(Qt::CopyAction);  // the view must not take the nodes away itself
        Event->accept();
        const std::vector<std::string> paths = FForm.SelectedPaths();
        const QString folder = FForm.PathOf(item);
        QMetaObject::invokeMethod(&FForm, [form = &FForm, paths, folder] { form->MoveInto(paths, folder); }, Qt::QueuedConnection);
    }

private:
    TFileListForm& FForm;
};

// The folder box: the folders from the drive's root down to the current folder, and its
// subfolders; entries of the file tree dropped on one move there.
class TFolderBox : public QTreeWidget {
public:
    explicit TFolderBox(TFileListForm& Form) : QTreeWidget(&Form), FForm(Form) {}

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override {
        // Only entries dragged from the form's file tree are accepted.
        if (Event->source() == FForm.FileTree()) Event->acceptProposedAction(); else Event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* Event) override {
        QTreeWidgetItem* item = itemAt(Event->position().toPoint());
        if (Event->source() == FForm.FileTree() && item) {
            setCurrentItem(item);  // the entry under the cursor is shown as the target
            Event->setDropAction(Qt::MoveAction);
            Event->accept();
        } else {
            Event->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent* Event) override {
        // The current folder is marked again when the drag goes elsewhere.
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            if ((*it)->data(0, kPathRole).toString() == FForm.CurrentFolder()) setCurrentItem(*it);
        QTreeWidget::dragLeaveEvent(Event);
    }
    void dropEvent(QDropEvent* Event) override {
        QTreeWidgetItem* item = itemAt(Event->position().toPoint());
        if (Event->source() != FForm.FileTree() || !item) return Event->ignore();
        // CopyAction keeps the file tree from removing the dragged nodes.
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
        const QString folder = item->data(0, kPathRole).toString();
        const std::vector<std::string> paths = FForm.SelectedPaths();
        // This is queued like the file tree's drop. The move happens only when the target is still
        // a folder, and SetCurrentFolder then rebuilds the box, which marks the current folder
        // again and relists it.
        QMetaObject::invokeMethod(&FForm, [form = &FForm, paths, folder] {
            form->FolderBox()->setCurrentItem(nullptr);
            if (QFileInfo(folder).isDir()) form->MoveInto(paths, folder);
            form->SetCurrentFolder(form->CurrentFolder());
        }, Qt::QueuedConnection);
    }

private:
    TFileListForm& FForm;
};

TFileListForm::TFileListForm(IFileListHost& Host, QWidget* Parent) : QDockWidget(QStringLiteral("ファイルリスト"), Parent), FHost(Host) {
    setObjectName(QStringLiteral("FileList"));
    // Actions are created first because CreateWidgets puts them on the toolbar and in menus
    // through Action().
    CreateActions();
    CreateWidgets();
}

TFileListForm::~TFileListForm() = default;

QTreeWidget* TFileListForm::FileTree() const { return FFileTree; }
QTreeWidget* TFileListForm::FolderBox() const { return FFolderBox; }

// This returns null for a name that CreateActions did not register.
QAction* TFileListForm::Action(const QString& Name) const {
    const auto it = FActions.find(Name);
    return it == FActions.end() ? nullptr : it->second;
}

void TFileListForm::CreateActions() {
    // Each command runs inside GuardedEvent, and the action is stored under its object name for
    // Action().
    auto add = [this](const QString& Name, const QString& Caption, const QString& Shortcut, std::function<void()> Run) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(Name);
        if (!Shortcut.isEmpty()) {
            // Shown in the menu; the keys themselves are taken by the file tree (see eventFilter).
            a->setShortcut(QKeySequence(Shortcut));
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(a, &QAction::triggered, this, [this, Run] { GuardedEvent(this, Run); });
        FActions[Name] = a;
        return a;
    };
    add("actOpen", "開く(&O)", "", [this] { OpenSelected(); });
    add("actExecute", "エクスプローラで開く(&E)", "", [this] { ExecuteSelected(); });
    add("actCut", "切り取り(&T)", "Ctrl+X", [this] { CutOrCopy(true); });
    add("actCopy", "コピー(&C)", "Ctrl+C", [this] { CutOrCopy(false); });
    add("actDelete", "削除(&D)", "Del", [this] { DeleteSelected(); });
    add("actRename", "名前の変更(&M)", "F2", [this] { RenameSelected(); });
    add("actClone", "複製(&L)", "", [this] { CloneSelected(); });
    add("actPaste", "貼り付け(&P)", "Ctrl+V", [this] { Paste(); });
    add("actNewFolder", "新規フォルダ(&F)", "", [this] { MakeNewFolder(); });
    add("actNewPage", "新規ページ(&H)", "", [this] { MakeNewPage(); });
    // The properties command has no work and stays disabled.
    add("actProperty", "プロパティ(&R)", "", [] {})->setEnabled(false);
    add("actFolder", "このフォルダを開く(&D)", "", [this] {
        if (!FHost.OpenWithDesktop(CurrentFolder()))
            ShowErrorMessage(this, "「" + S(CurrentFolder()) + "」を開くプログラムが見つかりません。");
    });
    add("actSettings", "設定(&G)", "", [this] { ShowSettingsDialog(); });
    SetHint(add("actParentFolder", "上へ", "", [this] {
        // The root has no parent, so the command does nothing there.
        if (CurrentFolder() != QLatin1String("/")) SetCurrentFolder(Parent(CurrentFolder()));
    }), "上へ|一階層上のフォルダを表示します");
    SetHint(add("actDesktop", "デスクトップ", "", [this] { SetCurrentFolder(UserFolder(QStandardPaths::DesktopLocation)); }),
            "デスクトップ|デスクトップフォルダを表示します");
    SetHint(add("actMyDocument", "マイ ドキュメント", "",
                [this] { SetCurrentFolder(UserFolder(QStandardPaths::DocumentsLocation)); }),
            "マイ ドキュメント|マイ ドキュメントのフォルダを表示します");
    SetHint(add("actDocumentFolder", "開いているファイルのフォルダ", "", [this] {
        QString file;
        // The host returns the active document's path through its out-parameter. With no document,
        // or an empty path, the folder is left as it is.
        if (FHost.ActiveDocument(file) && !file.isEmpty()) SetCurrentFolder(Parent(file));
    }), "開いているファイルのフォルダ|現在編集中のファイルのあるフォルダを表示します");
    SetHint(add("actAddFavorite", "お気に入りに追加(&A)", "", [this] { AddCurrentToFavorites(); }),
            "お気に入りに追加|現在のフォルダをお気に入りの一覧に追加します。");
    QStyle* st = QApplication::style();
    // Theme icons are used where the desktop has them, with the style's standard icons as
    // fallback.
    Action("actParentFolder")->setIcon(QIcon::fromTheme("go-up", st->standardIcon(QStyle::SP_FileDialogToParent)));
    Action("actDesktop")->setIcon(QIcon::fromTheme("user-desktop", st->standardIcon(QStyle::SP_DesktopIcon)));
    Action("actMyDocument")->setIcon(QIcon::fromTheme("folder-documents", st->standardIcon(QStyle::SP_DirHomeIcon)));
    Action("actDocumentFolder")->setIcon(QIcon::fromTheme("document-open-folder", st->standardIcon(QStyle::SP_DirOpenIcon)));
}

void TFileListForm::CreateWidgets() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    FToolBar = new QToolBar(body);
    FToolBar->setIconSize(QSize(16, 16));
    for (const char* name : {"actParentFolder", "actDesktop", "actMyDocument", "actDocumentFolder"}) FToolBar->addAction(Action(name));
    FFavoritesMenu = new QMenu(this);
    FFavoritesButton = new QToolButton(FToolBar);
    FFavoritesButton->setIcon(QIcon::fromTheme("bookmarks", QApplication::style()->standardIcon(QStyle::SP_DialogYesButton)));
    FFavoritesButton->setToolTip(QStringLiteral("お気に入り"));
    FFavoritesButton->setStatusTip(QStringLiteral("お気に入りメニューを表示します"));
    FFavoritesButton->setMenu(FFavoritesMenu);
    FFavoritesButton->setPopupMode(QToolButton::InstantPopup);
    FToolBar->addWidget(FFavoritesButton);
    // A double-click on the toolbar floats or docks the panel (see eventFilter).
    FToolBar->installEventFilter(this);
    layout->addWidget(FToolBar);

    FDriveBox = new QComboBox(body);
    layout->addWidget(FDriveBox);
    // activated fires only on the user's choice, not on FillDriveBox's setCurrentIndex. Choosing a
    // drive opens the home folder when it lies on that drive, otherwise the drive's root. For
    // example, "/" opens home, and "/mnt/usb" opens "/mnt/usb".
    connect(FDriveBox, QOverload<int>::of(&QComboBox::activated), this, [this](int Index) {
        GuardedEvent(this, [&] {
            const QString root = FDriveBox->itemData(Index).toString();
            FSettings.Drive = S(root);
            SetCurrentFolder(IsUnder(Home(), root) ? Home() : root);
        });
    });

    FSplitter = new QSplitter(Qt::Vertical, body);
    FFolderBox = new TFolderBox(*this);
    FFolderBox->setHeaderHidden(true);
    FFolderBox->setAcceptDrops(true);
    FFolderBox->setDropIndicatorShown(true);
    FFolderBox->setIndentation(10);
    connect(FFolderBox, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Item) {
        GuardedEvent(this, [&] { SetCurrentFolder(Item->data(0, kPathRole).toString()); });
    });
    // itemActivated also covers Enter pressed on an entry.
    connect(FFolderBox, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item) {
        GuardedEvent(this, [&] { SetCurrentFolder(Item->data(0, kPathRole).toString()); });
    });
    FSplitter->addWidget(FFolderBox);

    FFileTree = new TFileTree(*this);
    FFileTree->setHeaderHidden(true);
    FFileTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Names are edited only through editItem, from RenameSelected or StartEditing, never by a
    // click.
    FFileTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click opens the node (DoubleClicked) instead of expanding it.
    FFileTree->setExpandsOnDoubleClick(false);
    FFileTree->setDragEnabled(true);
    FFileTree->setAcceptDrops(true);
    FFileTree->setDropIndicatorShown(true);
    FFileTree->setDragDropMode(QAbstractItemView::DragDrop);
    FFileTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FFileTree->setUniformRowHeights(true);
    FFileTree->installEventFilter(this);
    connect(FFileTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        GuardedEvent(this, [&] { DoubleClicked(Item); });
    });
    connect(FFileTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
        GuardedEvent(this, [&] {
            // A folder's contents are listed the first time it is expanded. Folders are added with
            // an expand indicator but no children, and the refresh guard stops listing during a
            // relist.
            if (Item->childCount() == 0 && !FRefreshing) ListUnder(Item, PathOf(Item));
        });
    });
    connect(FFileTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) {
        // itemChanged fires when an in-place edit is committed. ListUnder blocks signals, so
        // building and decorating nodes does not reach ItemRenamed.
        GuardedEvent(this, [&] { ItemRenamed(Item); });
    });
    connect(FFileTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        GuardedEvent(this, [&] {
            // A right click selects the node under the cursor.
            QTreeWidgetItem* item = FFileTree->itemAt(At);
            if (item && !item->isSelected()) {
                FFileTree->clearSelection();
                item->setSelected(true);
                FFileTree->setCurrentItem(item);
            }
            // The menu is rebuilt each time from the selection and the clipboard.
            PrepareMenu()->popup(FFileTree->viewport()->mapToGlobal(At));
        });
    });
    FSplitter->addWidget(FFileTree);
    FSplitter->setStretchFactor(1, 1);
    layout->addWidget(FSplitter, 1);

    FFilterBox = new QComboBox(body);
    layout->addWidget(FFilterBox);
    connect(FFilterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        // FillFilterBox clears and refills the box, which fires this signal; FLoading keeps that
        // from relisting.
        if (!FLoading) GuardedEvent(this, [&] { RefreshFolder(); });
    });
    setWidget(body);

    FMenu = new QMenu(this);
    FillFilterBox();
    RebuildFavoritesMenu();
}

// ---- settings

void TFileListForm::LoadSettings(const TIniFile& Ini) {
    // FLoading suppresses every relisting while the settings are applied, and the single
    // SetCurrentFolder at the end lists once.
    FLoading = true;
    FSettings = ReadFileListSettings(Ini, S(Home()));
    // A stored folder that is empty or not on the stored drive is replaced. For example, drive
    // "/mnt/usb" with folder "/home/u" gives "/mnt/usb", while drive "/" gives the home folder.
    if (FSettings.Directory.empty() || !IsUnder(Q(FSettings.Directory), Q(FSettings.Drive)))
        FSettings.Directory = IsUnder(Home(), Q(FSettings.Drive)) ? S(Home()) : FSettings.Drive;
    FillDriveBox();
    FillFilterBox();
    RebuildFavoritesMenu();
    // The folder box gets the stored height and the file tree four times that, as starting
    // proportions.
    FSplitter->setSizes({FSettings.DirectoryHeight, 4 * FSettings.DirectoryHeight});
    FLoading = false;
    // This runs after FLoading is cleared so that RefreshFolder works. It also shows an error when
    // the stored folder no longer exists.
    SetCurrentFolder(CurrentFolder());
}

void TFileListForm::SaveSettings(TIniFile& Ini) const {
    TFileListSettings s = FSettings;
    // The stored height is kept when the panel is hidden or the box has no height.
    if (FFolderBox->height() > 0 && isVisible()) s.DirectoryHeight = FFolderBox->height();
    WriteFileListSettings(Ini, s);
}

void TFileListForm::SetPreference(const TFileListFormPreference& Preference) {
    FSettings.Preference = Preference;
    FillFilterBox();
    RefreshFolder();
}

void TFileListForm::FillDriveBox() {
    // Refilling fires index signals; they are blocked so that filling does not navigate.
    QSignalBlocker block(FDriveBox);
    FDriveBox->clear();
    QStyle* st = QApplication::style();
    // The root and the home folder always come first, followed by the mounted volumes that
    // IsUserVolume accepts.
    FDriveBox->addItem(st->standardIcon(QStyle::SP_DriveHDIcon), QStringLiteral("/"), QStringLiteral("/"));
    FDriveBox->addItem(st->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("ホーム (%1)").arg(Home()), Home());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        if (!IsUserVolume(volume.fileSystemType().toStdString(), S(volume.rootPath()))) continue;
        const QString name = volume.displayName() == volume.rootPath() ? volume.rootPath()
                                                                        : QStringLiteral("%1 (%2)").arg(volume.displayName(), volume.rootPath());
        FDriveBox->addItem(st->standardIcon(QStyle::SP_DriveHDIcon), name, volume.rootPath());
    }
    // A stored drive that is not in the list is appended, so it can still be shown as selected.
    int index = FDriveBox->findData(Q(FSettings.Drive));
    if (index < 0) {
        FDriveBox->addItem(Q(FSettings.Drive), Q(FSettings.Drive));
        index = FDriveBox->count() - 1;
    }
    FDriveBox->setCurrentIndex(index);
}

void TFileListForm::FillFilterBox() {
    // The caller's FLoading is saved and restored, because LoadSettings calls this with the flag
    // already set. Setting the flag keeps the refill's index changes from relisting.
    const bool loading = FLoading;
    FLoading = true;
    const int previous = FFilterBox->currentIndex();
    FFilterBox->clear();
    for (const TFilterPair& p : ParseFilterList(FSettings.Preference.Filter)) FFilterBox->addItem(Q(p.Name), Q(p.Mask));
    // An empty filter list still gives one entry, "*.*".
    if (FFilterBox->count() == 0) FFilterBox->addItem(QStringLiteral("すべてのファイル"), QStringLiteral("*.*"));
    // The previous choice is kept when its index still exists; otherwise the first entry is
    // chosen.
    FFilterBox->setCurrentIndex(previous >= 0 && previous < FFilterBox->count() ? previous : 0);
    FLoading = loading;
}

QString TFileListForm::CurrentMask() const {
    const QString mask = FFilterBox->currentData().toString();
    return mask.isEmpty() ? QStringLiteral("*.*") : mask;
}

// ---- folders and listing

void TFileListForm::SetCurrentFolder(const QString& Folder) {
    // The path is made absolute and cleaned, so a relative path is taken from the process's
    // working folder and a trailing slash goes.
    QString folder = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
    if (!QFileInfo(folder).isDir()) {
        ShowErrorMessage(this, "フォルダ「" + S(Folder) + "」が見つかりません。");
        return;
    }
    FSettings.Directory = S(folder);
    // A folder outside the selected drive switches the drive to "/", which contains every folder.
    if (!IsUnder(folder, Q(FSettings.Drive))) {
        FSettings.Drive = "/";
        FillDriveBox();
    }
    FillFolderBox();
    RefreshFolder();
}

void TFileListForm::FillFolderBox() {
    FFolderBox->clear();
    const QString root = Q(FSettings.Drive), current = CurrentFolder();
    QStringList chain{root};
    if (current != root) {
        // For example, root "/home" and current "/home/u/src" give rest "u/src" and the chain
        // "/home", "/home/u", "/home/u/src". A root of "/" skips only its one character.
        const QString rest = current.mid(root == QLatin1String("/") ? 1 : root.size() + 1);
        QString at = root;
        for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) chain << (at = Join(at, part));
    }
    QTreeWidgetItem* parent = nullptr;
    TFileIconManager& icons = FileIconManager();
    for (const QString& path : chain) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FFolderBox);
        // Each entry shows its last path part; "/" and paths without a file name show in full.
        item->setText(0, path == QLatin1String("/") ? path : QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName());
        item->setData(0, kPathRole, path);
        item->setIcon(0, QIcon::fromTheme("folder-open", icons.FolderIcon()));
        item->setExpanded(true);
        parent = item;
    }
    // Subfolders of the current folder go under the last chain entry. All names are listed, and
    // backups are not hidden here.
    for (const TFileEntry& e : ListFolder(S(current), TFileFilter("*"), false)) {
        if (!e.IsFolder) continue;
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, Q(e.Name));
        item->setData(0, kPathRole, Join(current, Q(e.Name)));
        item->setIcon(0, icons.FolderIcon());
        if (e.IsHidden) item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
    // parent is never null here, because the chain always holds at least the root.
    parent->setExpanded(true);
    FFolderBox->setCurrentItem(parent);
    FFolderBox->scrollToItem(parent);
}

void TFileListForm::RefreshFolder(const QString& Path) {
    // This guards against reentry, and does no work while settings load or before any folder is
    // set.
    if (FRefreshing || FLoading || CurrentFolder().isEmpty()) return;
    FRefreshing = true;
    // TDone clears FRefreshing on every way out, including an exception.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FRefreshing};
    QString path = Path;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // An empty path or the current folder relists the whole tree. Another path relists only its
    // node, and only when that node is listed; a folder not shown needs nothing.
    if (path.isEmpty() || path == CurrentFolder()) {
        QSignalBlocker block(FFileTree);
        FFileTree->clear();
        ListUnder(nullptr, CurrentFolder());
        return;
    }
    if (QTreeWidgetItem* item = ItemOf(path)) {
        QSignalBlocker block(FFileTree);
        ListUnder(item, path);
    }
}

void TFileListForm::ListUnder(QTreeWidgetItem* Parent, const QString& Folder) {
    // The previous blocking state is restored at the end rather than simply unblocking, so callers
    // that already blocked the tree stay blocked.
    const bool blocked = FFileTree->blockSignals(true);
    if (Parent)
        qDeleteAll(Parent->takeChildren());
    int error = 0;
    // ListFolder reports a read failure as an errno value in error.
    const std::vector<TFileEntry> entries = ListFolder(S(Folder), TFileFilter(S(CurrentMask())), FSettings.Preference.HideBackup, &error);
    QList<QTreeWidgetItem*> items;
    items.reserve(int(entries.size()));
    for (const TFileEntry& e : entries) {
        auto* item = new QTreeWidgetItem;
        DecorateItem(item, e, Join(Folder, Q(e.Name)));
        items << item;
    }
    if (Parent) {
        Parent->addChildren(items);
        // An empty folder loses its expand indicator.
        if (items.isEmpty()) Parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    } else {
        FFileTree->addTopLevelItems(items);
    }
    FFileTree->blockSignals(blocked);
    // A read failure is reported only for the top level; a subfolder that cannot be read just
    // shows as empty.
    if (error && !Parent) ShowErrorMessage(this, "フォルダ「" + S(Folder) + "」を読めません: " + std::strerror(error));
}

void TFileListForm::DecorateItem(QTreeWidgetItem* Item, const TFileEntry& E, const QString& Path) {
    const QString name = Q(E.Name);
    Item->setText(0, name);
    Item->setData(0, kIsFolderRole, E.IsFolder);
    Item->setData(0, kIsHiddenRole, E.IsHidden);
    Item->setData(0, kNameRole, name);
    Item->setFlags(Item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    if (E.IsFolder) Item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    const TFileListFormPreference& p = FSettings.Preference;
    // Style 0 takes the desktop's icon by extension from the shared cache. Style 1 takes the
    // style's generic icons, chosen by whether the file is editable. Any other style sets no icon.
    if (p.IconStyle == 0) {
        Item->setIcon(0, E.IsFolder ? FileIconManager().FolderIcon() : FileIconManager().IconOf(Path));
    } else if (p.IconStyle == 1) {
        QStyle* st = QApplication::style();
        Item->setIcon(0, E.IsFolder ? st->standardIcon(QStyle::SP_DirIcon)
                         : IsEditableFile(E.Name, p.EditableExtensions)
                             ? QIcon::fromTheme("text-x-generic", st->standardIcon(QStyle::SP_FileIcon))
                             : st->standardIcon(QStyle::SP_FileLinkIcon));
    }
    // Index pages are bold when the preference asks for it. Nodes whose path is among the last cut
    // paths are italic.
    const bool bold = p.BoldIndex && IsIndexPage(E.Name), cut = !FCutPaths.isEmpty() && FCutPaths.contains(Path);
    if (bold || cut) {
        QFont font = FFileTree->font();
        font.setBold(bold);
        font.setItalic(cut);
        Item->setFont(0, font);
    }
    if (E.IsHidden || cut) Item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
}

QString TFileListForm::PathOf(const QTreeWidgetItem* Item) const {
    QStringList names;
    // The names on disk are collected from the node up to the top level and joined onto the
    // current folder. For example, node "b" under "a" in "/home/u" gives "/home/u/a/b".
    for (const QTreeWidgetItem* at = Item; at; at = at->parent()) names.prepend(at->data(0, kNameRole).toString());
    QString path = CurrentFolder();
    for (const QString& n : names) path = Join(path, n);
    return path;
}

QTreeWidgetItem* TFileListForm::ItemOf(const QString& Path) const {
    const QString current = CurrentFolder();
    // Join with an empty name gives the current folder with a trailing slash. So "/home/u/a/b"
    // yields the names "a" and "b", while the current folder itself yields no node.
    if (!Path.startsWith(Join(current, QString()))) return nullptr;
    const QStringList names = Path.mid(Join(current, QString()).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QTreeWidgetItem* found = nullptr;
    for (const QString& name : names) {
        QTreeWidgetItem* next = nullptr;
        // The search walks only nodes already listed; a folder never expanded has no children to
        // search.
        const int count = found ? found->childCount() : FFileTree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = found ? found->child(i) : FFileTree->topLevelItem(i);
            if (child->data(0, kNameRole).toString() == name) next = child;
        }
        if (!next) return nullptr;
        found = next;
    }
    return found;
}

std::vector<std::string> TFileListForm::SelectedPaths() const {
    std::vector<std::string> paths;
    // The paths follow the order of selectedItems.
    for (const QTreeWidgetItem* item : FFileTree->selectedItems()) paths.push_back(S(PathOf(item)));
    return paths;
}

QString TFileListForm::TargetFolder() const {
    const QList<QTreeWidgetItem*> selected = FFileTree->selectedItems();
    // A nested selection targets the first selected node's parent folder. A top-level selection,
    // even of a folder, targets the current folder.
    if (!selected.isEmpty() && selected.front()->parent()) return PathOf(selected.front()->parent());
    return CurrentFolder();
}

// ---- commands

template <class Fn>
auto TFileListForm::WithUser(const QString& Caption, Fn&& Operation) {
    // When FUser is set, the operation talks to it. Otherwise a dialog set, captioned with
    // Caption, is made on the window for the length of the call.
    if (FUser) return Operation(*FUser);
    TFileOpsDialogs dialogs(window(), Caption);
    return Operation(dialogs);
}

void TFileListForm::OpenSelected() {
    const QList<QTreeWidgetItem*> selected = FFileTree->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.front();
    // The first selected node decides. A folder opens as the current folder; otherwise every
    // selected file is opened and any selected folders are skipped.
    if (item->data(0, kIsFolderRole).toBool())
        SetCurrentFolder(PathOf(item));
    else
        for (QTreeWidgetItem* each : selected)
            if (!each->data(0, kIsFolderRole).toBool()) FHost.OpenDocument(PathOf(each));
}

void TFileListForm::ExecuteSelected() {
    for (const std::string& path : SelectedPaths())
        if (!FHost.OpenWithDesktop(Q(path))) ShowErrorMessage(this, "「" + path + "」を開くプログラムが見つかりません。");
}

void TFileListForm::DoubleClicked(QTreeWidgetItem* Item) {
    if (!Item) return;
    const QString path = PathOf(Item);
    // The entry is rebuilt from the node's stored name and folder flag; the hidden flag does not
    // matter here.
    const TFileEntry entry{S(Item->data(0, kNameRole).toString()), Item->data(0, kIsFolderRole).toBool(), false};
    switch (DoubleClickAction(entry, FSettings.Preference.EditableExtensions)) {
    case TDoubleClick::ShowFolder:
        SetCurrentFolder(path);
        break;
    case TDoubleClick::InsertImageTag: {
        QString document;
        if (!FHost.ActiveDocument(document)) {
            Inform(this, "画像タグを挿入する文書が開かれていません。");
            return;
        }
        // The image tag is built from the picture's path, the active document's path and the
        // picture's size, and is inserted into the document.
        FHost.InsertText(Q(ImageTag(S(path), S(document), PictureSize(S(path)))));
        break;
    }
    case TDoubleClick::OpenDocument:
        FHost.OpenDocument(path);
        break;
    case TDoubleClick::Execute:
        if (!FHost.OpenWithDesktop(path)) ShowErrorMessage(this, "「" + S(path) + "」を開くプログラムが見つかりません。");
        break;
    }
}

void TFileListForm::CutOrCopy(bool Cut) {
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) return;
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QStringList names;
    for (const std::string& p : paths) {
        urls << QUrl::fromLocalFile(Q(p));
        names << Q(p);
    }
    // The paths are put on the clipboard as URLs, as plain text one per line, and in the GNOME and
    // KDE formats that carry the cut flag.
    data->setUrls(urls);
    data->setText(names.join(QLatin1Char('\n')));
    data->setData(QStringLiteral("x-special/gnome-copied-files"), QByteArray::fromStdString(GnomeCopiedFilesOf(paths, Cut)));
    data->setData(QStringLiteral("application/x-kde-cutselection"), Cut ? "1" : "0");
    QGuiApplication::clipboard()->setMimeData(data);
    // Nodes that were cut are shown so until the next cut or copy.
    FCutPaths.clear();
    if (Cut)
        for (const QString& n : names) FCutPaths.insert(n);
    // Every listed node is restyled. Cut nodes become italic and grey, and the others get the
    // normal colour unless they are hidden. Bold stays, since each node's own font is changed.
    for (QTreeWidgetItemIterator it(FFileTree); *it; ++it) {
        const bool cut = FCutPaths.contains(PathOf(*it));
        QFont font = (*it)->font(0);
        font.setItalic(cut);
        (*it)->setFont(0, font);
        (*it)->setForeground(0, cut || (*it)->data(0, kIsHiddenRole).toBool() ? palette().color(QPalette::Disabled, QPalette::Text)
                                                                               : palette().color(QPalette::Text));
    }
}

void TFileListForm::Paste() {
    // Nothing is pasted while a name is being edited in place.
    if (FFileTree->Editing()) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls()) return;
    // The cut flag comes from the GNOME or KDE data read alongside the URL list.
    const TClipboardFiles files =
        ReadClipboardFiles(data->data(QStringLiteral("text/uri-list")).toStdString(),
                           data->data(QStringLiteral("x-special/gnome-copied-files")).toStdString(),
                           data->data(QStringLiteral("application/x-kde-cutselection")).toStdString());
    if (files.Paths.empty()) return;
    const QString target = TargetFolder();
    // After a move, the cut marks are cleared and the whole tree is relisted, because the sources
    // may sit anywhere in it. After a copy, only the target folder is relisted.
    if (files.Cut) {
        WithUser(QStringLiteral("移動しています..."), [&](IFileOpsUser& U) { return orvane::MoveInto(files.Paths, S(target), U); });
        FCutPaths.clear();
        RefreshFolder();
    } else {
        WithUser(QStringLiteral("コピーしています..."), [&](IFileOpsUser& U) { return CopyInto(files.Paths, S(target), U); });
        RefreshFolder(target);
    }
}

void TFileListForm::MoveInto(const std::vector<std::string>& Paths, const QString& Folder) {
    GuardedEvent(this, [&] {
        // This is called queued from the drops; an empty selection does nothing.
        if (Paths.empty()) return;
        WithUser(QStringLiteral("移動しています..."), [&](IFileOpsUser& U) { return orvane::MoveInto(Paths, S(Folder), U); });
        RefreshFolder();
    });
}

void TFileListForm::DeleteSelected() {
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) return;
    WithUser(QStringLiteral("削除しています..."), [&](IFileOpsUser& U) { return DeleteToTrash(paths, U); });
    // The set lists each parent folder once, so a folder holding several deleted entries is
    // relisted once. The current folder gives a full relist.
    std::set<QString> parents;
    for (const std::string& p : paths) parents.insert(Parent(Q(p)));
    for (const QString& p : parents) RefreshFolder(p);
}

void TFileListForm::CloneSelected() {
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) return;
    WithUser(QStringLiteral("複製しています..."), [&](IFileOpsUser& U) { return Duplicate(paths, U); });
    std::set<QString> parents;
    for (const std::string& p : paths) parents.insert(Parent(Q(p)));
    for (const QString& p : parents) RefreshFolder(p);
}

void TFileListForm::RenameSelected() {
    // Only a current node that is also selected can be renamed.
    if (QTreeWidgetItem* item = FFileTree->currentItem(); item && item->isSelected()) {
        FEditingName = true;
        FFileTree->editItem(item);
    }
}

void TFileListForm::ItemRenamed(QTreeWidgetItem* Item) {
    // Changes made while relisting or loading are not renames.
    if (FRefreshing || FLoading) return;
    FEditingName = false;
    const QString old = Item->data(0, kNameRole).toString(), name = Item->text(0);
    // An edit that leaves the name unchanged does nothing.
    if (old == name) return;
    const QString folder = Item->parent() ? PathOf(Item->parent()) : CurrentFolder();
    std::string to, error;
    // On success, RenameEntry returns the new full path in to; on failure, the error text in
    // error.
    if (!RenameEntry(S(Join(folder, old)), S(name), to, error)) {
        // The node keeps its name.
        QSignalBlocker block(FFileTree);
        Item->setText(0, old);
        ShowErrorMessage(this, "「" + S(old) + "」の名前を変更できません: " + error);
        return;
    }
    QSignalBlocker block(FFileTree);
    // The stored name is updated only after the rename succeeds, so PathOf follows the new name.
    // The icon is looked up again because the extension may have changed.
    Item->setData(0, kNameRole, name);
    if (!Item->data(0, kIsFolderRole).toBool() && FSettings.Preference.IconStyle == 0)
        Item->setIcon(0, FileIconManager().IconOf(Q(to)));
    QFont font = Item->font(0);
    font.setBold(FSettings.Preference.BoldIndex && IsIndexPage(S(name)));
    Item->setFont(0, font);
}

void TFileListForm::StartEditing(const QString& Path) {
    // A path that is not listed does nothing. The node is made the only selection and its editor
    // is opened.
    QTreeWidgetItem* item = ItemOf(Path);
    if (!item) return;
    if (item->parent()) item->parent()->setExpanded(true);
    FFileTree->clearSelection();
    FFileTree->setCurrentItem(item);
    item->setSelected(true);
    FFileTree->scrollToItem(item);
    FEditingName = true;
    FFileTree->editItem(item);
}

void TFileListForm::MakeNewFolder() {
    const QString target = TargetFolder();
    // The new folder is created and named by NewFolder, which returns its path. The relisting adds
    // it as a node so that StartEditing finds it.
    const QString path = Q(NewFolder(S(target)));
    RefreshFolder(target);
    StartEditing(path);
}

void TFileListForm::MakeNewPage() {
    const QString target = TargetFolder();
    const QString path = Q(NewPage(S(target)));
    RefreshFolder(target);
    StartEditing(path);
}

QMenu* TFileListForm::PrepareMenu() {
    FMenu->clear();
    const QList<QTreeWidgetItem*> selected = FFileTree->selectedItems();
    const bool any = !selected.isEmpty();
    // An entry is left out entirely rather than disabled when Visible is false.
    auto add = [&](const char* Name, bool Visible = true) {
        if (Visible) FMenu->addAction(Action(Name));
    };
    add("actOpen", any);
    add("actExecute", any);
    if (any) FMenu->addSeparator();
    add("actCut", any);
    add("actCopy", any);
    add("actDelete", any);
    add("actClone", any);
    add("actRename", any);
    if (any) FMenu->addSeparator();
    add("actPaste");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Paste is enabled only when the clipboard holds URLs.
    Action("actPaste")->setEnabled(data && data->hasUrls());
    FMenu->addSeparator();
    add("actNewFolder");
    add("actNewPage");
    FMenu->addSeparator();
    add("actProperty");
    add("actFolder");
    FMenu->addSeparator();
    add("actSettings");
    FMenu->setDefaultAction(nullptr);
    // For a single node, the default (bold) entry is Open for a folder or an editable file and
    // Execute for anything else; with any other selection there is no default.
    if (selected.size() == 1) {
        const QTreeWidgetItem* item = selected.front();
        const bool open = item->data(0, kIsFolderRole).toBool() ||
                          IsEditableFile(S(item->data(0, kNameRole).toString()), FSettings.Preference.EditableExtensions);
        FMenu->setDefaultAction(Action(open ? "actOpen" : "actExecute"));
    }
    return FMenu;
}

// ---- favourites

void TFileListForm::AddCurrentToFavorites() {
    std::string error;
    if (!AddFavorite(FSettings.Favorites, S(CurrentFolder()), error)) {
        ShowErrorMessage(this, error);
        return;
    }
    RebuildFavoritesMenu();
}

void TFileListForm::RebuildFavoritesMenu() {
    FFavoritesMenu->clear();
    FFavoritesMenu->addAction(Action("actAddFavorite"));
    QMenu* remove = FFavoritesMenu->addMenu(QStringLiteral("お気に入りの削除(&D)"));
    FFavoritesMenu->addSeparator();
    const QFontMetrics metrics(FFavoritesMenu->font());
    for (const std::string& f : FSettings.Favorites) {
        const QString path = Q(f);
        // The path is shortened in the middle to 256 pixels, and "&" is doubled so it is not read
        // as a mnemonic.
        const QString caption = metrics.elidedText(path, Qt::ElideMiddle, 256).replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* show = FFavoritesMenu->addAction(caption);
        show->setToolTip(path);
        show->setStatusTip(path);
        connect(show, &QAction::triggered, this, [this, path] {
            GuardedEvent(this, [&] {
                // An existing folder opens. A missing one is offered for removal.
                if (QFileInfo(path).isDir()) return SetCurrentFolder(path);
                if (Ask(this, S(path) + "\r\rこのフォルダは存在しません。お気に入りから削除しますか？", TQuestion::YesNoDefaultNo) == TAnswer::Yes) {
                    RemoveFavorite(FSettings.Favorites, S(path));
                    // The rebuild is queued because clearing the menu deletes the actions it owns,
                    // including the one whose trigger is still running.
                    QMetaObject::invokeMethod(this, [this] { RebuildFavoritesMenu(); }, Qt::QueuedConnection);
                }
            });
        });
        QAction* drop = remove->addAction(caption);
        drop->setToolTip(path);
        drop->setStatusTip(QStringLiteral("お気に入りから %1 を削除します").arg(path));
        connect(drop, &QAction::triggered, this, [this, path] {
            GuardedEvent(this, [&] {
                if (Ask(this, S(path) + " をお気に入りから削除します。よろしいですか？", TQuestion::YesNoDefaultNo) == TAnswer::Yes) {
                    RemoveFavorite(FSettings.Favorites, S(path));
                    QMetaObject::invokeMethod(this, [this] { RebuildFavoritesMenu(); }, Qt::QueuedConnection);
                }
            });
        });
    }
    // The removal submenu is disabled when there are no favourites.
    remove->setEnabled(!FSettings.Favorites.empty());
}

void TFileListForm::ShowSettingsDialog() {
    // The draft starts from the current preference and is applied only when OK is pressed.
    TFileListSettingsDraft draft(FSettings.Preference);
    TFileListSettingsDialog dialog(draft, this);
    if (dialog.exec() != QDialog::Accepted) return;
    SetPreference(draft.Result());
}

// ---- events

bool TFileListForm::eventFilter(QObject* Watched, QEvent* Event) {
    // A double-click on the toolbar floats or docks the panel, after which the listing is read
    // again.
    if (Watched == FToolBar && Event->type() == QEvent::MouseButtonDblClick) {
        FHost.ToggleFloating(*this);
        RefreshFolder();
        return true;
    }
    // Accepting ShortcutOverride keeps the window's commands on the same keys from firing, and the
    // action runs only on the KeyPress that follows.
    if (Watched == FFileTree && (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // The combination includes the modifiers, so Ctrl+C is told apart from a plain C.
        const QKeySequence pressed(key->keyCombination());
        for (const char* name : {"actCut", "actCopy", "actPaste", "actDelete", "actRename"}) {
            if (Action(name)->shortcut() != pressed) continue;
            // The tree takes its keys before the main window's commands of the same keys.
            Event->accept();
            if (Event->type() == QEvent::KeyPress) Action(name)->trigger();
            return true;
        }
        // Enter on the tree acts like a double-click on the current node, except while a name is
        // being edited.
        if (Event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !FFileTree->Editing()) {
            GuardedEvent(this, [&] { DoubleClicked(FFileTree->currentItem()); });
            return true;
        }
    }
    return QDockWidget::eventFilter(Watched, Event);
}

void TFileListForm::showEvent(QShowEvent* Event) {
    // The base handler runs first, so the dock is shown before it relists.
    QDockWidget::showEvent(Event);
    // What changed on the disk while the panel was hidden shows.
    GuardedEvent(this, [&] { RefreshFolder(); });
}

}  // namespace orvane
