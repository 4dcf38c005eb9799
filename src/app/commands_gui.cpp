// The main window's commands: one QAction per command of the table, the handlers of the commands
// built so far, the main menu, toolbar and editor menu, and the enabling rules applied to them.
#include "app/mainwindow.h"

#include "app/paths.h"
#include "app/tabsheet.h"
#include "platform/desktop.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"
#include "styles/orvaneeditor.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <functional>

#ifndef ORVANE_VERSION
// Fallback for builds that define no version; ShowAbout puts this string into the first paragraph
// of its message box.
#define ORVANE_VERSION "0.0.0"
#endif

namespace orvane {

namespace {

// Opened by actHomepage; when OpenUrl fails, the error message shows this address to the user.
constexpr const char* kHomepage = "https://orvane.example.org/";
// Handed to OpenUrl by actMail; a failure only shows an error message.
constexpr const char* kMail = "mailto:orvane@example.org";

// The Qt key of a virtual key; 0 when Qt has none.
int QtKeyOf(std::uint8_t Vk) {
    if ((Vk >= '0' && Vk <= '9') || (Vk >= 'A' && Vk <= 'Z')) return Vk;  // Qt uses the same codes
    // The 24 codes from 0x70 to 0x87 map in order onto Qt's consecutive function keys, so 0x70
    // gives Key_F1 and 0x87 gives Key_F1 + 23, which is Key_F24.
    if (Vk >= 0x70 && Vk <= 0x87) return Qt::Key_F1 + (Vk - 0x70);
    switch (Vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    // The punctuation keys by the character they carry on the Japanese layout.
    case 0xBA: return Qt::Key_Colon;
    case 0xBB: return Qt::Key_Semicolon;
    case 0xBC: return Qt::Key_Comma;
    case 0xBD: return Qt::Key_Minus;
    case 0xBE: return Qt::Key_Period;
    case 0xBF: return Qt::Key_Slash;
    case 0xC0: return Qt::Key_At;
    case 0xDB: return Qt::Key_BracketLeft;
    case 0xDC: return Qt::Key_Backslash;
    case 0xDD: return Qt::Key_BracketRight;
    case 0xDE: return Qt::Key_AsciiCircum;
    // Any other code yields 0, and ToKeySequence then returns an empty sequence, so such a
    // shortcut is simply not bound.
    default: return 0;
    }
}

// Turns a stored shortcut into a single key combination: the key part goes through QtKeyOf, and
// each set flag among scShift, scCtrl and scAlt adds its Qt modifier.
QKeySequence ToKeySequence(TShortCut S) {
    const int key = QtKeyOf(ShortCutKey(S));
    // An empty sequence given to setShortcut leaves the action without a shortcut, both for scNone
    // and for keys Qt cannot name.
    if (S == scNone || key == 0) return {};
    Qt::KeyboardModifiers mods;
    if (S & scShift) mods |= Qt::ShiftModifier;
    if (S & scCtrl) mods |= Qt::ControlModifier;
    if (S & scAlt) mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

// A theme icon, else one of the style's own where it has a fitting one.
QIcon CommandIcon(std::string_view Name) {
    // Commands with no icon name get a null icon, so their toolbar button falls back to the icon
    // text set in CreateCommands.
    if (Name.empty()) return {};
    const QString name = QString::fromUtf8(Name.data(), qsizetype(Name.size()));
    // Only these theme names have a style pixmap to fall back on; for any other name, a missing
    // theme icon leaves the command without one.
    static const std::pair<const char*, QStyle::StandardPixmap> kFallbacks[] = {
        {"document-new", QStyle::SP_FileIcon},         {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton}, {"edit-undo", QStyle::SP_ArrowBack},
        {"edit-redo", QStyle::SP_ArrowForward},         {"help-contents", QStyle::SP_DialogHelpButton},
        {"go-down", QStyle::SP_ArrowDown},              {"go-up", QStyle::SP_ArrowUp},
        {"edit-delete", QStyle::SP_TrashIcon},          {"document-close", QStyle::SP_DialogCloseButton},
        {"application-exit", QStyle::SP_DialogCloseButton}, {"help-about", QStyle::SP_MessageBoxInformation},
        {"edit-find", QStyle::SP_FileDialogContentsView}};
    for (const auto& [theme, pixmap] : kFallbacks)
        if (name == QLatin1String(theme)) return QIcon::fromTheme(name, QApplication::style()->standardIcon(pixmap));
    return QIcon::fromTheme(name);
}

// Converts with the view's explicit length, so the text need not end in a null character.
QString Text(std::string_view S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

}  // namespace

// Builds FCommands in CommandTable order, so FCommands[i] belongs to table entry i;
// ApplyCommandState and SetShortCuts index both by the same i, and BindHandlers needs FCommands
// filled before it can attach handlers.
void TForm1::CreateCommands() {
    for (const TCommandDef& def : CommandTable()) {
        auto command = std::make_unique<TCommand>();
        QAction* a = new QAction(Text(def.Caption), this);
        a->setObjectName(Text(def.Name));
        // A toolbar button without an icon shows its caption without accelerator and dots.
        QString iconText = QString::fromStdString(CaptionWithoutAccelerator(def.Caption));
        // Example: a caption whose accelerator-free form is "Open..." gives the icon text "Open".
        if (iconText.endsWith(QStringLiteral("..."))) iconText.chop(3);
        a->setIconText(iconText);
        // The short part of the hint becomes the tooltip and the long part the status bar text.
        a->setToolTip(Text(HintShort(def.Hint)));
        a->setStatusTip(Text(HintLong(def.Hint)));
        a->setIcon(CommandIcon(def.Icon));
        a->setCheckable(CommandCheckable(def));
        a->setShortcutContext(Qt::WindowShortcut);
        // Every action starts disabled; ApplyCommandState enables it once it has a handler and
        // CommandEnabled allows it.
        a->setEnabled(false);
        // Added to the window, so that a shortcut works without a menu showing its command.
        addAction(a);
        // The lambda keeps a raw pointer: each TCommand lives in its own unique_ptr, so its
        // address stays the same when FCommands grows and reallocates.
        TCommand* c = command.get();
        connect(a, &QAction::triggered, this, [this, c] {
            GuardedEvent(this, [&] {
                // Handler is read when the action fires, not when it is connected, so handlers
                // assigned later by BindHandlers take effect; a command still without one does
                // nothing.
                if (c->Handler) c->Handler();
            });
        });
        command->Action = a;
        FCommands.push_back(std::move(command));
    }
}

void TForm1::BindHandlers() {
    // Names not found by FindCommand are skipped without error; binding a name twice keeps the
    // last handler.
    auto on = [this](std::string_view Name, std::function<void()> Handler) {
        const int i = FindCommand(Name);
        if (i >= 0) FCommands[std::size_t(i)]->Handler = std::move(Handler);
    };
    // Commands on the active editor do nothing while no document is open.
    auto onEditor = [this, &on](std::string_view Name, std::function<void(TOrvaneEditor&)> Handler) {
        on(Name, [this, Handler] {
            // The active editor is looked up each time the command runs, so the handler acts on
            // whichever editor is current at that moment.
            if (TOrvaneEditor* editor = ActiveEditor()) Handler(*editor);
        });
    };
    for (const TCommandDef& def : CommandTable()) {
        // Every entry with a non-negative Tag is taken as a bookmark command, and the tag is
        // captured by value as the mark's number.
        if (def.Tag < 0) continue;
        const int tag = def.Tag;
        // Names starting with actBookmarkPut set the mark at the caret's row; every other tagged
        // name jumps to that mark.
        if (def.Name.starts_with("actBookmarkPut"))
            onEditor(def.Name, [tag](TOrvaneEditor& E) { E.AddRowMark(E.Row(), tag); });
        else
            onEditor(def.Name, [tag](TOrvaneEditor& E) { E.JumpToRowMark(tag); });
    }
    onEditor("actUndo", [](TOrvaneEditor& E) { E.Undo(); });
    onEditor("actRedo", [](TOrvaneEditor& E) { E.Redo(); });
    onEditor("actCut", [](TOrvaneEditor& E) { E.CutToClipboard(); });
    onEditor("actCopy", [](TOrvaneEditor& E) { E.CopyToClipboard(); });
    onEditor("actPaste", [](TOrvaneEditor& E) { E.PasteFromClipboard(); });
    onEditor("actDelete", [](TOrvaneEditor& E) { E.DeleteSelection(); });
    onEditor("actSelectAll", [](TOrvaneEditor& E) {
        E.SelectAll();
        // The whole text, once selected, is also offered through OfferPrimarySelection.
        E.OfferPrimarySelection();
    });
    // Any mode other than smBox switches to smBox; smBox switches back to smStream.
    onEditor("actBoxSelect", [](TOrvaneEditor& E) { E.SetSelectionMode(E.SelectionMode() == smBox ? smStream : smBox); });
    on("actNew", [this] { NewDocument(); });
    on("actOpen", [this] { OpenCommand(); });
    on("actOpenToCaret", [this] { OpenToCaret(); });
    on("actSave", [this] {
        // Save and Save As do nothing while no tab is active; Save As passes true and the title
        // string 名前を付けて保存.
        if (FActive) SaveTab(*FActive, false, QString());
    });
    on("actSaveAs", [this] {
        if (FActive) SaveTab(*FActive, true, QStringLiteral("名前を付けて保存"));
    });
    on("actSaveAll", [this] { SaveAll(); });
    on("actSaveAndExit", [this] { SaveAndExit(); });
    on("actClose", [this] { CloseCommand(); });
    on("actCloseOther", [this] { CloseOthers(FActive); });
    on("actCloseAll", [this] { CloseAll(); });
    on("actDeleteAndExit", [this] { DeleteAndExit(); });
    on("actClone", [this] { CloneDocument(); });
    // NextDocument takes the step direction: -1 for the previous document, 1 for the next.
    on("actPrev", [this] { NextDocument(-1); });
    on("actNext", [this] { NextDocument(1); });
    on("actStyleFont", [this] { ChooseStyleFont(); });
    on("actStyleWordWrap", [this] {
        // Each style toggle reads the current value inside the mutator and writes its negation,
        // with the matching ssc code passed alongside.
        ChangeStyle(sscWordWrap, [](TOrvaneStyle& S) { S.Prop().SetWordWrap(!S.Prop().WordWrap()); });
    });
    on("actStyleLeftbar", [this] {
        ChangeStyle(sscLeftbar, [](TOrvaneStyle& S) { S.Prop().Leftbar().SetVisible(!S.Prop().Leftbar().Visible()); });
    });
    on("actStyleRuler", [this] {
        ChangeStyle(sscRuler, [](TOrvaneStyle& S) { S.Prop().Ruler().SetVisible(!S.Prop().Ruler().Visible()); });
    });
    // isHidden is true while the bar is hidden, so the call shows a hidden bar and hides a shown
    // one.
    on("actToolBar", [this] { SetToolBarVisible(FToolBar->isHidden()); });
    on("actStatusBar", [this] { SetStatusBarVisible(statusBar()->isHidden()); });
    on("actExit", [this] { close(); });
    on("actHelp", [this] { ShowHelp(); });
    on("actHomepage", [this] {
        if (!OpenUrl(kHomepage)) ShowErrorMessage(this, std::string("ホームページを開けません: ") + kHomepage);
    });
    on("actMail", [this] {
        if (!OpenUrl(kMail)) ShowErrorMessage(this, "メールを作成するプログラムを起動できません");
    });
    on("actAbout", [this] { ShowAbout(); });
    // Runs last, so for any name it also binds, its handler replaces the one set above.
    BindTransformHandlers();
}

// nullptr for a name FindCommand does not know.
QAction* TForm1::Action(std::string_view Name) const {
    const int i = FindCommand(Name);
    return i < 0 ? nullptr : FCommands[std::size_t(i)]->Action;
}

// Relies on FCommands holding one entry per CommandTable entry in the same order, as
// CreateCommands builds it.
void TForm1::ApplyCommandState(const TCommandState& State) {
    const auto table = CommandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        QAction* a = FCommands[i]->Action;
        // A command without a handler stays disabled whatever CommandEnabled says.
        const bool enabled = FCommands[i]->Handler && CommandEnabled(table[i], State);
        // setEnabled and setChecked are called only on a change, so an unchanged state emits no
        // change signals.
        if (a->isEnabled() != enabled) a->setEnabled(enabled);
        if (a->isCheckable() && a->isChecked() != CommandChecked(table[i], State))
            a->setChecked(CommandChecked(table[i], State));
    }
    // Proxy entries from BuildMainMenu copy only the enabled state of their command, not its
    // checked state.
    for (auto& [proxy, index] : FProxies) {
        QAction* a = FCommands[std::size_t(index)]->Action;
        if (proxy->isEnabled() != a->isEnabled()) proxy->setEnabled(a->isEnabled());
    }
}

void TForm1::SetShortCuts(std::vector<TShortCut> ShortCuts) {
    // Pads a shorter list with scNone and cuts a longer one to kCommandCount, so each command has
    // exactly one stored shortcut.
    ShortCuts.resize(kCommandCount, scNone);
    FShortCuts = std::move(ShortCuts);
    const std::vector<TShortCut> bound = BindShortCuts(FShortCuts);
    // bound is read by the index of FCommands, one shortcut per command; an unmappable one clears
    // the action's shortcut.
    for (std::size_t i = 0; i < FCommands.size(); ++i) FCommands[i]->Action->setShortcut(ToKeySequence(bound[i]));
    BindTabKeys();
}

// Each TMenuDef becomes a top-level menu; an item "-" is a separator, and an item naming no
// command is left out.
void TForm1::BuildMainMenu() {
    for (const TMenuDef& m : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(Text(m.Caption));
        if (m.Items.empty()) menu->setEnabled(false);  // the recent files come with the document list
        for (const TMenuItemDef& item : m.Items) {
            if (item.Command == "-") {
                menu->addSeparator();
                continue;
            }
            const int i = FindCommand(item.Command);
            if (i < 0) continue;
            QAction* command = FCommands[std::size_t(i)]->Action;
            // With no caption of its own, or the same caption, the menu shows the shared action
            // itself, with its checked state and shortcut.
            if (item.Caption.empty() || Text(item.Caption) == command->text()) {
                menu->addAction(command);
            } else {
                // Another caption in this menu: an entry that runs the command and follows its state.
                QAction* proxy = menu->addAction(command->icon(), Text(item.Caption));
                proxy->setStatusTip(command->statusTip());
                proxy->setEnabled(command->isEnabled());
                // Triggering the proxy triggers the command's action, so its handler runs and a
                // checkable command toggles.
                connect(proxy, &QAction::triggered, command, &QAction::trigger);
                // Remembered with the command index so ApplyCommandState can keep the proxy's
                // enabled state in step.
                FProxies.emplace_back(proxy, i);
            }
            // Reading the file again in another encoding comes after reading one in.
            if (item.Command == "actOpenToCaret") menu->addMenu(CreateReopenMenu());
        }
    }
}

void TForm1::BuildToolBar(const std::vector<std::string>& Items) {
    // clear removes the actions from the toolbar without deleting them; the command actions stay
    // owned by the window.
    FToolBar->clear();
    for (const std::string& item : Items) {
        if (item == "-") {
            FToolBar->addSeparator();
            continue;
        }
        const int i = FindItemCommand(item);
        QAction* a = nullptr;
        if (i >= 0) {
            a = FCommands[std::size_t(i)]->Action;
        } else {
            // A name that names no command: a blank button that does nothing.
            a = new QAction(FToolBar);
            a->setEnabled(false);
        }
        FToolBar->addAction(a);
        // The flat look comes from ToolBarFlat at build time, so a change of that setting shows
        // only after the toolbar is built again.
        if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(a)))
            button->setAutoRaise(FSettings.Config.ToolBarFlat);
    }
}

// Unlike the toolbar, an item naming no command shows up here as a disabled entry carrying the
// item's own text.
void TForm1::BuildEditorMenu(const std::vector<std::string>& Items) {
    FEditorMenu->clear();
    for (const std::string& item : Items) {
        if (item == "-") {
            FEditorMenu->addSeparator();
            continue;
        }
        const int i = FindItemCommand(item);
        if (i >= 0) {
            FEditorMenu->addAction(FCommands[std::size_t(i)]->Action);
        } else {
            FEditorMenu->addAction(QString::fromStdString(item))->setEnabled(false);
        }
    }
    // Whatever the item list, the menu always ends with the two bookmark submenus.
    FEditorMenu->addSeparator();
    QMenu* put = FEditorMenu->addMenu(QStringLiteral("しおりの設定"));
    QMenu* jump = FEditorMenu->addMenu(QStringLiteral("しおりに移動"));
    // Ten entries each, looked up by name: actBookmarkPut0 to actBookmarkPut9 and actBookmark0 to
    // actBookmark9.
    for (int n = 0; n < 10; ++n) {
        put->addAction(Action("actBookmarkPut" + std::to_string(n)));
        jump->addAction(Action("actBookmark" + std::to_string(n)));
    }
}

void TForm1::ShowHelp() {
    const std::string page = FindDataFile(FOptions.DataFolders, "help/index.html");
    // An empty path from FindDataFile is taken as "not found in any data folder".
    if (page.empty()) {
        ShowErrorMessage(this, "ヘルプファイル help/index.html が見つかりません");
        return;
    }
    // On failure, the error message names the path that could not be opened.
    if (!OpenLocalFile(page)) ShowErrorMessage(this, "ヘルプを表示するプログラムを起動できません: " + page);
}

void TForm1::ShowAbout() {
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("バージョン情報"));
    box.setIconPixmap(windowIcon().pixmap(64, 64));
    // Rich text, which is why the settings folder is HTML-escaped below before it is inserted.
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("<p><b>Orvane</b> %1</p><p>日本語のテキストファイルのためのエディタ</p>")
                    .arg(QStringLiteral(ORVANE_VERSION)));
    box.setInformativeText(QStringLiteral("設定フォルダ: %1<br>Qt %2")
                               .arg(QString::fromStdString(FOptions.SettingsFolder).toHtmlEscaped(),
                                    QString::fromLatin1(qVersion())));
    // Modal; returns when the box is closed.
    box.exec();
}

// Only an information message; nothing else happens.
void TForm1::CommandNotAvailable() { Inform(this, "この機能はまだ使えません。"); }

}  // namespace orvane
