// The template pop-up: tabs of owner-drawn lists, its keys and its place at the caret.
#include "templates/templatepopup.h"

#include "platform/errordisplay.h"
#include "widgets/editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// Each item keeps its template's index in the list and its description under these two roles, next
// to the name under DisplayRole.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kCaptionRole = Qt::UserRole + 1;

// A row: the description at the left, the name in bold at the right.
class TTemplateItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const bool selected = Option.state & QStyle::State_Selected;
        const QPalette& pal = Option.palette;
        Painter->save();
        // The base paint is not called, so the background and the pen are set here, with the
        // highlight colours for the chosen row.
        Painter->fillRect(Option.rect, selected ? pal.highlight() : pal.base());
        Painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QRect r = Option.rect;
        Painter->setFont(Option.font);
        // The caption and the name are drawn in the same rectangle, with the caption aligned left
        // and the name aligned right.
        Painter->drawText(r.adjusted(2, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          Index.data(kCaptionRole).toString());
        QFont bold = Option.font;
        bold.setBold(true);
        Painter->setFont(bold);
        Painter->drawText(r.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, Index.data(Qt::DisplayRole).toString());
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
        QFont bold = Option.font;
        bold.setBold(true);
        // The row height comes from the bold font that the name uses, plus 2, and is never below
        // 14.
        return {Option.rect.width(), std::max(14, QFontMetrics(bold).height() + 2)};
    }
};

QString FromUtf8(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

}  // namespace

// The pop-up is a child frame of the main window, not a window of its own, and it stays hidden
// until Show.
TCodeTemplateUtility::TCodeTemplateUtility(QWidget* MainWindow) : QFrame(MainWindow) {
    setObjectName(QStringLiteral("CodeTemplatePopup"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    FTabs = new QTabWidget(this);
    FTabs->setFocusPolicy(Qt::NoFocus);
    FTabs->setDocumentMode(true);
    layout->addWidget(FTabs);
    FList.Clear();
    hide();
    // Leaving the pop-up hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
        if (isVisible() && (!Now || !isAncestorOf(Now))) hide();
    });
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int Index) {
        // Switching tabs moves the focus to the new tab's list while the pop-up is shown, so keys
        // keep reaching the event filter.
        if (QListWidget* list = ListOfTab(Index); list && isVisible()) list->setFocus();
    });
}

QListWidget* TCodeTemplateUtility::ListOfTab(int Index) const { return qobject_cast<QListWidget*>(FTabs->widget(Index)); }

void TCodeTemplateUtility::Rebuild(const TCodeTemplateList2& List) {
    FList.Assign(List);
    // removeTab does not delete the page, so each page is deleted here.
    while (FTabs->count() > 0) {
        QWidget* page = FTabs->widget(0);
        FTabs->removeTab(0);
        delete page;
    }
    std::vector<std::string> groups;
    // The groups vector mirrors the tabs in order of first appearance. The first template of a
    // group creates its tab, and the position of a group found again is its tab index.
    for (int i = 0; i < FList.Count(); ++i) {
        const TCodeTemplate2& t = FList.Get(i);
        const auto found = std::find(groups.begin(), groups.end(), t.Group);
        QListWidget* list = nullptr;
        if (found == groups.end()) {
            groups.push_back(t.Group);
            list = new QListWidget;
            list->setFrameShape(QFrame::NoFrame);
            list->setItemDelegate(new TTemplateItemDelegate(list));
            list->setUniformItemSizes(true);
            // The filter gives every key press in a list to eventFilter before the list sees it.
            list->installEventFilter(this);
            connect(list, &QListWidget::itemDoubleClicked, this, [this] { ExpandChosen(); });
            // A group named with "&" shows it, not a mnemonic.
            FTabs->addTab(list, FromUtf8(t.Group).replace(QLatin1Char('&'), QStringLiteral("&&")));
        } else {
            list = ListOfTab(int(found - groups.begin()));
        }
        auto* item = new QListWidgetItem(FromUtf8(t.Name), list);
        // The stored index leads ExpandChosen to the right template in FList, whichever row and
        // tab it sits in.
        item->setData(kIndexRole, i);
        item->setData(kCaptionRole, FromUtf8(t.Caption));
        item->setToolTip(FromUtf8(t.Caption));
    }
    // Each tab starts with its first row chosen, so Enter right away expands that template.
    for (int k = 0; k < FTabs->count(); ++k) ListOfTab(k)->setCurrentRow(0);
    if (FTabs->count() > 0) FTabs->setCurrentIndex(0);
}

void TCodeTemplateUtility::Show(TEditor* Editor, int X, int Y) {
    // With no templates there are no tabs and nothing to show.
    if (FTabs->count() == 0) return;
    FEditor = Editor;
    FTyped.clear();
    // The position is in the parent window's coordinates, and the size is fixed at kWidth x
    // kHeight.
    setGeometry(X, Y, kWidth, kHeight);
    show();
    raise();
    if (QListWidget* list = ListOfTab(FTabs->currentIndex())) list->setFocus();
}

void TCodeTemplateUtility::ShowAtCaret(TEditor* Editor) {
    QWidget* window = parentWidget();
    if (!Editor || !window) return;
    const TRect caret = Editor->CaretRect();
    // The caret rectangle is in viewport coordinates. It is mapped into the window, as the
    // editor's bottom-right corner is, because PlaceTemplatePopup works in window coordinates.
    const QPoint at = Editor->viewport()->mapTo(window, QPoint(caret.Left, caret.Top));
    const QPoint editorEnd = Editor->mapTo(window, QPoint(Editor->width(), Editor->height()));
    const TPopupPlace place = PlaceTemplatePopup(at.x(), at.y(), Editor->RowHeight(), editorEnd.x(), editorEnd.y(),
                                                 window->width(), window->height(), kWidth, kHeight);
    Show(Editor, place.X, place.Y);
}

void TCodeTemplateUtility::Hide() {
    hide();
    // The focus goes back to the editor the pop-up was last shown for.
    if (FEditor) FEditor->setFocus();
}

void TCodeTemplateUtility::ExpandChosen() {
    QListWidget* list = ListOfTab(FTabs->currentIndex());
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    if (item && FEditor) {
        const int index = item->data(kIndexRole).toInt();
        // The expansion runs through GuardedEvent. Hide follows whether a template was expanded or
        // not.
        if (index >= 0 && index < FList.Count())
            GuardedEvent(this, [&] { ExpandCodeTemplate(*FEditor, FList.Get(index).Code); });
    }
    Hide();
}

void TCodeTemplateUtility::StepTab(int Step) {
    const int n = FTabs->count();
    // The step wraps both ways. With 3 tabs, a step of -1 from tab 0 gives ((-1 % 3) + 3) % 3 =
    // (-1 + 3) % 3 = 2.
    if (n > 0) FTabs->setCurrentIndex(((FTabs->currentIndex() + Step) % n + n) % n);
}

void TCodeTemplateUtility::ChooseByLetter(QListWidget& List, QChar Letter) {
    // Letters typed within the keyboard input interval extend the prefix, while a longer pause or
    // the first letter ever typed starts a new one.
    if (!FTypedAt.isValid() || FTypedAt.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
    FTypedAt.start();
    FTyped += Letter;
    std::vector<std::string> names;
    for (int r = 0; r < List.count(); ++r) names.push_back(List.item(r)->text().toStdString());
    // Example: with names "div" and "dl", typing "d" chooses "div", and "l" soon after chooses
    // "dl".
    int row = FindTemplateByPrefix(names, FTyped.toStdString());
    // Example: if "dx" starts no name, the search starts again with "x" alone.
    if (row < 0 && FTyped.size() > 1) {
        // A letter that extends no name starts a new search of its own.
        FTyped = Letter;
        row = FindTemplateByPrefix(names, FTyped.toStdString());
    }
    // When nothing matches, the chosen row stays as it was.
    if (row >= 0) List.setCurrentRow(row);
}

bool TCodeTemplateUtility::eventFilter(QObject* Watched, QEvent* Event) {
    auto* list = qobject_cast<QListWidget*>(Watched);
    // Only key presses in the tab lists are handled here. Every other event goes to the base
    // class.
    if (!list || Event->type() != QEvent::KeyPress) return QFrame::eventFilter(Watched, Event);
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Shift counts as plain, so shifted letters also choose rows.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key->key()) {
    // Tab, Space and Right step to the next tab. The key is consumed, so neither the list nor the
    // focus chain handles it.
    case Qt::Key_Tab:
    case Qt::Key_Space:
    case Qt::Key_Right:
        StepTab(1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        StepTab(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ExpandChosen();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return false;  // the list moves its choice
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;  // a modifier on its way to a letter
    default:
        if (plain && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            // key() gives the uppercase letter even without Shift. That does not matter, because
            // the prefix search ignores ASCII case.
            ChooseByLetter(*list, QChar(key->key()));
            return true;
        }
        // Any other key, Escape included, closes the pop-up and returns the focus to the editor.
        // The key itself is swallowed and does not reach the editor.
        Hide();
        return true;
    }
}

}  // namespace orvane
