// The dialog "コードエクスプローラの設定": two pages over the rules' working copy.
#pragma once

#include "explorer/rulesdialogmodel.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvane {

// The rule list: a rule dragged onto another is put before it, below the last at the end.
class TRuleListView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
signals:
    void RuleDropped(int From, int To);

protected:
    void dropEvent(QDropEvent* Event) override;
};

class TCodeExplorerRulesDialog : public QDialog {
    Q_OBJECT

public:
    TCodeExplorerRulesDialog(TCodeExplorerRulesEdit& Edit, QWidget* Parent = nullptr);

    // The name of a new group; tests answer it (empty: cancelled).
    void SetAskGroupName(std::function<QString()> Ask) { FAskGroupName = std::move(Ask); }
    // Controls by what they do, for tests.
    QListWidget* Groups() const noexcept { return FGroups; }
    TRuleListView* Rules() const noexcept { return FRules; }
    QTreeWidget* Exts() const noexcept { return FExts; }
    void AddGroup();
    void AddRule();

private:
    void BuildGroupsPage(QWidget* Page);
    void BuildExtsPage(QWidget* Page);
    // Shows the working copy: lists, boxes and which buttons may be used.
    void Refresh();
    void RefreshButtons();

    TCodeExplorerRulesEdit& FEdit;
    std::function<QString()> FAskGroupName;
    bool FRefreshing = false;
    QListWidget* FGroups = nullptr;
    TRuleListView* FRules = nullptr;
    QLineEdit *FName = nullptr, *FRegExp = nullptr, *FIndex = nullptr, *FExtText = nullptr;
    QCheckBox* FCase = nullptr;
    QPushButton *FDeleteGroup = nullptr, *FAddRule = nullptr, *FReplaceRule = nullptr, *FDeleteRule = nullptr,
                *FSample = nullptr, *FAddExt = nullptr, *FDeleteExt = nullptr;
    QTreeWidget* FExts = nullptr;
    QListWidget* FExtGroups = nullptr;
};

// Shows the dialog over Edit; true when it was confirmed with OK.
bool RunCodeExplorerRulesDialog(TCodeExplorerRulesEdit& Edit, QWidget* Parent);

}  // namespace orvane
