// The file-icon cache the file list and the document tabs share: one icon per extension, the
// desktop's icon of the first file seen with it.
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QVector>

namespace orvane {

class TFileIconManager {
public:
    // The position of FileName's lower-case extension (dot included) in the cache; an extension
    // not seen before is added with the desktop's icon of that very file. Names without an
    // extension share one entry.
    int IconIndexOf(const QString& FileName);
    QIcon Icon(int Index) const { return Index >= 0 && Index < FIcons.size() ? FIcons[Index] : QIcon(); }
    QIcon IconOf(const QString& FileName) { return Icon(IconIndexOf(FileName)); }
    QIcon FolderIcon();
    int Count() const noexcept { return int(FIcons.size()); }

private:
    QFileIconProvider FProvider;
    QHash<QString, int> FIndex;
    QVector<QIcon> FIcons;
    QIcon FFolder;
};

// The program's one cache (made when first asked for).
TFileIconManager& FileIconManager();

}  // namespace orvane
