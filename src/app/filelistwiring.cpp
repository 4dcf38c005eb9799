// The file list panel in the main window: made when it is first shown, docked at the left; its
// settings are read when it is made and written when it closes and when the window closes. A
// path dragged from it into a document is put there at the drop point.
#include "app/filelistwiring.h"

#include "app/mainwindow.h"
#include "app/toolforms.h"

#include "filelist/filelistform.h"
#include "files/inifile.h"
#include "files/unicode.h"
#include "platform/desktop.h"
#include "platform/errordisplay.h"
#include "styles/orvaneeditor.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTreeWidget>

#include <filesystem>

namespace orvane {

TMainFileListHost::TMainFileListHost(TForm1& Form) : QObject(&Form), FForm(Form) {}

bool TMainFileListHost::OpenDocument(const QString& FileName) { return FForm.OpenFile(FileName, deAuto); }

bool TMainFileListHost::ActiveDocument(QString& FileName) const {
    const TOrvaneSheetForm* sheet = FForm.ActiveSheet();
    if (!sheet || !FForm.ActiveEditor()) return false;
    FileName = sheet->Untitled() ? QString() : sheet->FileName();
    return true;
}

void TMainFileListHost::InsertText(const QString& Text) {
    TOrvaneEditor* editor = FForm.ActiveEditor();
    if (!editor) return;
    if (editor->ReadOnly()) {
        ShowErrorMessage(&FForm, "この文書は読み取り専用です。");
        return;
    }
    // Characters outside code page 932 (a file name may hold them) are kept by the document's map.
    editor->SetSelText(Utf8ToSjis(Text.toStdString(), editor->CharMap(), nullptr));
    editor->setFocus();
}

bool TMainFileListHost::OpenWithDesktop(const QString& Path) { return OpenLocalFile(Path.toStdString()); }

void TMainFileListHost::ToggleFloating(QDockWidget&) { FForm.ToggleFileListFloating(); }

TFileListForm* TForm1::FileListPanel() const noexcept { return FFileListPanel; }

void TForm1::CreateFileListPanel() {
    const int i = FindCommand("actFileListVisible");
    if (i >= 0) FCommands[std::size_t(i)]->Handler = [this] { ShowFileListPanel(!(FFileListPanel && FFileListPanel->isVisible())); };
    ToolForms().Bind(TToolForms::FileList, [this](bool Visible) { ShowFileListPanel(Visible); });
}

void TForm1::ShowFileListPanel(bool Visible) {
    if (!Visible) {
        if (FFileListPanel) FFileListPanel->close();
        return;
    }
    if (!FFileListPanel) {
        if (!FFileListHost) FFileListHost = new TMainFileListHost(*this);
        FFileListPanel = new TFileListForm(*FFileListHost, this);
        connect(FFileListPanel, &QDockWidget::visibilityChanged, this, [this](bool Shown) {
            if (!Shown && FFileListPanel && !FFileListPanel->isVisible() && !FFileListPanel->isFloating() &&
                !FClosing)
                SaveFileListSettings();
        });
        connect(FFileListPanel, &QObject::destroyed, this, [this] { FFileListPanel = nullptr; });
        // Coming back from another program, the list shows what it may have changed on the disk.
        connect(qApp, &QGuiApplication::applicationStateChanged, FFileListPanel, [this](Qt::ApplicationState State) {
            if (State == Qt::ApplicationActive && FFileListPanel && FFileListPanel->isVisible())
                GuardedEvent(this, [this] { FFileListPanel->RefreshFolder(); });
        });
        // Closed is gone: the next show makes it again from its settings.
        ToolForms().Adopt(TToolForms::FileList, FFileListPanel, true);
        TIniFile ini;
        if (!SettingsFileName().empty()) {
            try {
                ini = TIniFile(SettingsFileName());
            } catch (const std::exception& e) {
                ShowErrorMessage(this, e.what());
            }
        }
        FFileListPanel->LoadSettings(ini);
    }
    FFileListPanel->show();
    FFileListPanel->raise();
    // Shown by the command, it has the keyboard: the files are chosen with the arrow keys.
    FFileListPanel->FileTree()->setFocus();
}

void TForm1::SaveFileListSettings() {
    if (!FFileListPanel || SettingsFileName().empty()) return;
    try {
        std::filesystem::create_directories(FOptions.SettingsFolder);
        TIniFile ini(SettingsFileName());
        FFileListPanel->SaveSettings(ini);
        ini.UpdateFile();
    } catch (const std::exception& e) {
        // As the other settings: told once a run, never in the way of closing.
        if (!FSettingsErrorShown) {
            FSettingsErrorShown = true;
            ShowErrorMessage(this, std::string("設定を保存できませんでした。\n") + e.what());
        }
    }
}

bool TForm1::FileListDrop(QDropEvent* Event) {
    static const QString format = QStringLiteral("application/x-orvane-file-list-path");
    if (!Event->mimeData()->hasFormat(format)) return false;
    // Only the path is taken: the file stays where it is.
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    TOrvaneEditor* editor = ActiveEditor();
    if (!editor || editor->ReadOnly()) return true;
    const QString path = QString::fromUtf8(Event->mimeData()->data(format));
    // The path as seen from the document's folder (as it is, for an untitled document).
    QString text = path;
    if (const TOrvaneSheetForm* sheet = ActiveSheet(); sheet && !sheet->Untitled()) {
        const std::filesystem::path relative = std::filesystem::path(path.toStdString())
                                                   .lexically_relative(std::filesystem::path(sheet->FileName().toStdString()).parent_path());
        if (!relative.empty()) text = QString::fromStdString(relative.generic_string());
    }
    const QPoint at = editor->viewport()->mapFrom(this, Event->position().toPoint());
    int row = 0, col = 0;
    editor->PixelToRowCol(at.x(), at.y(), true, row, col);
    editor->SetRowCol(row, col);
    editor->SetSelText(Utf8ToSjis(text.toStdString(), editor->CharMap(), nullptr));
    editor->setFocus();
    return true;
}

}  // namespace orvane
