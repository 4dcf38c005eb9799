// The main window's style dialogs: the style of the active document's file type, the list of
// styles and the colours of the shared modes, reached from the 設定 menu.
#include "app/mainwindow.h"

#include "app/tabsheet.h"
#include "platform/errordisplay.h"
#include "styles/styledialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace orvane {
namespace {

// Restores the normal cursor when restyling ends, also by an exception.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

void TForm1::BindStyleDialogs() {
    auto on = [this](std::string_view Name, std::function<void()> Handler) {
        const int i = FindCommand(Name);
        if (i >= 0) FCommands[std::size_t(i)]->Handler = std::move(Handler);
    };
    on("actStyle", [this] { RunStyleDialog(); });
    on("actFountain", [this] { RunFountainsDialog(); });
    // The list of styles sits in the 設定 menu right after the style dialog.
    QAction* style = Action("actStyle");
    for (QAction* top : menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || !style || !menu->actions().contains(style)) continue;
        const int at = int(menu->actions().indexOf(style));
        QAction* before = at + 1 < menu->actions().size() ? menu->actions().at(at + 1) : nullptr;
        auto* list = new QAction(QStringLiteral("スタイルリスト(&Y)..."), menu);
        list->setObjectName(QStringLiteral("actStyleList"));
        list->setStatusTip(QStringLiteral("ファイルタイプ別の設定のスタイルを作成、コピー、削除、名前の変更をします"));
        menu->insertAction(before, list);
        connect(list, &QAction::triggered, this, [this] { GuardedEvent(this, [this] { RunStyleListDialog(); }); });
        break;
    }
}

std::string TForm1::ActiveStyleFileName() const {
    const TOrvaneSheetForm* sheet = ActiveSheet();
    return sheet ? sheet->FileName().toStdString() : std::string();
}

void TForm1::RestyleAllDocuments() {
    for (const auto& tab : FSheets)
        if (TOrvaneSheetForm* sheet = tab->Form()) ApplyStyleOf(*sheet);
}

void TForm1::SaveStyles(TStyleSaveScope Scope) {
    try {
        FStyleList->Save(Scope);
    } catch (const std::exception& e) {
        ShowErrorMessage(this, std::string("スタイルファイルを保存できませんでした。\n") + e.what());
    }
}

void TForm1::RunStyleDialog() {
    bool listChanged = false;
    const bool ok = ShowStyleDialog(this, *FStyleList, ActiveStyleFileName(), &listChanged);
    if (!ok && !listChanged) return;  // cancelled: nothing changed on screen or on disk
    TWaitCursor busy;
    // Styles added or removed may have moved any document to another style.
    if (listChanged)
        RestyleAllDocuments();
    else
        RestyleDocuments();
    if (ok) SaveStyles(sscStyles);
}

void TForm1::RunStyleListDialog() {
    const TOrvaneSheetForm* sheet = ActiveSheet();
    int index = sheet ? FStyleList->StyleIndexOfFile(sheet->FileName().toStdString()) : 0;
    bool changed = false;
    ShowStyleListDialog(this, *FStyleList, index, &changed);
    if (!changed) return;
    TWaitCursor busy;
    RestyleAllDocuments();
}

void TForm1::RunFountainsDialog() {
    TOrvaneEditor* editor = ActiveEditor();
    ShowFountainsDialog(this, *FStyleList, editor ? editor->Font().Color() : clWindowText,
                        editor ? editor->Color() : clWindow);
    SaveStyles(sscModeColors);
}

}  // namespace orvane
