// The code explorer's tree as an item model: file > rule > match, the newest file first. Texts
// are converted when a row is drawn, so an outline of 100,000 entries is shown at once.
#pragma once

#include "explorer/outlinescan.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>
#include <vector>

namespace orvane {

class TOutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The data of a match row: its index in its file's match list; -1 on rule and file rows.
    static constexpr int kMatchIndexRole = Qt::UserRole;

    using QAbstractItemModel::QAbstractItemModel;
    ~TOutlineModel() override;

    // Puts FileName's outline first (its earlier one goes); the file's row.
    QModelIndex SetOutline(const QString& FileName, const QIcon& Icon, TOutline Outline);
    void Clear();

    // What a match row jumps to: its file and its entry of the file's match list. False for any
    // other row.
    bool MatchOf(const QModelIndex& Index, QString& FileName, TMatchInfoList::TMatchInfo& Match) const;
    // The rule rows of the file at row File.
    int RuleCount(int File) const;

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Index) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
    struct TFile;
    struct TNode {
        bool IsFile = false;
    };
    struct TRule : TNode {
        TFile* File = nullptr;
        int Row = 0;    // in its file
        int First = 0;  // the match list index of its first match
        TOutlineRuleHits Hits;
    };
    struct TFile : TNode {
        QString Name;
        QIcon Icon;
        TMatchInfoList List;
        std::vector<std::unique_ptr<TRule>> Rules;
    };
    // The node an index's internal pointer names: null for a file row, its file for a rule row,
    // its rule for a match row.
    static TNode* Owner(const QModelIndex& Index) { return static_cast<TNode*>(Index.internalPointer()); }
    int FileRow(const TFile* File) const;

    std::vector<std::unique_ptr<TFile>> FFiles;
};

}  // namespace orvane
