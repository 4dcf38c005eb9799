// The file operations' questions, messages and progress as dialogs over the window.
#pragma once

#include "filelist/fileops.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace orvane {

// Conflicts ask with five buttons; yes/no questions and errors go through the program's message
// services (which tests answer). A long operation shows its progress with Cancel after a short
// while and lets the window answer meanwhile.
class TFileOpsDialogs : public IFileOpsUser {
public:
    TFileOpsDialogs(QWidget* Parent, QString Caption);
    ~TFileOpsDialogs() override;
    TConflictAnswer AskConflict(const std::string& Source, const std::string& Target) override;
    bool Confirm(const std::string& Message) override;
    void Error(const std::string& Message) override;
    bool Progress(std::uint64_t Done, std::uint64_t Total, const std::string& Current) override;

private:
    QWidget* FParent;
    QString FCaption;
    QPointer<QProgressDialog> FProgress;
    QElapsedTimer FStarted, FLastUpdate;
    bool FCancelled = false;
};

}  // namespace orvane
