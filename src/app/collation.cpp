// Japanese collation through QCollator: one sort key per line, then a stable sort of the keys.
#include "app/collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

namespace orvane {

std::vector<std::size_t> JapaneseOrder(std::span<const std::u16string> Lines) {
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(Lines.size());
    for (const std::u16string& line : Lines)
        keys.push_back(collator.sortKey(
            QString::fromRawData(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()))));
    std::vector<std::size_t> order(Lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}

}  // namespace orvane
