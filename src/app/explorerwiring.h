// The main window's documents as the code explorer sees them.
#pragma once

#include "explorer/codeexplorer.h"
#include "explorer/outlinerules.h"

namespace orvane {

class TForm1;

class TMainCodeExplorerHost : public ICodeExplorerHost {
public:
    explicit TMainCodeExplorerHost(TForm1& Form) : FForm(Form) {}
    TEditor* ActiveEditor() override;
    QString ActiveFileName() override;
    TEditor* OpenFile(const QString& FileName) override;

private:
    TForm1& FForm;
};

}  // namespace orvane
