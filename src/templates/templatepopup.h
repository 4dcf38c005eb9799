// The template pop-up TCodeTemplateUtility: a small frame on the main window with a tab per
// group, opened at the caret; Enter (or a double click) expands the chosen template into the
// editor it was opened for.
#pragma once

#include "templates/codetemplates.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>

class QListWidget;
class QTabWidget;

namespace orvane {

class TEditor;

class TCodeTemplateUtility : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 144;

    // Hidden on MainWindow, with an own (empty) template list until Rebuild.
    explicit TCodeTemplateUtility(QWidget* MainWindow);

    // Copies List and makes a tab per group (in order of first appearance), each list's first
    // template chosen and the first tab active.
    void Rebuild(const TCodeTemplateList2& List);
    const TCodeTemplateList2& List() const noexcept { return FList; }
    QTabWidget* Tabs() const noexcept { return FTabs; }
    // The list of tab Index (null when there is none).
    QListWidget* ListOfTab(int Index) const;

    // Nothing without templates; else shows the pop-up at (X, Y) of the main window for Editor
    // and gives the active tab's list the focus.
    void Show(TEditor* Editor, int X, int Y);
    // Shows it below the caret row of Editor (above it near the editor's bottom, moved left near
    // its right edge).
    void ShowAtCaret(TEditor* Editor);
    // Hides it and gives the focus back to the editor.
    void Hide();
    // Expands the chosen template of the active tab into the editor, then hides.
    void ExpandChosen();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void StepTab(int Step);
    void ChooseByLetter(QListWidget& List, QChar Letter);

    QTabWidget* FTabs = nullptr;
    TCodeTemplateList2 FList;
    QPointer<TEditor> FEditor;
    QString FTyped;  // the letters typed in a row, for choosing by name
    QElapsedTimer FTypedAt;
};

}  // namespace orvane
