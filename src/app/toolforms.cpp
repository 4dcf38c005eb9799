#include "app/toolforms.h"

#include "app/mainwindow.h"
#include "files/inifile.h"
#include "platform/errordisplay.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

namespace orvane {

namespace {

Qt::DockWidgetArea AreaOf(TDockSide Side) {
    switch (Side) {
    case TDockSide::Left: return Qt::LeftDockWidgetArea;
    case TDockSide::Top: return Qt::TopDockWidgetArea;
    case TDockSide::Right: return Qt::RightDockWidgetArea;
    case TDockSide::Bottom: return Qt::BottomDockWidgetArea;
    }
    return Qt::LeftDockWidgetArea;
}

TRectEdges EdgesOf(const QRect& R) { return {R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }

// The work area of the screen the bounds mostly lie on; the primary screen's when they lie on
// none (a monitor that is gone).
TRectEdges WorkAreaFor(const TOrvaneToolFormManager& M) {
    const QPoint centre(M.FloatLeft + M.FloatWidth / 2, M.FloatTop + M.FloatHeight / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? EdgesOf(screen->availableGeometry()) : TRectEdges{0, 0, 1024, 768};
}

}  // namespace

TToolForms::TToolForms(QMainWindow& Host)
    : FHost(Host),
      FSlots{TSlot{TOrvaneToolFormManager(TDockSide::Left, "FileList")},
             TSlot{TOrvaneToolFormManager(TDockSide::Right, "CodeExplorer")},
             TSlot{TOrvaneToolFormManager(TDockSide::Bottom, "MessagePanel")}} {
    // The bottom area lies under the documents only: the side panels reach down to the status bar.
    Host.setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    Host.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
}

bool TToolForms::Visible(TPanel Panel) const {
    const QDockWidget* form = FSlots[Panel].Form;
    return form && form->isVisible();
}

void TToolForms::Bind(TPanel Panel, std::function<void(bool)> SetVisible) { FSlots[Panel].SetVisible = std::move(SetVisible); }

void TToolForms::SetVisible(TPanel Panel, bool Visible) {
    if (FSlots[Panel].SetVisible) FSlots[Panel].SetVisible(Visible);
}

void TToolForms::Adopt(TPanel Panel, QDockWidget* Form, bool FreeOnClose) {
    TSlot& slot = FSlots[Panel];
    slot.Form = Form;
    slot.FreeOnClose = FreeOnClose;
    slot.Placed = slot.Placing = false;
    const Qt::DockWidgetArea area = AreaOf(slot.Manager.Side());
    // Only its own side: another panel's form is never taken into its place.
    Form->setAllowedAreas(area);
    Form->setObjectName(QString::fromStdString(slot.Manager.Section()));
    if (FreeOnClose) Form->setAttribute(Qt::WA_DeleteOnClose);
    FHost.addDockWidget(area, Form);
    Form->installEventFilter(this);
    connect(Form, &QDockWidget::topLevelChanged, this, [this, Form](bool Floating) {
        if (TSlot* s = SlotOf(Form); s && Form->isVisible()) s->Manager.Floating = Floating;
    });
    if (slot.Manager.Floating) Place(slot);
}

void TToolForms::SetFloating(TPanel Panel, bool Floating) {
    TSlot& slot = FSlots[Panel];
    Remember(slot);
    slot.Manager.Floating = Floating;
    if (!slot.Form) return;
    Place(slot);
    if (slot.Form->isVisible()) slot.Placed = true;
}

void TToolForms::Place(TSlot& Slot) {
    QDockWidget* form = Slot.Form;
    TOrvaneToolFormManager& m = Slot.Manager;
    // The sizes Qt gives the form on the way are not the user's.
    const QScopedValueRollback placing(FPlacing, true);
    if (m.Floating) {
        const TRectEdges r = m.FloatBounds(WorkAreaFor(m));
        if (!form->isFloating()) form->setFloating(true);
        form->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    } else {
        const int size = m.DockExtent(m.Horizontal() ? FHost.width() : FHost.height());
        if (form->isFloating()) form->setFloating(false);
        FHost.resizeDocks({form}, {size}, m.Horizontal() ? Qt::Horizontal : Qt::Vertical);
    }
}

void TToolForms::Remember(TSlot& Slot) {
    QDockWidget* form = Slot.Form;
    if (!form || !form->isVisible() || !Slot.Placed || FPlacing) return;
    if (form->isFloating())
        Slot.Manager.RememberFloatBounds(EdgesOf(form->geometry()));
    else
        Slot.Manager.RememberDockSize(Slot.Manager.Horizontal() ? form->width() : form->height());
}

TToolForms::TSlot* TToolForms::SlotOf(QObject* Form) {
    for (TSlot& s : FSlots)
        if (s.Form == Form) return &s;
    return nullptr;
}

bool TToolForms::eventFilter(QObject* Watched, QEvent* Event) {
    TSlot* slot = nullptr;
    switch (Event->type()) {
    case QEvent::Show:
        // Shown after a close, the panel goes where it stood (once Qt has laid the dock out).
        // Floating and docking hide and show it too: those keep it where it is.
        if (!Event->spontaneous() && (slot = SlotOf(Watched)) && !slot->Placing) {
            slot->Placing = true;
            QPointer<QDockWidget> form = slot->Form;
            QTimer::singleShot(0, this, [this, form] {
                GuardedEvent(&FHost, [&] {
                    TSlot* s = form ? SlotOf(form) : nullptr;
                    if (!s) return;
                    s->Placing = false;
                    if (form->isVisible() && !s->Placed) {
                        Place(*s);
                        s->Placed = true;
                    }
                });
            });
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The user's moves and the splitter's drags are kept as they happen, once the panel
        // has been put in its place.
        if ((slot = SlotOf(Watched)) && FHost.isVisible()) Remember(*slot);
        break;
    case QEvent::Close:
        if ((slot = SlotOf(Watched))) {
            Remember(*slot);
            slot->Placed = false;
            if (slot->FreeOnClose) slot->Form = nullptr;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(Watched, Event);
}

void TToolForms::Load(const TIniFile& Ini) {
    for (TSlot& s : FSlots) s.Manager.LoadPlacement(Ini);
}

void TToolForms::ShowLoaded() {
    QWidget* focus = QApplication::focusWidget();
    for (int p = 0; p < PanelCount; ++p)
        if (FSlots[p].Manager.Visible) SetVisible(TPanel(p), true);
    // The document keeps the keyboard at start.
    if (focus) focus->setFocus();
}

void TToolForms::Save(TIniFile& Ini) {
    for (TSlot& s : FSlots) {
        Remember(s);
        s.Manager.SavePlacement(Ini, s.Form && s.Form->isVisible());
    }
}

TToolForms& TForm1::ToolForms() {
    if (!FToolForms) FToolForms = std::make_unique<TToolForms>(*this);
    return *FToolForms;
}

void TForm1::ToggleFileListFloating() {
    const QDockWidget* form = ToolForms().Form(TToolForms::FileList);
    const bool floating = form ? form->isFloating() : ToolForms().Manager(TToolForms::FileList).Floating;
    ToolForms().SetFloating(TToolForms::FileList, !floating);
}

}  // namespace orvane
