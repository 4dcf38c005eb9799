// The code explorer in the main window: its rules from the settings folder, the panel docked at
// the right, and the commands that show it and scan the active document.
#include "app/explorerwiring.h"

#include "app/mainwindow.h"
#include "app/toolforms.h"
#include "app/tabsheet.h"
#include "platform/errordisplay.h"
#include "platform/questions.h"

#include <QFileInfo>
#include <QTreeView>

namespace orvane {

TEditor* TMainCodeExplorerHost::ActiveEditor() { return FForm.ActiveEditor(); }
QString TMainCodeExplorerHost::ActiveFileName() { return FForm.ActiveFileName(); }
// A file that is gone is told about by the window; null then.
TEditor* TMainCodeExplorerHost::OpenFile(const QString& FileName) { return FForm.OpenOrActivate(FileName, deAuto); }

void TForm1::BindCodeExplorerCommands() {
    auto on = [this](std::string_view Name, std::function<void()> Handler) {
        const int i = FindCommand(Name);
        if (i >= 0) FCommands[std::size_t(i)]->Handler = std::move(Handler);
    };
    // Closed is gone: the next show makes it again, its rules read anew.
    ToolForms().Bind(TToolForms::CodeExplorer, [this](bool Visible) {
        if (Visible)
            CodeExplorer()->show();
        else if (QDockWidget* form = ToolForms().Form(TToolForms::CodeExplorer))
            form->close();
    });
    on("actCodeExplorer", [this] { ToolForms().SetVisible(TToolForms::CodeExplorer, !ToolForms().Visible(TToolForms::CodeExplorer)); });
    on("actCodeExplorerScan", [this] {
        TCodeExplorerForm* panel = CodeExplorer();
        panel->show();
        panel->raise();
        if (TEditor* editor = ActiveEditor()) panel->Scan(ActiveFileName(), editor->Lines().GetTextStr());
        panel->Tree()->setFocus();
    });
}

TCodeExplorerForm* TForm1::CodeExplorer() {
    if (ToolForms().Form(TToolForms::CodeExplorer)) return FCodeExplorer;
    // A closed form on its way out keeps its rules and host until it is gone.
    if (FCodeExplorer) {
        auto keep = std::make_shared<std::pair<std::unique_ptr<TCodeExplorerConfig>, std::unique_ptr<TMainCodeExplorerHost>>>(
            std::move(FCodeExplorerConfig), std::move(FCodeExplorerHost));
        connect(FCodeExplorer, &QObject::destroyed, [keep] {});
    }
    // The rules: from their file when there is one, else the built-in groups (written only when
    // the rules dialog is confirmed). A damaged file gives what could be read and one message.
    FCodeExplorerConfig = std::make_unique<TCodeExplorerConfig>();
    FCodeExplorerConfig->SetDefaults();
    std::string file;
    if (!FOptions.SettingsFolder.empty()) {
        file = CodeExplorerFile(FOptions.SettingsFolder);
        if (QFileInfo::exists(QString::fromStdString(file))) {
            std::string problem;
            try {
                const std::vector<std::string> problems = FCodeExplorerConfig->LoadFromFile(file);
                for (const std::string& p : problems) problem += "\n" + p;
            } catch (const std::exception& e) {
                FCodeExplorerConfig->SetDefaults();
                problem = std::string("\n") + e.what();
            }
            if (!problem.empty())
                ShowErrorMessage(this, "コードエクスプローラの設定ファイルに読めない項目がありました。読めたものを使います。" + problem);
        }
    }
    FCodeExplorerHost = std::make_unique<TMainCodeExplorerHost>(*this);
    FCodeExplorer = new TCodeExplorerForm(*FCodeExplorerHost, *FCodeExplorerConfig, file, this);
    FCodeExplorer->hide();
    ToolForms().Adopt(TToolForms::CodeExplorer, FCodeExplorer, true);
    return FCodeExplorer;
}

}  // namespace orvane
