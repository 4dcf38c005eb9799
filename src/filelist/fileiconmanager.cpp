// The file-icon cache: asking the desktop for an icon costs a look at the file's type, so it is
// asked once per extension.
#include "filelist/fileiconmanager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace orvane {

int TFileIconManager::IconIndexOf(const QString& FileName) {
    // The extension from the name alone: asked for every node of a listing, it must not look at the disk.
    const int slash = FileName.lastIndexOf(QLatin1Char('/'));
    const int dot = FileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot <= slash ? QString() : FileName.mid(dot).toLower();
    const auto it = FIndex.constFind(ext);
    if (it != FIndex.constEnd()) return *it;
    FIcons.push_back(FProvider.icon(QFileInfo(FileName)));
    const int index = int(FIcons.size()) - 1;
    FIndex.insert(ext, index);
    return index;
}

QIcon TFileIconManager::FolderIcon() {
    if (FFolder.isNull()) FFolder = FProvider.icon(QFileIconProvider::Folder);
    return FFolder;
}

namespace {

// Icons go with the application, before Qt's own globals.
class TIconHolder : public QObject {
public:
    using QObject::QObject;
    TFileIconManager Manager;
};

}  // namespace

TFileIconManager& FileIconManager() {
    static QPointer<TIconHolder> holder;
    if (!holder) holder = new TIconHolder(QCoreApplication::instance());
    return holder->Manager;
}

}  // namespace orvane
