// Dialogs for the file operations: the conflict question, the progress with Cancel.
#include "filelist/fileopsdialogs.h"

#include "platform/errordisplay.h"
#include "platform/questions.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace orvane {

// FStarted times the 400 ms before a progress dialog appears. FLastUpdate limits how often
// Progress touches the window.
TFileOpsDialogs::TFileOpsDialogs(QWidget* Parent, QString Caption) : FParent(Parent), FCaption(std::move(Caption)) {
    FStarted.start();
    FLastUpdate.start();
}

// FProgress is a QPointer, so if the dialog was destroyed elsewhere this deletes null and does
// nothing.
TFileOpsDialogs::~TFileOpsDialogs() { delete FProgress; }

TConflictAnswer TFileOpsDialogs::AskConflict(const std::string& Source, const std::string& Target) {
    const QFileInfo from(QString::fromStdString(Source)), to(QString::fromStdString(Target));
    // While the progress dialog is up, the question is parented to it, so it stays on top of it.
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramName),
                    QStringLiteral("「%1」は既に「%2」にあります。\n置き換えますか？")
                        .arg(to.fileName(), to.absolutePath()),
                    QMessageBox::NoButton, FProgress ? static_cast<QWidget*>(FProgress) : FParent);
    box.setInformativeText(QStringLiteral("置き換える項目: %1 バイト、%2\n移す項目: %3 バイト、%4")
                               .arg(to.size())
                               .arg(QLocale().toString(to.lastModified(), QLocale::ShortFormat))
                               .arg(from.size())
                               .arg(QLocale().toString(from.lastModified(), QLocale::ShortFormat)));
    QPushButton* replace = box.addButton(QStringLiteral("置き換える(&R)"), QMessageBox::AcceptRole);
    QPushButton* replaceAll = box.addButton(QStringLiteral("すべて置き換える(&A)"), QMessageBox::AcceptRole);
    QPushButton* skip = box.addButton(QStringLiteral("スキップ(&S)"), QMessageBox::RejectRole);
    QPushButton* skipAll = box.addButton(QStringLiteral("すべてスキップ(&K)"), QMessageBox::RejectRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Return keeps the file that is there; Escape cancels.
    box.setDefaultButton(skip);
    box.setEscapeButton(cancel);
    box.exec();
    // Restarted so that the time spent in the question does not make the next Progress call handle
    // events at once.
    FLastUpdate.restart();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == replace) return TConflictAnswer::Replace;
    if (clicked == replaceAll) return TConflictAnswer::ReplaceAll;
    if (clicked == skip) return TConflictAnswer::Skip;
    if (clicked == skipAll) return TConflictAnswer::SkipAll;
    // Closing the box without a button counts as Cancel.
    return TConflictAnswer::Cancel;
}

bool TFileOpsDialogs::Confirm(const std::string& Message) {
    return Ask(FParent, Message, TQuestion::YesNoDefaultNo) == TAnswer::Yes;
}

void TFileOpsDialogs::Error(const std::string& Message) { ShowErrorMessage(FParent, Message); }

bool TFileOpsDialogs::Progress(std::uint64_t Done, std::uint64_t Total, const std::string& Current) {
    // Asked between every chunk: the events are handled a few times a second, not every time.
    if (FLastUpdate.elapsed() < 40) return !FCancelled;
    FLastUpdate.restart();
    // Operations finishing within 400 ms never show a dialog.
    if (!FProgress && FStarted.elapsed() >= 400) {
        // The range 0..1000 gives tenths of a percent. Done 3 of Total 8 shows 375.
        FProgress = new QProgressDialog(FCaption, QStringLiteral("キャンセル"), 0, 1000, FParent);
        FProgress->setWindowTitle(QString::fromUtf8(kProgramName));
        FProgress->setWindowModality(Qt::WindowModal);
        FProgress->setMinimumDuration(0);
        // With auto close and auto reset off, reaching 1000 neither hides nor resets the dialog
        // while the operation finishes.
        FProgress->setAutoClose(false);
        FProgress->setAutoReset(false);
        FProgress->setMinimumWidth(420);
        FProgress->show();
    }
    if (FProgress) {
        // A Total of 0 shows 0 instead of dividing by zero.
        FProgress->setValue(Total ? int(Done * 1000 / Total) : 0);
        FProgress->setLabelText(FCaption + QStringLiteral("\n") +
                                QFileInfo(QString::fromStdString(Current)).fileName());
        if (FProgress->wasCanceled()) FCancelled = true;
    }
    // Until the dialog (window-modal) is up, the user's input waits: nothing else may start.
    QApplication::processEvents(FProgress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 20);
    // Checked again because the Cancel click may arrive while the events are being handled.
    if (FProgress && FProgress->wasCanceled()) FCancelled = true;
    return !FCancelled;
}

}  // namespace orvane
