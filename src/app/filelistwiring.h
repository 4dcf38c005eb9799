// The main window's documents as the file list panel sees them.
#pragma once

#include "filelist/filelistform.h"

#include <QObject>

namespace orvane {

class TForm1;

class TMainFileListHost : public QObject, public IFileListHost {
public:
    explicit TMainFileListHost(TForm1& Form);
    bool OpenDocument(const QString& FileName) override;
    bool ActiveDocument(QString& FileName) const override;
    void InsertText(const QString& Text) override;
    bool OpenWithDesktop(const QString& Path) override;
    // At the bounds or size it had the last time.
    void ToggleFloating(QDockWidget& Panel) override;

private:
    TForm1& FForm;
};

}  // namespace orvane
