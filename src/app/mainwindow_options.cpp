// The main window's options dialog, tab properties and dictionary conversion: running the dialogs
// and applying and writing what they give.
#include "app/mainwindow.h"

#include "app/convertdialog.h"
#include "app/dictionaryfiles.h"
#include "app/optionsdialog.h"
#include "app/tabsheet.h"
#include "platform/questions.h"

#include <QApplication>

namespace orvane {
namespace {

// Sets the wait cursor for as long as the object lives and restores it when the scope ends, also
// when an exception leaves it. Copying is deleted, so each set is matched by exactly one restore.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

void TForm1::BindOptionCommands() {
    // Looks a command up by name and gives it the handler. A name with no command is skipped
    // without any error.
    auto on = [this](std::string_view Name, std::function<void()> Handler) {
        const int i = FindCommand(Name);
        if (i >= 0) FCommands[std::size_t(i)]->Handler = std::move(Handler);
    };
    on("actConfig", [this] { OptionsCommand(); });
    on("actConvert", [this] { ConvertCommand(); });
}

void TForm1::OptionsCommand() {
    // The model starts from the current settings and the dialog edits only the model. When the
    // dialog is cancelled, nothing in FSettings, the menus or the settings file changes.
    TConfigDialogModel model(FSettings.ToolBarItems, FSettings.PopupMenuItems, FSettings.Config, FSettings.Tab);
    if (!ShowConfigDialog(model, this)) return;

    const TOrvaneConfig config = model.ResultConfig();
    FSettings.Config = config;
    FSettings.Config.ClearHistory = false;  // a request, never kept
    FSettings.ToolBarItems = model.ToolBarItems;
    FSettings.PopupMenuItems = model.PopupMenuItems;
    if (config.ClearHistory) FHistory.Clear();
    // Rebuilt even when the history was not cleared, because RebuildHistoryMenu takes its length
    // from FSettings.Config.HistoryNum, which the dialog may have changed.
    RebuildHistoryMenu();
    BuildToolBar(FSettings.ToolBarItems);
    BuildEditorMenu(FSettings.PopupMenuItems);
    // Must run before the write below, because ApplyTabOptions stores the tab options into
    // FSettings.Tab, which WriteOptions then reads.
    ApplyTabOptions(model.ResultTab());
    ChangeSettingsWith([&](TIniFile& Ini) {
        WriteOptions(Ini, FSettings.Config, FSettings.Tab, FSettings.ToolBarItems, FSettings.PopupMenuItems);
        if (config.ClearHistory) FHistory.Save(Ini);
    });
}

void TForm1::TabOptionsCommand() {
    TConfigDialogModel model(FSettings.Tab);
    if (!ShowConfigDialog(model, this)) return;
    ApplyTabOptions(model.ResultTab());
    ChangeSettingsWith([&](TIniFile& Ini) { WriteTabOptions(Ini, FSettings.Tab); });
}

void TForm1::ApplyTabOptions(const TTabOptions& Tab) {
    FSettings.Tab = Tab;
    for (const auto& tab : FSheets) RefreshTabCaption(tab.get(), true);
}

void TForm1::ConvertCommand() {
    TOrvaneEditor* editor = ActiveEditor();
    // The second argument tells the model whether the active document has any lines to convert.
    TConvertDialogModel model(FindDictionaries(FOptions.DataFolders), editor && editor->Lines().Count() > 0);
    // The dialog is still shown after this message, so the user can still use it with no
    // dictionaries.
    if (model.NoDictionaries()) Inform(this, kNoDictionariesMessage);
    TConvertDialog dialog(model, this);
    // Ends here when the dialog is cancelled or no dictionary is selected.
    if (dialog.exec() != QDialog::Accepted || !model.SelectedDictionary()) return;
    const std::string path = model.SelectedDictionary()->Path;
    if (dialog.Result() == TConvertDialog::crEdit) {
        OpenFile(QString::fromStdString(path), deAuto);
        return;
    }
    // The active editor is read again after the modal dialog. A missing or empty document ends
    // here, before any dictionary file is read.
    editor = ActiveEditor();
    if (!editor || editor->Lines().Count() == 0) return;

    // Covers reading the dictionary and converting the text. Each return below restores the
    // cursor.
    TWaitCursor wait;
    const TJisyoWordList words = LoadDictionaryWords(ReadDictionaryFile(path));
    if (words.empty()) {
        Inform(this, "この辞書には変換する単語がありません。");
        return;
    }
    // The document's lines with CR LF after each, converted, replace the whole text as one edit.
    std::string text;
    // For example, the lines "a" and "b" give "a\r\nb\r\n".
    for (int i = 0, n = editor->Lines().Count(); i < n; ++i) text.append(editor->Lines().Get(i)).append("\r\n");
    const std::string converted = ConvertText(text, words, model.OnceOnly);
    if (converted == editor->Lines().GetTextStr()) return;  // nothing to change: no empty undo step
    // Selecting everything and replacing the selection makes the whole conversion one edit, which
    // can be undone in one step.
    editor->SelectAll();
    editor->SetSelText(converted);
}

}  // namespace orvane
