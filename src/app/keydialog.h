// The key assignment dialog キー割り当て: a thin view of a TKeyConfig.
#pragma once

#include "app/keyconfig.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orvane {

class TForm1;

class TKeyConfigDialog : public QDialog {
    Q_OBJECT

public:
    // IconOf gives a command's icon by its table index.
    TKeyConfigDialog(TKeyConfig& Config, std::function<QIcon(int)> IconOf, QWidget* Parent = nullptr);

    QListWidget* KeyList() const noexcept { return FKeys; }
    QListWidget* CommandList() const noexcept { return FCommands; }
    QComboBox* CategoryBox() const noexcept { return FCategories; }

private:
    void RefreshKeys();
    void RefreshCommands();
    void ModifiersChanged();
    void CommandChosen(QListWidgetItem* Item);

    TKeyConfig& FConfig;
    std::function<QIcon(int)> FIconOf;
    QCheckBox *FCtrl, *FShift, *FAlt;
    QListWidget* FKeys;
    QComboBox* FCategories;
    QListWidget* FCommands;
    QIcon FBlankIcon;
};

// The key assignment command: the dialog over the window's shortcuts; OK applies them at once and
// writes them to the main settings file.
void RunKeyConfig(TForm1& Window);

}  // namespace orvane
