// The code explorer's item model.
#include "explorer/outlinemodel.h"

#include "files/unicode.h"

namespace orvane {

TOutlineModel::~TOutlineModel() = default;

// Linear search by pointer; -1 when the file is no longer in the list. parent() uses it to find a
// file's top-level row.
int TOutlineModel::FileRow(const TFile* File) const {
    for (std::size_t i = 0; i < FFiles.size(); ++i)
        if (FFiles[i].get() == File) return int(i);
    return -1;
}

QModelIndex TOutlineModel::SetOutline(const QString& FileName, const QIcon& Icon, TOutline Outline) {
    // At most one earlier entry of the same name is removed. The remove signals make views drop
    // indexes into the node before it is freed.
    for (std::size_t i = 0; i < FFiles.size(); ++i) {
        if (FFiles[i]->Name != FileName) continue;
        beginRemoveRows({}, int(i), int(i));
        FFiles.erase(FFiles.begin() + std::ptrdiff_t(i));
        endRemoveRows();
        break;
    }
    auto file = std::make_unique<TFile>();
    file->IsFile = true;
    file->Name = FileName;
    file->Icon = Icon;
    // Each rule's matches are appended to the file's one flat List, and First records where that
    // rule's block starts. Example: rules with 3 and 2 hits get First 0 and 3, so row 1 of the
    // second rule is List entry 4.
    for (TOutlineRuleHits& hits : Outline.Rules) {
        auto rule = std::make_unique<TRule>();
        // The back pointer lets parent() and MatchOf reach a rule's file.
        rule->File = file.get();
        rule->Row = int(file->Rules.size());
        rule->First = file->List.Count();
        for (const TOutlineHit& hit : hits.Hits) file->List.Add(hit.Line, hit.Pos);
        rule->Hits = std::move(hits);
        file->Rules.push_back(std::move(rule));
    }
    // Inserted at row 0, so the newest file is always first.
    beginInsertRows({}, 0, 0);
    FFiles.insert(FFiles.begin(), std::move(file));
    endInsertRows();
    return index(0, 0);
}

void TOutlineModel::Clear() {
    beginResetModel();
    FFiles.clear();
    endResetModel();
}

bool TOutlineModel::MatchOf(const QModelIndex& Index, QString& FileName, TMatchInfoList::TMatchInfo& Match) const {
    if (!Index.isValid() || Index.model() != this) return false;
    const TNode* owner = Owner(Index);
    if (!owner || owner->IsFile) return false;
    // A match row is the only kind whose owner is a rule, so the cast holds here.
    const auto* rule = static_cast<const TRule*>(owner);
    const int d = rule->First + Index.row();
    if (Index.row() < 0 || d >= rule->File->List.Count()) return false;
    FileName = rule->File->Name;
    Match = rule->File->List.Get(d);
    return true;
}

int TOutlineModel::RuleCount(int File) const {
    return File >= 0 && File < int(FFiles.size()) ? int(FFiles[std::size_t(File)]->Rules.size()) : 0;
}

QModelIndex TOutlineModel::index(int Row, int Column, const QModelIndex& Parent) const {
    // The row is checked against rowCount first, so the vector lookups below stay in range.
    if (Column != 0 || Row < 0 || Row >= rowCount(Parent)) return {};
    // The internal pointer names the parent: null for file rows, the file for rule rows, the rule
    // for match rows.
    if (!Parent.isValid()) return createIndex(Row, 0, nullptr);
    const TNode* owner = Owner(Parent);
    if (!owner) return createIndex(Row, 0, static_cast<TNode*>(FFiles[std::size_t(Parent.row())].get()));
    if (owner->IsFile) {
        const auto* file = static_cast<const TFile*>(owner);
        return createIndex(Row, 0, static_cast<TNode*>(file->Rules[std::size_t(Parent.row())].get()));
    }
    // Match rows have no children.
    return {};
}

QModelIndex TOutlineModel::parent(const QModelIndex& Index) const {
    const TNode* owner = Index.isValid() ? Owner(Index) : nullptr;
    if (!owner) return {};
    // A rule row's parent is a top-level file row, whose internal pointer is null.
    if (owner->IsFile) return createIndex(FileRow(static_cast<const TFile*>(owner)), 0, nullptr);
    const auto* rule = static_cast<const TRule*>(owner);
    // A match row's parent is its rule, found by the rule's stored Row under its file.
    return createIndex(rule->Row, 0, static_cast<TNode*>(rule->File));
}

int TOutlineModel::rowCount(const QModelIndex& Parent) const {
    if (!Parent.isValid()) return int(FFiles.size());
    if (Parent.column() != 0) return 0;
    const TNode* owner = Owner(Parent);
    // For a file parent, Parent.row() picks the file; for a rule parent it picks the rule within
    // its file.
    if (!owner) return int(FFiles[std::size_t(Parent.row())]->Rules.size());
    if (owner->IsFile) return int(static_cast<const TFile*>(owner)->Rules[std::size_t(Parent.row())]->Hits.Hits.size());
    return 0;
}

// Names and match texts are converted with SjisToUtf8 only when a row is asked for, and nothing
// converted is kept.
QVariant TOutlineModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    const TNode* owner = Owner(Index);
    if (!owner) {
        const TFile& file = *FFiles[std::size_t(Index.row())];
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: return file.Name;
        case Qt::DecorationRole: return file.Icon;
        case kMatchIndexRole: return -1;
        default: return {};
        }
    }
    if (owner->IsFile) {
        const TRule& rule = *static_cast<const TFile*>(owner)->Rules[std::size_t(Index.row())];
        if (Role == Qt::DisplayRole) return QString::fromStdString(SjisToUtf8(rule.Hits.RuleName, nullptr, nullptr));
        if (Role == kMatchIndexRole) return -1;
        return {};
    }
    const auto* rule = static_cast<const TRule*>(owner);
    if (Role == Qt::DisplayRole)
        return QString::fromStdString(SjisToUtf8(rule->Hits.Hits[std::size_t(Index.row())].Text, nullptr, nullptr));
    // The match's index in the file's flat List, the same entry MatchOf returns.
    if (Role == kMatchIndexRole) return rule->First + Index.row();
    return {};
}

}  // namespace orvane
