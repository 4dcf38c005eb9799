// Japanese collation through QCollator: one sort key per line, then a stable sort of the keys.
#include "app/collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace orvane {

std::vector<std::size_t> JapaneseOrder(std::span<const std::u16string> Lines) {
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each key beside its index, so that a comparison does not first go through the index.
    struct TKeyed {
        QCollatorSortKey Key;
        std::size_t Index;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(Lines.size());
    for (std::size_t i = 0; i < Lines.size(); ++i)
        keyed.push_back({collator.sortKey(QString::fromRawData(reinterpret_cast<const QChar*>(Lines[i].data()),
                                                               qsizetype(Lines[i].size()))),
                         i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const TKeyed& a, const TKeyed& b) { return a.Key.compare(b.Key) < 0; });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const TKeyed& k : keyed) order.push_back(k.Index);
    return order;
}

}  // namespace orvane
