// The main window's documents: one tab per document, the tab bar and its menu, captions, the
// document list with its commands, the recent files, dropped files, files changed by other
// programs, and the recovery snapshots of unsaved text.
#include "app/mainwindow.h"

#include "app/application.h"
#include "app/docnames.h"
#include "app/recovery.h"
#include "app/tabsheet.h"
#include "filelist/fileiconmanager.h"
#include "modes/parser.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "styles/orvaneeditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace orvane {
namespace {

// Short conversion from std::string to QString, used for the messages, names and captions in this
// file.
QString Q(const std::string& S) { return QString::fromStdString(S); }

// Selects the URL or mail address under a double click, else the word (after the editor has
// taken the click as a press).
class TDoubleClickFilter : public QObject {
public:
    // The filter is parented to the editor, so it is deleted together with the editor.
    TDoubleClickFilter(TOrvaneEditor* Editor) : QObject(Editor), FEditor(Editor) {}

protected:
    // Always returns false, so the editor still handles the double click itself. The token or word
    // selection is deferred so that it replaces what the editor selected.
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::MouseButtonDblClick) return false;
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton) return false;
        const QPoint at = mouse->position().toPoint();
        // The zero-delay callback runs later. The QPointer makes it do nothing if the editor has
        // been destroyed by then.
        QPointer<TOrvaneEditor> editor(FEditor);
        QTimer::singleShot(0, FEditor, [editor, at] {
            if (!editor) return;
            GuardedEvent(editor, [&] {
                std::string token;
                TTokenKind kind = 0;
                // TokenAtPos fills in token and kind. Only the URL and mail kinds select the whole
                // token; anything else, or no token at all, selects the word.
                if (editor->TokenAtPos(at, token, kind) && (kind == tokUrl || kind == tokMail))
                    editor->SelectTokenAtPos(at);
                else
                    editor->SelectWordAtPos(at);
                editor->OfferPrimarySelection();
            });
        });
        return false;
    }

private:
    TOrvaneEditor* FEditor;
};

}  // namespace

// ---- the document area

void TForm1::CreateDocumentArea() {
    // The document area provides the tab bar, the stack of sheet widgets and the side toolbar that
    // are wired up below.
    FDocumentArea = new TDocumentArea(this);
    setCentralWidget(FDocumentArea);
    QTabBar* bar = FDocumentArea->TabBar();
    // Activates the tab even when it is already current. An index of -1, meaning a click outside
    // any tab, is ignored.
    connect(bar, &QTabBar::tabBarClicked, this, [this](int Index) {
        if (Index >= 0 && Index < int(FSheets.size())) GuardedEvent(this, [&] { ActivateDocument(FSheets[std::size_t(Index)].get()); });
    });
    // FChangingTabs is set while this window changes the current tab itself, so those changes do
    // not call ActivateDocument a second time.
    connect(bar, &QTabBar::currentChanged, this, [this](int Index) {
        if (FChangingTabs || Index < 0 || Index >= int(FSheets.size())) return;
        GuardedEvent(this, [&] { ActivateDocument(FSheets[std::size_t(Index)].get()); });
    });
    // A double click anywhere on the bar opens the tab properties; the index is not used.
    connect(bar, &QTabBar::tabBarDoubleClicked, this, [this](int) { GuardedEvent(this, [&] { TabOptionsCommand(); }); });
    connect(bar, &QTabBar::tabCloseRequested, this, [this](int Index) {
        if (Index >= 0 && Index < int(FSheets.size())) GuardedEvent(this, [&] { CloseDocument(FSheets[std::size_t(Index)].get()); });
    });
    // The bar has already moved the tab; TabMoved moves FSheets to match, so indexes into FSheets
    // keep matching tab indexes.
    connect(bar, &QTabBar::tabMoved, this, [this](int From, int To) { GuardedEvent(this, [&] { TabMoved(From, To); }); });
    // A middle click on a tab closes it (the window's filter sees every event of the program).
    connect(bar, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        // A right click on the empty part of the bar gives index -1. The menu is then shown with
        // no tab, and PrepareTabMenu disables the items that need one.
        GuardedEvent(this, [&] {
            const int index = FDocumentArea->TabBar()->tabAt(Pos);
            ShowTabMenu(index >= 0 ? FSheets[std::size_t(index)].get() : nullptr,
                        FDocumentArea->TabBar()->mapToGlobal(Pos));
        });
    });

    // The fixed items come first. NewDocument appends one entry per document after them, and
    // TabMoved reorders those entries.
    FTabMenu = new QMenu(this);
    FTabClose = FTabMenu->addAction(QStringLiteral("閉じる(&C)"), this, [this] {
        GuardedEvent(this, [&] {
            // FMenuTab is set by PrepareTabMenu and cleared by CloseDocument when that tab closes,
            // so a closed tab is never used here.
            if (TOrvaneTabSheet* tab = FMenuTab) CloseDocument(tab);
        });
    });
    FTabClose->setStatusTip(QStringLiteral("このタブを閉じます"));
    FTabCloseOther = FTabMenu->addAction(QStringLiteral("これ以外を閉じる(&W)"), this, [this] {
        GuardedEvent(this, [&] {
            if (TOrvaneTabSheet* tab = FMenuTab) CloseOthers(tab);
        });
    });
    // Shared actions are added only when a command with that name exists.
    if (QAction* all = Action("actCloseAll")) FTabMenu->addAction(all);
    FTabMenu->addSeparator();
    if (QAction* window = Action("actNewWindow")) FTabMenu->addAction(window);
    FTabMenu->addSeparator();
    FTabReadOnly = FTabMenu->addAction(QStringLiteral("書き込み禁止(&O)"), this, [this] {
        GuardedEvent(this, [&] { ToggleReadOnly(FMenuTab); });
    });
    FTabReadOnly->setCheckable(true);
    FTabMenu->addSeparator();
    FTabConfig = FTabMenu->addAction(QStringLiteral("プロパティ(&P)..."), this, [this] {
        GuardedEvent(this, [&] { TabOptionsCommand(); });
    });
    FTabMenu->addSeparator();

    // The side toolbar shows icons only: a command the icon theme has none for gets the style's.
    QToolBar* side = FDocumentArea->SideBar();
    // The "-" entry marks a separator; its pixmap is never used.
    const std::pair<const char*, QStyle::StandardPixmap> sideItems[] = {{"actPrev", QStyle::SP_ArrowLeft},
                                                                        {"actNext", QStyle::SP_ArrowRight},
                                                                        {"-", QStyle::SP_CustomBase},
                                                                        {"actClose", QStyle::SP_DialogCloseButton},
                                                                        {"actCloseAll", QStyle::SP_DialogDiscardButton}};
    for (const auto& [name, pixmap] : sideItems) {
        if (name[0] == '-') {
            side->addSeparator();
        } else if (QAction* a = Action(name)) {
            // The standard icon is used only when the action has no icon of its own.
            if (a->icon().isNull()) a->setIcon(style()->standardIcon(pixmap));
            side->addAction(a);
        }
    }

    // The recent files: the main menu's own item.
    for (QAction* item : menuBar()->actions()) {
        // The history submenu is found by its caption. If no item matches, FHistoryMenu stays null
        // and RebuildHistoryMenu does nothing.
        if (item->menu() && item->text() == QStringLiteral("最近開いたファイル(&R)")) {
            FHistoryMenu = item->menu();
            break;
        }
    }

    // Another program may have changed a file while the window was away.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        // The zero-delay timer makes the check run after the state-change signal has returned, not
        // inside it.
        if (State == Qt::ApplicationActive) QTimer::singleShot(0, this, [this] { CheckExternalChanges(); });
    });
}

// Example: with [A, B, C], moving From 0 To 2 erases A, giving [B, C], then inserts it at 2,
// giving [B, C, A]. Invalid or equal indexes leave FSheets unchanged.
void TForm1::TabMoved(int From, int To) {
    const int n = int(FSheets.size());
    if (From < 0 || From >= n || To < 0 || To >= n || From == To) return;
    std::unique_ptr<TOrvaneTabSheet> moved = std::move(FSheets[std::size_t(From)]);
    FSheets.erase(FSheets.begin() + From);
    FSheets.insert(FSheets.begin() + To, std::move(moved));
    // The tab menu lists the documents in the new order, numbered by it.
    for (std::size_t i = 0; i < FSheets.size(); ++i) {
        QAction* entry = FSheets[i]->MenuEntry;
        if (!entry) continue;
        const QString text = entry->text();
        FTabMenu->removeAction(entry);
        entry->setText(QStringLiteral("&%1 %2").arg(i).arg(text.mid(text.indexOf(QLatin1Char(' ')) + 1)));
        FTabMenu->addAction(entry);
    }
    // The session records the tab order, so it is written again.
    ScheduleSessionWrite();
}

// Called with mouse events on the tab bar. Returns true only when a middle click hit a tab, so the
// caller can treat the event as handled.
bool TForm1::TabBarClicked(QMouseEvent* Event) {
    if (Event->button() != Qt::MiddleButton) return false;
    const int index = FDocumentArea->TabBar()->tabAt(Event->position().toPoint());
    if (index < 0 || index >= int(FSheets.size())) return false;
    GuardedEvent(this, [&] { CloseDocument(FSheets[std::size_t(index)].get()); });
    return true;
}

// Can be called again after the shortcuts change. The actions are made only once, and later calls
// only enable or disable them.
void TForm1::BindTabKeys() {
    // Next and previous tab on the keys the desktop's programs use, while no command has them.
    const std::vector<TShortCut> bound = BindShortCuts(FShortCuts);
    // Shift+Tab comes as Backtab from some keyboards and as Shift with Tab from others.
    const struct {
        // The key text, compared with the shortcuts that commands already use.
        const char* ShortCut;
        // The sequences that trigger the action.
        QList<QKeySequence> Keys;
        // The direction passed to NextDocument: 1 is the next tab, -1 the previous one.
        int Step;
    } keys[] = {{"Ctrl+Tab", {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1},
                {"Shift+Ctrl+Tab",
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                 -1},
                {"Ctrl+PgDn", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1},
                {"Ctrl+PgUp", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, -1}};
    // Guards against creating the actions twice on a later call.
    if (FTabKeys.empty()) {
        for (const auto& k : keys) {
            auto* a = new QAction(this);
            a->setShortcuts(k.Keys);
            a->setShortcutContext(Qt::WindowShortcut);
            const int step = k.Step;
            connect(a, &QAction::triggered, this, [this, step] { GuardedEvent(this, [&] { NextDocument(step); }); });
            addAction(a);
            FTabKeys.push_back(a);
        }
    }
    // FTabKeys was filled in the same order as keys, so index i refers to the same entry in both.
    // A key that any command uses disables the tab action, so the command gets that key.
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const bool taken = std::find(bound.begin(), bound.end(), TextToShortCut(keys[i].ShortCut)) != bound.end();
        FTabKeys[i]->setEnabled(!taken);
    }
}

// The tab is recorded before the menu opens, so the menu's actions work on the tab that was
// clicked, not on the active one.
void TForm1::ShowTabMenu(TOrvaneTabSheet* Tab, const QPoint& GlobalPos) {
    PrepareTabMenu(Tab);
    FTabMenu->exec(GlobalPos);
}

void TForm1::PrepareTabMenu(TOrvaneTabSheet* Tab) {
    FMenuTab = Tab;
    const bool has = Tab != nullptr;
    FTabClose->setEnabled(has);
    FTabCloseOther->setEnabled(has);
    FTabReadOnly->setEnabled(has);
    // The check mark shows the editor's read-only state. It is unchecked when there is no tab or
    // no editor.
    FTabReadOnly->setChecked(has && Tab->Editor() && Tab->Editor()->ReadOnly());
}

void TForm1::ToggleReadOnly(TOrvaneTabSheet* Tab) {
    // The menu's tab, which is the one its check mark shows (not always the active one).
    if (!Tab || !Tab->Editor()) return;
    Tab->Editor()->SetReadOnly(!Tab->Editor()->ReadOnly());
    // Only the active tab is reflected in the window state, so other tabs need no refresh.
    if (Tab == FActive) RefreshWindowState();
}

// ---- the document list

TOrvaneTabSheet* TForm1::ActiveTab() const noexcept { return FActive; }

TOrvaneSheetForm* TForm1::ActiveSheet() const noexcept { return FActive ? FActive->Form() : nullptr; }

TOrvaneEditor* TForm1::ActiveEditor() const noexcept { return FActive ? FActive->Editor() : nullptr; }

// Empty for an untitled document, so a caller never takes the placeholder name for a file.
QString TForm1::ActiveFileName() const {
    const TOrvaneSheetForm* sheet = ActiveSheet();
    return sheet && !sheet->Untitled() ? sheet->FileName() : QString();
}

// Linear search. Returns -1 for null or for a tab that is no longer in FSheets; many methods here
// use it to check a pointer before using it.
int TForm1::IndexOf(const TOrvaneTabSheet* Tab) const noexcept {
    for (std::size_t i = 0; i < FSheets.size(); ++i)
        if (FSheets[i].get() == Tab) return int(i);
    return -1;
}

// Names are compared in canonical form, so different spellings of the same path find the same tab.
// Untitled documents are never matched.
TOrvaneTabSheet* TForm1::FindSheetByName(const QString& FileName) const {
    if (FileName.isEmpty()) return nullptr;
    const std::string wanted = CanonicalFileName(FileName.toStdString());
    for (const auto& tab : FSheets) {
        const TOrvaneSheetForm* form = tab->Form();
        if (form && !form->Untitled() && CanonicalFileName(form->FileName().toStdString()) == wanted)
            return tab.get();
    }
    return nullptr;
}

// The order matters: the editor is connected and the form added before the tab exists; the tab-bar
// index and the menu number are taken from FSheets.size() before the push, which makes them the
// new tab's index; the caption is set after the push.
TOrvaneTabSheet* TForm1::NewDocument(const QString& Name, bool Load, TDocumentEncoding Encoding) {
    auto* form = new TOrvaneSheetForm(FDocumentArea->Stack());
    // An empty name and the untitled name both give an untitled document.
    const bool untitled = Name.isEmpty() || Name == QString::fromUtf8(kUntitledName);
    form->SetFileName(untitled ? QString::fromUtf8(kUntitledName) : QFileInfo(Name).absoluteFilePath(), untitled);
    // Each tab gets a new number from the counter.
    auto owned = std::make_unique<TOrvaneTabSheet>(form, ++FLastDocumentId, this);
    TOrvaneTabSheet* tab = owned.get();
    if (Load) {
        const TLoadResult r = form->LoadFile(form->FileName(), Encoding);
        if (!r) {
            // The tab stays, empty; it no longer stands for the file, so saving it asks for a name.
            form->SetFileName(form->FileName(), true);
            // Kept for OpenFile, which clears it before the call and shows it afterwards.
            FLastLoadError = r.Error;
        } else {
            // The stamp taken at load time is what CheckExternalChanges compares the file with
            // later.
            tab->Stamp = StampOf(form->FileName().toStdString());
            if (!r.Warning.empty()) FLastLoadWarning = r.Warning;
        }
    }
    ConnectEditor(*tab);
    FDocumentArea->Stack()->addWidget(form);

    {
        // Adding the first tab makes it current, which would emit currentChanged. The blocker and
        // the flag keep that from activating the tab too early.
        const QSignalBlocker block(FDocumentArea->TabBar());
        FChangingTabs = true;
        FDocumentArea->TabBar()->addTab(QString());
        FChangingTabs = false;
    }
    FDocumentArea->TabBar()->setTabToolTip(int(FSheets.size()), form->FileName());

    // The tab menu's entry holds its tab: after Save As, and for two untitled ones, it still finds it.
    const QString entryName = QFileInfo(form->FileName()).fileName();
    // The number is the tab's index. EscapeMnemonic keeps an "&" in the file name from being read
    // as a mnemonic.
    tab->MenuEntry = FTabMenu->addAction(QStringLiteral("&%1 %2").arg(FSheets.size()).arg(Q(EscapeMnemonic(entryName.toStdString()))));
    tab->MenuEntry->setStatusTip(form->FileName());
    // The action can outlive the tab; the QPointer becomes null once the tab is deleted.
    QPointer<TOrvaneTabSheet> guard(tab);
    connect(tab->MenuEntry, &QAction::triggered, this, [this, guard] {
        if (guard) GuardedEvent(this, [&] { ActivateDocument(guard); });
    });

    FSheets.push_back(std::move(owned));
    // Must come after the push, because RefreshTabCaption does nothing for a tab that is not in
    // FSheets.
    RefreshTabCaption(tab, true);
    form->show();
    ActivateDocument(tab);
    ScheduleSessionWrite();
    return tab;
}

// The callbacks capture a QPointer to the tab, so any callback that arrives after the tab is
// deleted does nothing.
void TForm1::ConnectEditor(TOrvaneTabSheet& Tab) {
    TOrvaneEditor* editor = Tab.Editor();
    TOrvaneSheetForm* form = Tab.Form();
    ApplyStyleOf(*form);
    // The undo history is capped by both a step count and a byte count.
    editor->SetUndoListMax(kUndoStepLimit);
    editor->Document().UndoEngine().SetMaxBytes(kUndoMemoryLimit);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& Pos) {
        // Nothing is shown until FEditorMenu has been built.
        if (FEditorMenu) FEditorMenu->exec(editor->viewport()->mapToGlobal(Pos));
    });
    // The filter is owned by the editor, so it needs no separate cleanup.
    editor->viewport()->installEventFilter(new TDoubleClickFilter(editor));
    QPointer<TOrvaneTabSheet> guard(&Tab);
    editor->OnCaretMoved = [this, guard](TEditor&) {
        if (guard && guard == FActive) RefreshCaretPanel();
    };
    editor->OnChange = [this, guard](TEditor&) {
        if (!guard) return;
        if (guard == FActive) {
            RefreshModifiedPanel();
            RefreshCaretPanel();
        }
        // The "* " comes with the first change; the caption is rebuilt after a save.
        const int index = IndexOf(guard);
        // Checks the caption for the "* " prefix, so after the first change each keystroke costs
        // only this comparison, not a caption rebuild.
        if (guard->Form()->Modified() && index >= 0 && !FDocumentArea->TabBar()->tabText(index).startsWith(QStringLiteral("* ")))
            RefreshTabCaption(guard, false);
        // Only a timer restart here: the snapshot is taken once typing stops.
        if (FRecoveryWriter) guard->SnapshotTimer->start(FRecoveryDelayMs);
    };
    editor->OnSelectionChange = [this, guard](TEditor&, bool) {
        if (guard && guard == FActive) RefreshHintPanel();
    };
    // Runs when the sheet's state changes. It restyles, re-captions and, for the active tab only,
    // refreshes the window.
    form->OnStateChange = [this, guard](TOrvaneSheetForm& Sheet) {
        if (!guard) return;
        StyleIfRenamed(Sheet);  // saved under another name: the style of its new extension
        RefreshTabCaption(guard, true);
        if (guard == FActive) RefreshWindowState();
    };
    form->OnLoadProgress = [this, guard](TOrvaneSheetForm& Sheet) {
        // Whether the tab is active decides which parts of the progress are shown.
        if (guard) ShowLoadProgress(Sheet, guard == FActive);
    };
    connect(Tab.SnapshotTimer, &QTimer::timeout, this, [this, guard] {
        if (guard) WriteSnapshot(*guard);
    });
}

// Truncates to whole percent, so a progress of 0.427 shows "読み込み中… 42%".
QString TForm1::LoadProgressText(const TOrvaneSheetForm& Sheet) {
    return QStringLiteral("読み込み中… %1%").arg(int(Sheet.LoadProgress() * 100));
}

// While a sliced load runs, only the active tab shows progress. When it ends, an error is shown
// even for an inactive tab, but a warning only for the active one.
void TForm1::ShowLoadProgress(TOrvaneSheetForm& Sheet, bool Active) {
    if (Sheet.LoadingInSlices()) {
        if (!Active) return;
        SetHint(LoadProgressText(Sheet));
        RefreshModePanel();
        return;
    }
    // The sliced load ended.
    if (Active) RefreshWindowState();
    if (!Sheet.LoadError().empty())
        ShowErrorMessage(this, Sheet.LoadError());
    else if (const std::string warning = Sheet.LoadReport().Warning(); Active && !warning.empty())
        SetHint(Q(warning));
}

// The name is made absolute first, so existence, the duplicate search and the history all use the
// same path.
bool TForm1::OpenFile(const QString& FileName, TDocumentEncoding Encoding) {
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        ShowErrorMessage(this, "ファイル " + path.toStdString() + " は見つかりません");
        return false;
    }
    // An already-open file is activated, not opened a second time.
    if (TOrvaneTabSheet* open = FindSheetByName(path)) {
        ActivateDocument(open);
        // Asked for in another encoding than it has: read again in that one; else no reload.
        if (Encoding != deAuto && Encoding != open->Form()->Encoding()) ReopenWithEncoding(*open, Encoding);
        return true;
    }
    // Cleared here because NewDocument only sets these fields; it never clears them.
    FLastLoadError.clear();
    FLastLoadWarning.clear();
    TOrvaneTabSheet* tab = NewDocument(path, true, Encoding);
    if (!FLastLoadError.empty()) {
        // The tab stays, empty and untitled: saving it asks for a name, never writes over the file.
        ShowErrorMessage(this, FLastLoadError);
        if (tab) RefreshTabCaption(tab, true);
        return false;
    }
    if (!FLastLoadWarning.empty()) SetHint(Q(FLastLoadWarning));
    // A load that continues in slices shows its progress at once.
    if (tab && tab->Form()->LoadingInSlices()) ShowLoadProgress(*tab->Form(), tab == FActive);
    // Only a successful open goes into the history, in canonical form.
    FHistory.Add(CanonicalFileName(path.toStdString()));
    RebuildHistoryMenu();
    return true;
}

// After a successful OpenFile, the active editor belongs to the document that was opened or found.
TOrvaneEditor* TForm1::OpenOrActivate(const QString& FileName, TDocumentEncoding Encoding) {
    if (!OpenFile(FileName, Encoding)) return nullptr;
    return ActiveEditor();
}

// Returns how many requests opened or activated a document. A refused name shows its message and
// is not counted.
int TForm1::OpenRequests(const TCommandLine& CommandLine) {
    int opened = 0;
    for (const TOpenRequest& file : CommandLine.Files) {
        const QString path = Q(file.Path);
        const TOpenTarget target = ClassifyOpenName(file.Path);
        bool ok = false;
        switch (target.Kind) {
            case TOpenTarget::Open: ok = OpenFile(path, CommandLine.Encoding); break;
            case TOpenTarget::New: ok = OpenNewFile(path, CommandLine.Encoding); break;
            case TOpenTarget::Refused: ShowErrorMessage(this, target.Message); break;
        }
        if (!ok) continue;
        ++opened;
        // The command line's line numbers start at 1 and GotoLinePosition's at 0. The move applies
        // to the active document, which is the one just opened.
        if (file.Line > 0) GotoLinePosition(file.Line - 1, 0);
    }
    return opened;
}

// No file is read or created. The document only carries the name and is marked as new, and it
// always returns true.
bool TForm1::OpenNewFile(const QString& FileName, TDocumentEncoding Encoding) {
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (TOrvaneTabSheet* open = FindSheetByName(path)) {
        ActivateDocument(open);
        return true;
    }
    TOrvaneTabSheet* tab = NewDocument(path, false, deAuto);
    tab->Form()->SetNewFile(true);
    if (Encoding != deAuto) tab->Form()->SetEncoding(Encoding);
    return true;
}

// A tab that is no longer in FSheets is treated as null. With null, FActive is cleared and the bar
// and stack are left as they are.
void TForm1::ActivateDocument(TOrvaneTabSheet* Tab) {
    if (Tab && IndexOf(Tab) < 0) Tab = nullptr;
    FActive = Tab;
    if (Tab) {
        const int index = IndexOf(Tab);
        FChangingTabs = true;
        FDocumentArea->TabBar()->setCurrentIndex(index);
        FChangingTabs = false;
        FDocumentArea->Stack()->setCurrentWidget(Tab->Form());
    }
    // A caption relative to the active document's folder follows the activation.
    if (FSettings.Tab.TabPath == 1 && !FSettings.Tab.HidePath)
        for (const auto& t : FSheets) RefreshTabCaption(t.get(), false);
    // Runs in every case, null included, so the window's state follows the activation.
    RefreshWindowState();
}

// Returns false for an unknown tab, a cancelled question or a failed save; in those cases the tab
// stays open.
bool TForm1::CloseDocument(TOrvaneTabSheet* Tab) {
    const int index = IndexOf(Tab);
    if (index < 0) return false;
    TOrvaneSheetForm* form = Tab->Form();
    if (form->Modified()) {
        const std::string name = form->FileName().toStdString();
        switch (Ask(this, name + " の内容が変更されています。\r変更を保存しますか？", TQuestion::YesNoCancel)) {
        case TAnswer::Yes:
            if (!SaveDocument(*form, false, QString())) return false;
            break;
        case TAnswer::No: break;
        default: return false;
        }
    }
    // Dropped before the tab goes, so the closed text is no longer kept for recovery.
    DropSnapshot(*Tab);
    if (FMenuTab == Tab) FMenuTab = nullptr;
    {
        // Removing a tab changes the current index; the flag and the blocker keep that from
        // activating a tab in the middle of the removal.
        FChangingTabs = true;
        const QSignalBlocker block(FDocumentArea->TabBar());
        FDocumentArea->TabBar()->removeTab(index);
        FChangingTabs = false;
    }
    FDocumentArea->Stack()->removeWidget(form);
    form->hide();
    // The tab may be closed from one of its own events: its widgets go once they return.
    std::unique_ptr<TOrvaneTabSheet> gone = std::move(FSheets[std::size_t(index)]);
    FSheets.erase(FSheets.begin() + index);
    if (FActive == Tab) FActive = nullptr;
    gone.release()->deleteLater();
    // The tab now at the same position is activated, or the last one. For example, closing index 2
    // of 3 leaves 2 tabs, and min(2, 1) gives 1.
    TOrvaneTabSheet* next = FSheets.empty() ? nullptr : FSheets[std::min<std::size_t>(std::size_t(index), FSheets.size() - 1)].get();
    ActivateDocument(next);
    ScheduleSessionWrite();
    return true;
}

// A titled document's caption starts from its full path, an untitled one's from its name alone.
// WithIcon false skips the icon work.
void TForm1::RefreshTabCaption(TOrvaneTabSheet* Tab, bool WithIcon) {
    const int index = IndexOf(Tab);
    if (index < 0) return;
    const TOrvaneSheetForm* form = Tab->Form();
    const TOrvaneSheetForm* active = ActiveSheet();
    const std::string activeFolder =
        active && !active->Untitled() ? QFileInfo(active->FileName()).absolutePath().toStdString() : std::string();
    const std::string name = form->Untitled() ? QFileInfo(form->FileName()).fileName().toStdString() : form->FileName().toStdString();
    std::string caption = TabCaption(name, FSettings.Tab, form->Modified(), activeFolder, QDir::currentPath().toStdString());
    QTabBar* bar = FDocumentArea->TabBar();
    // "&" in a name is shown as itself, never as a mnemonic.
    const QString text = Q(EscapeMnemonic(caption));
    // The text is set only when it differs, to avoid needless updates to the bar.
    if (bar->tabText(index) != text) bar->setTabText(index, text);
    bar->setTabToolTip(index, form->FileName());
    if (WithIcon) {
        QIcon icon;
        if (form->FileReadOnly()) {
            icon = ReadOnlyIcon();  // shown whatever the options say: saving it asks for a name
        } else if (FSettings.Tab.ShowIcon && !form->Untitled() && QFileInfo(form->FileName()).isFile()) {
            icon = FileIconManager().IconOf(form->FileName());
        }
        bar->setTabIcon(index, icon);
    }
    // A file another program changed or deleted shows it.
    bar->setTabTextColor(index, Tab->ExternalChange == TFileChange::Unchanged ? QColor() : QColor(Qt::red));
}

// Undoes the doubling of "&" from the caption escaping, so "A&&B" gives "A&B".
QString TForm1::TabCaptionText(int Index) const {
    QString text = FDocumentArea->TabBar()->tabText(Index);
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// ---- commands

void TForm1::NextDocument(int Step) {
    // Wraps around in both directions. For example, index 0 with Step -1 and n 3 gives ((-1 % 3) +
    // 3) % 3 = 2, the last tab.
    if (!FActive || FSheets.empty()) return;
    const int n = int(FSheets.size());
    ActivateDocument(FSheets[std::size_t(((IndexOf(FActive) + Step) % n + n) % n)].get());
}

// After a successful save, the tab takes the file's new stamp, clears its external-change mark and
// drops its recovery snapshot, so none of these refers to text that is now saved.
bool TForm1::SaveTab(TOrvaneTabSheet& Tab, bool AskName, const QString& Title) {
    if (!SaveDocument(*Tab.Form(), AskName, Title)) return false;
    Tab.Stamp = StampOf(Tab.Form()->FileName().toStdString());
    Tab.ExternalChange = TFileChange::Unchanged;
    DropSnapshot(Tab);
    FHistory.Add(CanonicalFileName(Tab.Form()->FileName().toStdString()));
    RebuildHistoryMenu();
    RefreshTabCaption(&Tab, true);
    if (Tab.MenuEntry) Tab.MenuEntry->setStatusTip(Tab.Form()->FileName());
    RefreshWindowState();
    return true;
}

int TForm1::SaveAll() {
    // Only modified documents: an unchanged file is never rewritten. A save that is cancelled
    // or fails does not stop the others.
    int failed = 0;
    // QPointers let the loop skip a tab that was deleted while an earlier save was running.
    // Returns the number of saves that failed or were cancelled.
    std::vector<QPointer<TOrvaneTabSheet>> tabs;
    for (const auto& t : FSheets) tabs.emplace_back(t.get());
    for (const auto& t : tabs)
        if (t && t->Form()->Modified() && !SaveTab(*t, false, QString())) ++failed;
    return failed;
}

void TForm1::CloseOthers(TOrvaneTabSheet* Keep) {
    std::vector<QPointer<TOrvaneTabSheet>> tabs;
    for (const auto& t : FSheets) tabs.emplace_back(t.get());
    // Closes from the last tab backward. The Keep pointer is compared, not an index, so moving
    // indexes cannot close the kept tab.
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
        if (*it && *it != Keep) CloseDocument(*it);  // a cancelled close does not stop the others
}

bool TForm1::CloseAll() {
    // CloseDocument activates a neighbour each time, so the loop works through every tab. It stops
    // at the first refused close; true means no tabs are left.
    while (FActive)
        if (!CloseDocument(FActive)) return false;
    return FSheets.empty();
}

void TForm1::CloneDocument() {
    TOrvaneTabSheet* source = FActive;
    if (!source) return;
    const QString name = Q(CloneFileName(source->Form()->FileName().toStdString()));
    // Created untitled first; the proposed name is set after the content is copied.
    TOrvaneTabSheet* clone = NewDocument(QString(), false, deAuto);
    clone->Form()->CopyFrom(*source->Form());
    // A clone has no file: saving asks for a name, proposing this one.
    clone->Form()->SetFileName(name, true);
    // The entry was made with the untitled name, so its text is rebuilt with the clone's name and
    // index.
    if (clone->MenuEntry)
        clone->MenuEntry->setText(QStringLiteral("&%1 %2").arg(IndexOf(clone)).arg(Q(EscapeMnemonic(QFileInfo(name).fileName().toStdString()))));
    RefreshTabCaption(clone, true);
    RefreshWindowState();
}

void TForm1::DeleteAndExit() {
    TOrvaneTabSheet* tab = FActive;
    if (!tab) return;
    const QString name = tab->Form()->FileName();
    // Only a titled document whose file still exists can be moved to the trash.
    if (tab->Form()->Untitled() || !QFileInfo::exists(name)) {
        ShowErrorMessage(this, "ファイル " + name.toStdString() + " は見つかりません");
        return;
    }
    if (Ask(this, name.toStdString() + " をごみ箱に移動してから閉じるます。\rよろしいですか？", TQuestion::OkCancel) !=
        TAnswer::Ok)
        return;
    std::string error;
    const TBackupOptions trash = BackupOptions(name);
    // An empty MoveToTrash function counts as a failure, just like a failed move.
    if (!trash.MoveToTrash || !trash.MoveToTrash(name.toStdString(), error)) {
        ShowErrorMessage(this, "ファイル " + name.toStdString() + " をごみ箱に移動できませんでした。\n" + error);
        return;
    }
    tab->Stamp = StampOf(name.toStdString());  // gone on purpose: nothing to report
    // CloseDocument still asks to save if the text was modified.
    CloseDocument(tab);
}

void TForm1::SaveAndExit() {
    // The document is closed only when the save succeeded; a cancelled or failed save leaves it
    // open.
    if (FActive && SaveTab(*FActive, false, QStringLiteral("保存して閉じる"))) CloseDocument(FActive);
}

void TForm1::CloseCommand() {
    // Holding Alt turns the command into closing all the other documents.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
        CloseOthers(FActive);
    else if (FActive)
        CloseDocument(FActive);
}

// ---- recent files

void TForm1::RebuildHistoryMenu() {
    // Null when the recent-files submenu was not found.
    if (!FHistoryMenu) return;
    FHistoryMenu->clear();
    // Captions are limited by HistoryNum. Caption i is paired with FHistory.Items()[i].
    const std::vector<std::string> captions = HistoryMenuCaptions(FHistory, FSettings.Config.HistoryNum);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const QString name = Q(FHistory.Items()[i]);
        QAction* a = FHistoryMenu->addAction(Q(captions[i]));
        a->setStatusTip(name);
        connect(a, &QAction::triggered, this, [this, name] {
            GuardedEvent(this, [&] {
                // The chosen name is added to the history again before the file is opened.
                FHistory.Add(name.toStdString());
                RebuildHistoryMenu();
                OpenFile(name, deAuto);
            });
        });
    }
    FHistoryMenu->setEnabled(!captions.empty());
    if (QAction* item = FHistoryMenu->menuAction()) item->setEnabled(!captions.empty());
    ScheduleSessionWrite();  // the list changed, or its length did
}


// ---- files changed by other programs

void TForm1::CheckExternalChanges() {
    // FCheckingFiles stops a second check from starting while this one's questions are open; no
    // check runs while any modal dialog is open.
    if (FCheckingFiles || QApplication::activeModalWidget()) return;
    FCheckingFiles = true;
    // QPointers, because a tab can be deleted while a question is showing.
    std::vector<QPointer<TOrvaneTabSheet>> tabs;
    for (const auto& t : FSheets) tabs.emplace_back(t.get());
    for (const auto& tab : tabs) {
        if (!tab || tab->Form()->Untitled()) continue;
        const std::string name = tab->Form()->FileName().toStdString();
        const TFileChange change = CheckFileChange(name, tab->Stamp);
        if (change == TFileChange::Unchanged) continue;
        tab->ExternalChange = change;
        // Asked once per change: the stamp now is what the user has seen.
        tab->Stamp = StampOf(name);
        RefreshTabCaption(tab, true);
        if (change == TFileChange::Deleted) {
            // The text is all that is left of the file: closing must not lose it silently.
            tab->Form()->SetModified(true);
            RefreshTabCaption(tab, false);
            Inform(this, name + " はほかのプログラムによって削除されました。\r編集中のテキストは保存するまで残ります。");
            continue;
        }
        // Modified text would be lost on reload, so its question has Cancel as the default answer.
        const bool modified = tab->Form()->Modified();
        const std::string question =
            modified ? name + " はほかのプログラムによって変更されました。\r編集中の内容を捨てて、読み込み直しますか？"
                     : name + " はほかのプログラムによって変更されました。\r読み込み直しますか？";
        if (Ask(this, question, modified ? TQuestion::OkCancelDefaultCancel : TQuestion::OkCancel) != TAnswer::Ok)
            continue;  // the text in the editor stays; the tab keeps saying the file changed
        // Checked again because the tab may have been deleted while the question was open.
        if (!tab) continue;
        ReloadDocument(*tab, tab->Form()->Encoding());
    }
    FCheckingFiles = false;
}

// Keeps the caret's row within the reloaded text. For example, row 120 in a text that now has 80
// rows goes to row 79; the column is passed on as it was.
bool TForm1::ReloadDocument(TOrvaneTabSheet& Tab, TDocumentEncoding Encoding) {
    TOrvaneSheetForm* form = Tab.Form();
    TOrvaneEditor* editor = Tab.Editor();
    const int row = editor->Row(), col = editor->Col();
    const TLoadResult r = form->LoadFile(form->FileName(), Encoding);
    if (!r) {
        ShowErrorMessage(this, r.Error);
        return false;
    }
    // The loaded text matches the file, so the stamp, the change mark and the recovery snapshot
    // are all reset.
    Tab.Stamp = StampOf(form->FileName().toStdString());
    Tab.ExternalChange = TFileChange::Unchanged;
    DropSnapshot(Tab);
    editor->SetRowCol(std::min(row, std::max(0, editor->RowCount() - 1)), col);
    RefreshTabCaption(&Tab, true);
    if (&Tab == FActive) RefreshWindowState();
    if (form->LoadingInSlices())
        ShowLoadProgress(*form, &Tab == FActive);
    else if (!r.Warning.empty() && &Tab == FActive)
        SetHint(Q(r.Warning));
    return true;
}

bool TForm1::ReopenWithEncoding(TOrvaneTabSheet& Tab, TDocumentEncoding Encoding) {
    TOrvaneSheetForm* form = Tab.Form();
    // These documents have no file content that can be read again.
    if (form->Untitled() || form->NewFile() || form->LoadingInSlices()) return false;  // nothing to read again
    // The question is asked only when there are edits that the reload would throw away.
    if (form->Modified() &&
        Ask(this,
            form->FileName().toStdString() + " の内容が変更されています。\r変更を捨てて、文字コード「" +
                std::string(EncodingName(Encoding).Caption) + "」で読み込み直しますか？",
            TQuestion::OkCancelDefaultCancel) != TAnswer::Ok)
        return false;
    return ReloadDocument(Tab, Encoding);
}

// ---- crash recovery

void TForm1::StartRecovery(const std::string& Folder) {
    // An empty folder leaves FRecoveryWriter null, which keeps the snapshot timers from ever
    // starting.
    if (Folder.empty()) return;
    try {
        FRecoveryRun = std::make_unique<TRecoveryRun>(Folder);
        FRecoveryWriter = std::make_unique<TRecoveryWriter>(*FRecoveryRun);
    } catch (const std::exception& e) {
        // After a failure no recovery runs, and editing goes on without snapshots.
        FRecoveryRun.reset();
        ShowErrorMessage(this, std::string("編集中のテキストの控えを保存できません。\n") + e.what());
    }
}

void TForm1::WriteSnapshot(TOrvaneTabSheet& Tab) {
    if (!FRecoveryWriter) return;
    TOrvaneSheetForm* form = Tab.Form();
    // An unmodified document needs no snapshot, so any older one is removed instead.
    if (!form->Modified()) {
        DropSnapshot(Tab);
        return;
    }
    auto s = std::make_shared<TRecoverySnapshot>();
    s->FileName = form->FileName().toStdString();
    s->Untitled = form->Untitled();
    s->Format = form->Format();
    if (const TCharMap* map = Tab.Editor()->CharMap()) s->Kept = KeptCharacters(*map);
    s->Text = Tab.Editor()->Document().GetText();
    // Keyed by the tab's id, which DropSnapshot passes to Remove.
    FRecoveryWriter->Write(Tab.Id(), std::move(s));
    // Lets DropSnapshot ask for removal only when something was written.
    Tab.SnapshotWritten = true;
    if (const std::string error = FRecoveryWriter->TakeError(); !error.empty() && !FRecoveryErrorShown) {
        FRecoveryErrorShown = true;  // once a run: the editing goes on without
        ShowErrorMessage(this, "編集中のテキストの控えを保存できませんでした。\n" + error);
    }
}

void TForm1::DropSnapshot(TOrvaneTabSheet& Tab) {
    // Stops a pending write, so no snapshot is written after it has been dropped.
    Tab.SnapshotTimer->stop();
    if (FRecoveryWriter && Tab.SnapshotWritten) FRecoveryWriter->Remove(Tab.Id());
    Tab.SnapshotWritten = false;
}

// Pending snapshots are written at once, then the writer is flushed.
void TForm1::WriteSnapshotsNow() {
    for (const auto& t : FSheets)
        if (t->SnapshotTimer->isActive()) {
            t->SnapshotTimer->stop();
            WriteSnapshot(*t);
        }
    if (FRecoveryWriter) FRecoveryWriter->Flush();
}

void TForm1::EndRecovery() {
    // The run is marked as ended normally only after the writer has been reset.
    FRecoveryWriter.reset();  // finishes what is queued
    if (FRecoveryRun) FRecoveryRun->EndNormally();
    FRecoveryRun.reset();
}

void TForm1::OfferRecovery() {
    if (!FRecoveryRun) return;
    // This run's folder sits in a parent folder, which is where the abandoned runs are looked for.
    const std::string folder = std::filesystem::path(FRecoveryRun->Folder()).parent_path().string();
    std::vector<TAbandonedRun> runs;
    try {
        runs = TRecoveryRun::FindAbandoned(folder);
    } catch (const std::exception&) {
        // If the search fails, nothing is offered or discarded.
        return;
    }
    std::size_t count = 0;
    // Sums over all runs; for example, runs with 2 and 1 snapshots give 3.
    for (const TAbandonedRun& run : runs) count += run.Snapshots.size();
    if (runs.empty()) return;
    if (count == 0) {
        // Runs with no snapshots are discarded without asking.
        for (const TAbandonedRun& run : runs) TRecoveryRun::Discard(run.Folder);
        return;
    }
    const TAnswer answer = Ask(this,
                               "前回、保存されないまま終了したテキストが " + std::to_string(count) +
                                   " 件あります。\r復元しますか？\r(いいえ: 捨てる、キャンセル: 次の起動まで残す)",
                               TQuestion::YesNoCancel);
    // Cancel keeps every abandoned run for the next start.
    if (answer == TAnswer::Cancel) return;
    for (const TAbandonedRun& run : runs) {
        if (answer == TAnswer::Yes)
            for (const TRecoverySnapshot& s : run.Snapshots) RestoreSnapshot(s);
        // What was restored is in this run's snapshots before the old ones go.
        WriteSnapshotsNow();
        TRecoveryRun::Discard(run.Folder);
    }
}

void TForm1::RestoreSnapshot(const TRecoverySnapshot& S) {
    const QString name = Q(S.FileName);
    // An open, unmodified tab for the same file is reused. Otherwise a new document is made.
    TOrvaneTabSheet* tab = S.Untitled ? nullptr : FindSheetByName(name);
    if (tab && tab->Form()->Modified()) tab = nullptr;  // never over text typed in this run
    if (!tab) tab = NewDocument(S.Untitled ? QString() : name, false, deAuto);
    TOrvaneSheetForm* form = tab->Form();
    // An untitled snapshot keeps its stored name, or gets the untitled name if none was stored. A
    // titled one gets its absolute path.
    form->SetFileName(S.Untitled ? (name.isEmpty() ? QString::fromUtf8(kUntitledName) : name) : QFileInfo(name).absoluteFilePath(),
                      S.Untitled);
    form->SetFormat(S.Format);
    // The map is reset before the kept characters are restored, so nothing from earlier text
    // remains.
    if (TCharMap* map = tab->Editor()->CharMap()) {
        *map = TCharMap();
        RestoreKeptCharacters(S.Kept, *map);
        // A text from an EUC-JP or JIS file means the JIS table's 〜 and its companions.
        map->SetJisTable(S.Format.Encoding == deEuc || S.Format.Encoding == deJis);
    }
    tab->Editor()->Document().SetText(S.Text);
    // The undo history is cleared, so the restore cannot be undone back to an empty text.
    tab->Editor()->Document().UndoEngine().Clear();
    // Marked modified, so closing asks to save the restored text.
    form->SetModified(true);
    // The file on disk stays as it is until the user saves.
    tab->Stamp = S.Untitled ? TFileStamp{} : StampOf(S.FileName);
    RefreshTabCaption(tab, true);
    // The restored text is written into this run's snapshots straight away, without waiting for
    // the timer.
    if (FRecoveryWriter) {
        tab->SnapshotTimer->stop();
        WriteSnapshot(*tab);
    }
    ActivateDocument(tab);
}

}  // namespace orvane
