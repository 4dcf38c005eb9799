// The code templates in the main window: the store kept in the settings folder, the pop-up, and
// the commands that insert, add and edit templates.
#include "app/mainwindow.h"

#include "files/unicode.h"
#include "platform/errordisplay.h"
#include "templates/codetemplates.h"
#include "templates/templatedialogs.h"
#include "templates/templatepopup.h"

#include <sys/stat.h>

namespace orvane {

void TForm1::CreateCodeTemplates() {
    // The built-in set, replaced by the file when there is one.
    FCodeTemplates = std::make_unique<TCodeTemplateList2>();
    if (!FOptions.SettingsFolder.empty()) {
        const std::string file = CodeTemplatesFile(FOptions.SettingsFolder);
        struct stat st;
        if (::lstat(file.c_str(), &st) == 0) {
            try {
                FCodeTemplates->LoadFromFile(file);
            } catch (const std::exception& e) {
                ShowErrorMessage(this, e.what());
            }
        }
    }
    FTemplatePopup = new TCodeTemplateUtility(this);
    FTemplatePopup->Rebuild(*FCodeTemplates);

    auto on = [this](std::string_view Name, std::function<void()> Handler) {
        const int i = FindCommand(Name);
        if (i >= 0) FCommands[std::size_t(i)]->Handler = std::move(Handler);
    };
    on("actCodeTemplate2", [this] {
        if (TOrvaneEditor* editor = ActiveEditor()) FTemplatePopup->ShowAtCaret(editor);
    });
    on("actCodeTemplateAdd", [this] {
        // The selection, with every character the document keeps, becomes the new code.
        TCodeTemplate2 t;
        if (TOrvaneEditor* editor = ActiveEditor()) t.Code = SjisToUtf8(editor->SelText(), editor->CharMap(), nullptr);
        if (!EditCodeTemplate(this, QStringLiteral("コードテンプレートの追加"), t, *FCodeTemplates)) return;
        FCodeTemplates->Add(t);
        FTemplatePopup->Rebuild(*FCodeTemplates);
        SaveCodeTemplates();
    });
    on("actCodeTemplateConfig", [this] {
        if (!EditCodeTemplates(this, *FCodeTemplates)) return;
        FTemplatePopup->Rebuild(*FCodeTemplates);
        SaveCodeTemplates();
    });
}

void TForm1::SaveCodeTemplates() {
    if (FOptions.SettingsFolder.empty()) return;
    try {
        FCodeTemplates->SaveToFile(CodeTemplatesFile(FOptions.SettingsFolder));
    } catch (const std::exception& e) {
        ShowErrorMessage(this, std::string("コードテンプレートを保存できませんでした。\n") + e.what());
    }
}

}  // namespace orvane
