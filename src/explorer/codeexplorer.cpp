// The code explorer panel: the tree, the scan off the GUI thread, the jump and the way back.
#include "explorer/codeexplorer.h"

#include "explorer/rulesdialog.h"
#include "explorer/rulesdialogmodel.h"

#include "files/unicode.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "widgets/editor.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The provider is static, so one instance serves every call. A name that no longer exists on disk
// gets the generic file icon, and the provider is never asked about a missing path.
QIcon FileIcon(const QString& FileName) {
    static QFileIconProvider provider;
    const QFileInfo info(FileName);
    return info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::File);
}

// The caret at byte Byte of logical line Line. A position at the end of a row that the line
// continues in is the start of the next row; the column is that of the bytes before it, so tabs
// and two-byte characters ahead of the match are counted as drawn.
void PutCaret(TEditor& Editor, int Line, int Byte) {
    TEditorScreenStrings& doc = Editor.Document();
    int row = 0;
    if (doc.GetCount() > 0) {
        // The line is clamped to the document, so a match on a line deleted since the scan lands
        // on the last line instead of out of range.
        Line = std::clamp(Line, 0, std::max(0, doc.LineCount() - 1));
        row = doc.LineCount() > 0 ? doc.LineToRow(Line) : 0;
        const int last = doc.LastRowOfLine(row);
        Byte = std::max(0, Byte);
        // Walks the display rows of the logical line. While another row remains and Byte reaches
        // the current row's length, that length is taken off and the next row is used. Example:
        // rows of 80 and 30 bytes with Byte 85 end on the second row at byte 5.
        for (int len; row < last && Byte >= (len = int(doc.Get(row).size()));) {
            Byte -= len;
            ++row;
        }
        // On the line's last row Byte is capped to the row's length. A match past the end of a
        // line shortened since the scan therefore puts the caret at the line's end.
        Byte = std::min(Byte, int(doc.Get(row).size()));
    } else {
        Byte = 0;
    }
    Editor.MoveCaretByOffset(row, Byte);
    const int visible = Editor.VisibleRowCount();
    const int d = Editor.Row() - Editor.TopRow();
    // Scrolls only when the caret is outside the middle three fifths of the view, then puts it a
    // third of the way down. Example: with 30 visible rows, an offset above 24 or below 6 sets the
    // top row to the caret row minus 10, floored at 0.
    if (d > visible * 4 / 5 || d < visible / 5) Editor.SetTopRow(std::max(0, Editor.Row() - visible / 3));
    Editor.setFocus();
}

}  // namespace

// The GUI thread owns the job through FJob, and the worker gets a raw pointer to it. The worker
// reads Text, Rules and Cancel and writes Result. It holds its own rule list, so later edits to
// the configuration do not reach a running scan.
struct TCodeExplorerForm::TScanJob {
    unsigned Id = 0;  // tells a finished job from the one that replaced it
    QString FileName;
    std::string Text;
    TFindRegExpList Rules;
    // Set on the GUI thread and handed to ScanOutline on the worker, hence atomic.
    std::atomic<bool> Cancel = false;
    TOutline Result;
};

TCodeExplorerForm::TCodeExplorerForm(ICodeExplorerHost& Host, TCodeExplorerConfig& Config, std::string RulesFile,
                                     QWidget* Parent)
    : QDockWidget(QStringLiteral("コードエクスプローラ"), Parent), FHost(Host), FConfig(Config),
      FRulesFile(std::move(RulesFile)) {
    setObjectName(QStringLiteral("CodeExplorerForm"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(body);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);
    FModel = new TOutlineModel(this);
    FTree = new QTreeView(body);
    FTree->setModel(FModel);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setItemsExpandable(true);
    FTree->setUniformRowHeights(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click is connected to Jump below, so it must not also fold or unfold the node.
    FTree->setExpandsOnDoubleClick(false);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setStyleSheet(QStringLiteral("QTreeView::branch { border-image: none; image: none; }"));
    layout->addWidget(FTree, 1);
    setWidget(body);
    // Focus given to the dock goes to the tree, where the keys of eventFilter are handled.
    setFocusProxy(FTree);

    QStyle* style = QApplication::style();
    FUpdate = bar->addAction(style->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("更新(&U)"), this,
                             [this] { GuardedEvent(this, [this] { Update(); }); });
    FUpdate->setToolTip(QStringLiteral("更新 (F5)"));
    FBack = bar->addAction(style->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る"), this,
                           [this] { GuardedEvent(this, [this] { Back(); }); });
    FBack->setToolTip(QStringLiteral("ジャンプする前の位置に戻る"));
    // Stays disabled until the first Jump records a position to return to.
    FBack->setEnabled(false);
    FProperty = bar->addAction(style->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("設定"), this,
                               [this] { GuardedEvent(this, [this] { ShowProperties(); }); });
    FProperty->setToolTip(QStringLiteral("コードエクスプローラの設定"));
    // The toolbar returns an action for the label; Scan shows it and CancelScan hides it.
    FBusy = bar->addWidget(new QLabel(QStringLiteral(" スキャン中…"), bar));
    FBusy->setVisible(false);

    FTree->installEventFilter(this);
    connect(FTree, &QTreeView::doubleClicked, this, [this] { GuardedEvent(this, [this] { Jump(); }); });
    // The menu is built for each request and runs modally at the clicked point. The F5 press on
    // the tree itself is handled in eventFilter.
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        QMenu menu(this);
        QAction* update = menu.addAction(QStringLiteral("更新(&U)"), this, [this] { GuardedEvent(this, [this] { Update(); }); });
        update->setShortcut(QKeySequence(Qt::Key_F5));
        update->setShortcutContext(Qt::WidgetShortcut);
        menu.addAction(QStringLiteral("クリア(&C)"), this, [this] { ClearAll(); });
        menu.exec(FTree->viewport()->mapToGlobal(At));
    });
}

// CancelScan joins the worker, so the thread never runs on after the form and its job are gone.
TCodeExplorerForm::~TCodeExplorerForm() { CancelScan(); }

bool TCodeExplorerForm::Scan(const QString& FileName, std::string Text) {
    // These early returns leave any running scan and the shown outline untouched.
    if (FileName.isEmpty()) return false;
    const TFindRegExpList* rules = FConfig.RulesOfFile(FileName.toStdString());
    if (!rules) return false;
    // The running scan is stopped and joined before FJob is replaced, so at most one worker
    // exists.
    CancelScan();
    FJob = std::make_unique<TScanJob>();
    FJob->FileName = FileName;
    FJob->Text = std::move(Text);
    FJob->Rules.Assign(*rules);
    FBusy->setVisible(true);
    // Each job gets a new Id. A completion posted by a job that was replaced finds a different Id
    // and does nothing. Example: job 3 posts, Scan starts job 4, and the call for 3 sees Id 4 and
    // is ignored.
    FJob->Id = ++FLastJobId;
    TScanJob* job = FJob.get();
    // The raw job pointer stays valid because FJob is reset only after the worker has been joined.
    FWorker = std::make_unique<std::thread>([this, job] {
        // For empty text Result stays an empty outline, but the completion is still posted, so the
        // busy label is cleared.
        if (!job->Text.empty()) job->Result = ScanOutline(job->Rules, SplitCrLfLines(job->Text), &job->Cancel);
        // The queued call runs FinishScan on the GUI thread, where the model and widgets may be
        // touched.
        QMetaObject::invokeMethod(
            this,
            [this, id = job->Id] {
                if (FJob && FJob->Id == id) GuardedEvent(this, [this] { FinishScan(); });
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TCodeExplorerForm::CancelScan() {
    // Cancel is set before the join, so ScanOutline can stop early instead of blocking the GUI
    // thread for the whole scan.
    if (FJob) FJob->Cancel = true;
    if (FWorker) {
        FWorker->join();
        FWorker.reset();
    }
    FJob.reset();
    if (FBusy) FBusy->setVisible(false);
}

void TCodeExplorerForm::FinishScan() {
    // The worker has already posted its completion, so this join only waits for the thread to
    // exit.
    if (FWorker) {
        FWorker->join();
        FWorker.reset();
    }
    // The job is taken out of FJob first, so the following CancelScan hides the busy label and
    // resets state without destroying the result.
    std::unique_ptr<TScanJob> job = std::move(FJob);
    CancelScan();
    if (!job || job->Cancel) return;
    // The error fields are copied before Result is moved into the model.
    const std::string errorRule = job->Result.ErrorRule, error = job->Result.Error;
    const int limited = job->Result.LimitOverLines;
    ShowOutline(job->FileName, std::move(job->Result));
    // An error message takes precedence; the notice about lines that took too long is shown only
    // when there is no error.
    if (!error.empty()) {
        ShowErrorMessage(this, SjisToUtf8(errorRule, nullptr, nullptr) + ": " + error);
    } else if (limited > 0) {
        Inform(this, std::to_string(limited) + " 行は正規表現の照合に時間がかかりすぎるため、一致しないものとして扱いました");
    }
}

// Processing events lets the queued FinishScan run, and FinishScan or CancelScan resets FWorker,
// which ends the loop. The 1 ms sleep keeps the loop from spinning.
void TCodeExplorerForm::WaitForScan() {
    while (FWorker) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (FWorker) QThread::msleep(1);
    }
}

void TCodeExplorerForm::ShowOutline(const QString& FileName, TOutline Outline) {
    // The file scanned last stands first, expanded and selected; its earlier outline goes.
    const QModelIndex file = FModel->SetOutline(FileName, FileIcon(FileName), std::move(Outline));
    FTree->expand(file);
    // Each rule row under the file is expanded too, so the matches are visible at once.
    for (int r = 0; r < FModel->rowCount(file); ++r) FTree->expand(FModel->index(r, 0, file));
    FTree->setCurrentIndex(file);
    FTree->scrollTo(file);
}

void TCodeExplorerForm::Update() {
    TEditor* editor = FHost.ActiveEditor();
    if (!editor) {
        ClearAll();
        return;
    }
    // For an untitled document Scan returns false and the outline stays as it was.
    Scan(FHost.ActiveFileName(), editor->Lines().GetTextStr());
}

void TCodeExplorerForm::ClearAll() {
    CancelScan();
    FModel->Clear();
}

bool TCodeExplorerForm::Jump() {
    QString fileName;
    TMatchInfoList::TMatchInfo info;
    // Only match rows give a file and a position; file and rule rows return false here.
    if (!FModel->MatchOf(FTree->currentIndex(), fileName, info)) return false;
    if (TEditor* active = FHost.ActiveEditor()) {
        // The offset is taken from the editor active before the jump, even when opening the target
        // then fails.
        FBackOffset = active->SelStart();
        FBack->setEnabled(true);
    }
    // A file that is gone has been told about; no other document's caret moves.
    TEditor* editor = FHost.OpenFile(fileName);
    if (!editor) return false;
    // PutCaret takes a byte counted from 0, so the match's Pos is passed less one.
    PutCaret(*editor, info.Line, info.Pos - 1);
    return true;
}

void TCodeExplorerForm::Back() {
    TEditor* editor = FHost.ActiveEditor();
    if (!editor) return;
    // The offset is applied to whichever editor is active now, which may not be the one the jump
    // started from. The Back action stays enabled afterwards.
    editor->SetSelStart(FBackOffset);
    const int visible = editor->VisibleRowCount();
    const int d = editor->Row() - editor->TopRow();
    // Same scrolling rule as PutCaret: scroll only outside the middle three fifths, then put the
    // caret a third of the way down.
    if (d > visible * 4 / 5 || d < visible / 5) editor->SetTopRow(std::max(0, editor->Row() - visible / 3));
    editor->setFocus();
}

void TCodeExplorerForm::ShowProperties() {
    TCodeExplorerRulesEdit edit(FConfig);
    // Tests set FRunDialog to answer instead of showing the dialog.
    const bool ok = FRunDialog ? FRunDialog(edit) : RunCodeExplorerRulesDialog(edit, this);
    if (!ok) return;
    // The configuration is replaced before saving, so a failed save still leaves the new rules in
    // use and only reports the error.
    FConfig.Assign(edit.Config());
    if (FRulesFile.empty()) return;
    try {
        FConfig.SaveToFile(FRulesFile);
    } catch (const std::exception& e) {
        ShowErrorMessage(this, std::string("設定を保存できませんでした。\n") + e.what());
    }
}

bool TCodeExplorerForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FTree && (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // The keypad modifier is masked out, so Enter on the number pad counts as a plain key.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const int k = key->key();
        const bool ours = plain && (k == Qt::Key_F5 || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace);
        if (ours) {
            // The tree's keys come before the window's shortcuts on the same keys.
            Event->accept();
            // ShortcutOverride is only accepted, and the action runs on KeyPress, so each key acts
            // once. Backspace hands focus back to the active editor.
            if (Event->type() == QEvent::KeyPress) {
                GuardedEvent(this, [this, k] {
                    if (k == Qt::Key_F5)
                        Update();
                    else if (k == Qt::Key_Backspace) {
                        if (TEditor* editor = FHost.ActiveEditor()) editor->setFocus();
                    } else
                        Jump();
                });
            }
            // Both event types are consumed, so the tree's own handling of these keys never runs.
            return true;
        }
    }
    return QDockWidget::eventFilter(Watched, Event);
}

void TCodeExplorerForm::focusInEvent(QFocusEvent* Event) {
    QDockWidget::focusInEvent(Event);
    // Focus reaching the dock itself is passed on to the tree.
    FTree->setFocus();
}

}  // namespace orvane
