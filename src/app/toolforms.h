// The three tool panels of the main window on Qt's dock widgets: the file list at the left, the
// code explorer at the right and the search panel under the documents. Each keeps where it stands
// (docked with a size, or floating with bounds) in the main settings file, not in Qt's own state.
#pragma once

#include "app/toolformplacement.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QDockWidget;
class QMainWindow;

namespace orvane {

class TIniFile;

class TToolForms : public QObject {
public:
    enum TPanel { FileList, CodeExplorer, MessagePanel, PanelCount };

    explicit TToolForms(QMainWindow& Host);

    TOrvaneToolFormManager& Manager(TPanel Panel) { return FSlots[Panel].Manager; }
    // The panel's form while it exists (a panel freed on close has none while closed).
    QDockWidget* Form(TPanel Panel) const { return FSlots[Panel].Form; }
    bool Visible(TPanel Panel) const;

    // How the window shows (true) or closes (false) a panel: its wiring makes the form when
    // there is none and hands it to Adopt.
    void Bind(TPanel Panel, std::function<void(bool)> SetVisible);
    void SetVisible(TPanel Panel, bool Visible);
    // A new form of the panel: docked at its side (or floating, as it was), its place kept from
    // then on. FreeOnClose: closing it destroys it, and the next show makes another.
    void Adopt(TPanel Panel, QDockWidget* Form, bool FreeOnClose);
    // Floats the panel at its remembered bounds, or docks it with its remembered size.
    void SetFloating(TPanel Panel, bool Floating);

    // At start: reads every panel's place; ShowLoaded (once the window is up) shows the panels
    // that were shown at the last exit.
    void Load(const TIniFile& Ini);
    void ShowLoaded();
    // At exit: every panel's place and whether it is shown.
    void Save(TIniFile& Ini);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TSlot {
        explicit TSlot(TOrvaneToolFormManager M) : Manager(std::move(M)) {}
        TOrvaneToolFormManager Manager;
        QPointer<QDockWidget> Form;
        bool FreeOnClose = false;
        bool Placed = false;   // shown and put in its place: its moves and sizes are kept from then on
        bool Placing = false;  // to be put in its place once Qt has laid it out
        std::function<void(bool)> SetVisible;
    };
    TSlot* SlotOf(QObject* Form);
    void Place(TSlot& Slot);
    void Remember(TSlot& Slot);
    QMainWindow& FHost;
    bool FPlacing = false;
    std::array<TSlot, PanelCount> FSlots;
};

}  // namespace orvane
