// The code explorer "コードエクスプローラ": an outline of scanned files (file > rule > match) built
// from the outline rules of each file's type; a double-click opens the file at the match.
#pragma once

#include "explorer/outlinerules.h"
#include "explorer/outlinemodel.h"
#include "explorer/outlinescan.h"

#include <QDockWidget>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QAction;
class QTreeView;

namespace orvane {

class TCodeExplorerRulesEdit;
class TEditor;

// What the panel needs of the main window.
class ICodeExplorerHost {
public:
    virtual ~ICodeExplorerHost() = default;
    // The active document's editor (null when none) and its file name (empty when untitled).
    virtual TEditor* ActiveEditor() = 0;
    virtual QString ActiveFileName() = 0;
    // Opens FileName or activates its tab; its editor, or null after the window told why not.
    virtual TEditor* OpenFile(const QString& FileName) = 0;
};

class TCodeExplorerForm : public QDockWidget {
    Q_OBJECT

public:
    // Config is the panel's rule configuration; RulesFile where the dialog's OK writes it (empty:
    // not written).
    TCodeExplorerForm(ICodeExplorerHost& Host, TCodeExplorerConfig& Config, std::string RulesFile,
                      QWidget* Parent = nullptr);
    ~TCodeExplorerForm() override;

    // Builds or rebuilds FileName's node from Text (the document's lines, CR LF between them).
    // The matching runs off the GUI thread; the tree changes when it is done. An untitled file
    // or one without rules leaves the outline as it is (false).
    bool Scan(const QString& FileName, std::string Text);
    // Scans the active document; without one the outline is cleared.
    void Update();
    void ClearAll();
    // Jumps to the selected match; false when the selection is no match or the file could not
    // be opened.
    bool Jump();
    // Puts the active document's caret back where it was at the last jump.
    void Back();
    // The rules dialog on a copy of the rules; OK takes the copy and writes the rules file.
    void ShowProperties();

    bool Scanning() const noexcept { return FWorker != nullptr; }
    // Tests: runs the event loop until the scan has been shown.
    void WaitForScan();
    QTreeView* Tree() const noexcept { return FTree; }
    TOutlineModel& Model() const noexcept { return *FModel; }
    QAction* BackAction() const noexcept { return FBack; }
    // Tests answer the rules dialog instead of showing it (returns whether it was confirmed).
    void SetRunDialog(std::function<bool(TCodeExplorerRulesEdit&)> Run) { FRunDialog = std::move(Run); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    struct TScanJob;
    void ShowOutline(const QString& FileName, TOutline Outline);
    void FinishScan();
    void CancelScan();

    ICodeExplorerHost& FHost;
    TCodeExplorerConfig& FConfig;
    std::string FRulesFile;
    QTreeView* FTree = nullptr;
    TOutlineModel* FModel = nullptr;
    QAction* FBusy = nullptr;  // "スキャン中…" while a scan runs
    QAction* FUpdate = nullptr;
    QAction* FBack = nullptr;
    QAction* FProperty = nullptr;
    int FBackOffset = 0;
    std::unique_ptr<TScanJob> FJob;
    unsigned FLastJobId = 0;
    std::unique_ptr<std::thread> FWorker;
    std::function<bool(TCodeExplorerRulesEdit&)> FRunDialog;
};

}  // namespace orvane
