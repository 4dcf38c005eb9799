// The style dialogs' small widgets.
#include "styles/stylewidgets.h"

#include "base/scope.h"
#include "platform/fonts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace orvane {
namespace {

std::function<std::optional<TColor>(TColor)> gColorHook;

QIcon ColorIcon(const QColor& Color) {
    // Draws a 16 by 12 pixmap filled with the colour; the grey rectangle from (0,0) to (15,11)
    // frames its outermost pixels, so light colours stay visible against a light list.
    QPixmap pixmap(16, 12);
    pixmap.fill(Color);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

// Packs red into the low byte, green into the next and blue into the third, which is the layout
// SettingColor unpacks; for example, red 0xFF, green 0x80 and blue 0 give 0x0080FF.
TColor FromQColor(const QColor& C) { return TColor(C.red() | (C.green() << 8) | (C.blue() << 16)); }

// Draws a colour item: the name, then the sample in the item's colours and style.
class TColorItemDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the list and keeps the pointer, so it reads the row's colour and
    // the fallbacks from the list at each paint.
    explicit TColorItemDelegate(TColorItemList* List) : QStyledItemDelegate(List), FList(List) {}

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        // An item's text is "name,sample", split at the first comma; for example, "Comment,//
        // text" paints "Comment" and then "// text", while text with no comma paints only the
        // name.
        const QString text = Index.data().toString();
        const int comma = text.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? text : text.left(comma);
        const QString sample = comma < 0 ? QString() : text.mid(comma + 1);
        const bool selected = Option.state & QStyle::State_Selected;
        const QPalette& pal = Option.palette;
        P->save();
        P->fillRect(Option.rect, selected ? pal.highlight() : pal.base());
        // d is the vertical slack between row and text height, and it is reused as the horizontal
        // inset so both margins match.
        const int d = (Option.rect.height() - Option.fontMetrics.height()) / 2;
        P->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        P->drawText(Option.rect.adjusted(d + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
        const TFountainColor* color = FList->ColorOf(Index.row());
        if (color && !sample.isEmpty()) {
            QRect area = Option.rect;
            // The sample column starts after the widest name that SetItems measured, so every
            // row's sample lines up in one column.
            area.setLeft(Option.rect.left() + FList->NameWidth() + 8 + 2 * d);
            // An unset colour (clNone) is drawn with the list's fallback colour instead of the
            // palette base that SettingColor would give it.
            const TColor bk = color->BkColor() == clNone ? FList->BkFallback() : color->BkColor();
            const TColor fg = color->Color() == clNone ? FList->TextFallback() : color->Color();
            P->fillRect(area, SettingColor(bk, pal));
            QFont font = Option.font;
            font.setBold(color->Style() & fsBold);
            font.setItalic(color->Style() & fsItalic);
            font.setUnderline(color->Style() & fsUnderline);
            font.setStrikeOut(color->Style() & fsStrikeOut);
            P->setFont(font);
            P->setPen(SettingColor(fg, pal));
            P->drawText(area.adjusted(d + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, sample);
        }
        // The focused selected row gets a dotted frame, which the plain fill above would otherwise
        // hide.
        if (selected && (Option.state & QStyle::State_HasFocus)) {
            P->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            P->drawRect(Option.rect.adjusted(0, 0, -1, -1));
        }
        P->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        // The height is the font height plus 8, whatever the base hint says, so every row is the
        // same height.
        size.setHeight(Option.fontMetrics.height() + 8);
        return size;
    }

private:
    TColorItemList* FList;
};

// A Japanese font draws its Latin letters in cells of one width (fontconfig calls most of them
// "dual width", so the database's fixed-pitch flag misses them).
bool Monospaced(const QString& Family) {
    // Non-fixed-pitch families are checked at 12 points: narrow and wide glyph pairs must have
    // equal advances.
    if (QFontDatabase::isFixedPitch(Family)) return true;
    const QFontMetrics m(QFont(Family, 12));
    return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M')) &&
           m.horizontalAdvance(QLatin1Char('.')) == m.horizontalAdvance(QLatin1Char('W'));
}

}  // namespace

QColor SettingColor(TColor Color, const QPalette& Palette) {
    // A system colour is mapped by its low byte to a palette role, and any index not listed falls
    // back to WindowText, so the result follows the current theme.
    if (Color & clSystemColor) {
        switch (Color & 0xFF) {
            case 0x05: return Palette.color(QPalette::Base);
            case 0x08: return Palette.color(QPalette::Text);
            case 0x0D: return Palette.color(QPalette::Highlight);
            case 0x0E: return Palette.color(QPalette::HighlightedText);
            case 0x0F: return Palette.color(QPalette::Button);
            case 0x11: return Palette.color(QPalette::Disabled, QPalette::Text);
            case 0x12: return Palette.color(QPalette::ButtonText);
            default: return Palette.color(QPalette::WindowText);
        }
    }
    // clNone has no RGB value and is shown as the palette base.
    if (Color == clNone) return Palette.color(QPalette::Base);
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

void SetColorDialogHook(std::function<std::optional<TColor>(TColor)> Hook) { gColorHook = std::move(Hook); }

std::optional<TColor> ChooseColorDialog(QWidget* Parent, TColor Initial) {
    // While a hook is set it answers instead of the dialog, and its result is returned unchanged,
    // including an empty one.
    if (gColorHook) return gColorHook(Initial);
    // With no parent, a default-constructed palette resolves system colours for the dialog's
    // starting colour.
    const QColor chosen = QColorDialog::getColor(SettingColor(Initial, Parent ? Parent->palette() : QPalette()), Parent,
                                                 QStringLiteral("色の設定"));
    // An invalid QColor means the dialog was cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}

// ---- TColorLookupComboBox

TColorLookupComboBox::TColorLookupComboBox(TColor Default, QWidget* Parent) : QComboBox(Parent), FDefault(Default) {
    // Row 0 is the default entry and the named colours follow it; SetColor and Color translate
    // between rows and values through ColorBoxIndex and ColorBoxValue.
    addItem(ColorIcon(SettingColor(Default, palette())), QString::fromUtf8(kDefaultColorName));
    for (const TNamedColor& c : NamedColors())
        addItem(ColorIcon(SettingColor(c.Color, palette())), QString::fromUtf8(c.Name.data(), qsizetype(c.Name.size())));
    // No entry is chosen until SetColor is called.
    setCurrentIndex(-1);
    // setCurrentIndex emits currentIndexChanged synchronously, so FSetting is still true during a
    // programmatic change and colorChosen is suppressed.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!FSetting) emit colorChosen();
    });
}

void TColorLookupComboBox::SetColor(TColor Value) {
    FSetting = true;
    setCurrentIndex(ColorBoxIndex(Value, FDefault));
    FSetting = false;
}

// ---- TColorSwatch

TColorSwatch::TColorSwatch(QWidget* Parent) : QPushButton(Parent) {
    setMinimumWidth(64);
    // Without this, the button could become the dialog's default when focused, and Enter would
    // open the colour dialog.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TColorSwatch::Choose);
}

// The colour is stored before the icon is redrawn, so Color() and the swatch always agree.
void TColorSwatch::SetColor(TColor Value) {
    FColor = Value;
    QPixmap pixmap(40, 14);
    pixmap.fill(SettingColor(Value, palette()));
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 39, 13);
    // Painting is ended before the pixmap is copied into the icon.
    p.end();
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

void TColorSwatch::Choose() {
    // A cancelled dialog leaves the colour unchanged and emits nothing.
    if (const auto chosen = ChooseColorDialog(this, FColor)) {
        SetColor(*chosen);
        emit colorChosen(*chosen);
    }
}

// ---- TColorItemList

TColorItemList::TColorItemList(QWidget* Parent) : QListWidget(Parent) {
    // The list owns the delegate as its Qt parent.
    setItemDelegate(new TColorItemDelegate(this));
    // All rows have the delegate's fixed height, so uniform sizes let the view skip measuring each
    // row.
    setUniformItemSizes(true);
}

void TColorItemList::SetItems(const TColorItemEditor& Editor) {
    // Signals are blocked while the rows are rebuilt and the current row is set, so listeners see
    // no intermediate selections.
    const QSignalBlocker block(this);
    clear();
    FColors.clear();
    FNameWidth = 0;
    for (const TColorItem& item : Editor.Items()) {
        const QString text = QString::fromStdString(item.Text);
        addItem(text);
        // FColors runs parallel to the rows and borrows each item's colour pointer, so the
        // editor's items must outlive the list's painting or be replaced by another SetItems.
        FColors.push_back(item.Color);
        // Only the name part is measured for the sample column's offset, not the whole
        // "name,sample" text.
        FNameWidth = std::max(FNameWidth, fontMetrics().horizontalAdvance(QString::fromStdString(std::string(ColorItemName(item.Text)))));
    }
    SetFallbacks(Editor.TextFallback(), Editor.BkFallback());
    setCurrentRow(Editor.Current());
}

const TFountainColor* TColorItemList::ColorOf(int Row) const {
    // Rows outside the list, including -1 when nothing is current, give nullptr, which the
    // delegate treats as no sample.
    return Row >= 0 && Row < int(FColors.size()) ? FColors[std::size_t(Row)] : nullptr;
}

// ---- TFontNameListBox

TFontNameListBox::TFontNameListBox(QWidget* Parent) : QListWidget(Parent) {
    Fill();
    // A click, or the keys moving through the list.
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
        // A null item, or a change made inside SetFontName, emits nothing.
        if (Item && !FSetting) emit fontNameChosen(Item->data(Qt::UserRole).toString());
    });
}

void TFontNameListBox::Fill() {
    QStringList japaneseMono, others;
    // Families of the Japanese writing system that also pass Monospaced go into the first group,
    // and every other public family goes into the second.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        (japanese.contains(family) && Monospaced(family) ? japaneseMono : others).append(family);
    }
    for (const QStringList* group : {&japaneseMono, &others}) {
        for (const QString& family : *group) {
            auto* item = new QListWidgetItem(family, this);
            // UserRole holds the family name itself, which FontName and SetFontName compare,
            // because the displayed text of a missing row carries an extra note.
            item->setData(Qt::UserRole, family);
            if (group == &japaneseMono) item->setToolTip(QStringLiteral("日本語の等幅フォント"));
        }
    }
}

void TFontNameListBox::SetFontName(const QString& Name) {
    FSetting = true;
    // The scope guard clears FSetting on each of the three return paths.
    const TScopeExit done([this] { FSetting = false; });
    // A missing row left by the previous call is removed first, so at most one such row exists.
    delete FMissing;
    FMissing = nullptr;
    for (int i = 0; i < count(); ++i) {
        // Family names match case-insensitively, so the list's spelling is selected.
        if (item(i)->data(Qt::UserRole).toString().compare(Name, Qt::CaseInsensitive) == 0) {
            setCurrentRow(i);
            scrollToItem(item(i));
            return;
        }
    }
    // An empty name selects nothing instead of adding a missing row.
    if (Name.isEmpty()) {
        setCurrentRow(-1);
        return;
    }
    // Kept as the choice: the setting goes on naming it, and the text is drawn with a stand-in.
    FMissing = new QListWidgetItem(Name + QStringLiteral("（インストールされていません）"));
    insertItem(0, FMissing);
    FMissing->setData(Qt::UserRole, Name);
    QFont font = FMissing->font();
    font.setItalic(true);
    FMissing->setFont(font);
    FMissing->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    FMissing->setToolTip(QStringLiteral("このフォントはインストールされていません。%1 で表示します。")
                             .arg(ResolveEditorFont(Name, 12).family()));
    setCurrentItem(FMissing);
    scrollToItem(FMissing);
}

QString TFontNameListBox::FontName() const {
    const QListWidgetItem* item = currentItem();
    // The UserRole value is returned, so a missing row gives back the name exactly as it was set.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// ---- TDragEdit

TDragEdit::TDragEdit(int Min, int Max, QWidget* Parent) : QLineEdit(Parent), FMin(Min), FMax(Max) {
    // The edit is wide enough for five digits plus 16 pixels for the frame and margins.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    setToolTip(QStringLiteral("%1 から %2 まで（上下にドラッグしても変えられます）").arg(Min).arg(Max));
}

int TDragEdit::Position() const {
    bool ok = false;
    // Surrounding spaces are ignored; text that is not an integer counts as 0.
    const int value = text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TDragEdit::SetPosition(int Value) {
    // The value is clamped into the range; an unchanged text emits nothing.
    const QString text = QString::number(std::clamp(Value, FMin, FMax));
    if (text == this->text()) return;
    setText(text);
    // setText does not emit textEdited, so it is emitted here to make a drag, wheel or key step
    // look to the dialog like typing.
    emit textEdited(text);
}

void TDragEdit::Step(int By) {
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    // Text that is not a number restarts at the minimum; for example, with a range of 1 to 100,
    // "500" plus one clamps to 100 and then to 100 again, and emits nothing.
    SetPosition(ok ? std::clamp(value, FMin, FMax) + By : FMin);
}

void TDragEdit::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && (Event->modifiers() & Qt::ControlModifier)) {
        // The start point is recorded and the press is not passed on, so the drag neither moves
        // the cursor nor selects text.
        FDragFromY = int(Event->position().y());
        FDragFromValue = Position();
        return;
    }
    QLineEdit::mousePressEvent(Event);
}

void TDragEdit::mouseMoveEvent(QMouseEvent* Event) {
    if (FDragFromY) {
        // Four pixels up is one step up.
        SetPosition(FDragFromValue + (*FDragFromY - int(Event->position().y())) / 4);
        return;
    }
    QLineEdit::mouseMoveEvent(Event);
}

void TDragEdit::mouseReleaseEvent(QMouseEvent* Event) {
    if (FDragFromY) {
        // The release that ends a drag is swallowed like its press.
        FDragFromY.reset();
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TDragEdit::wheelEvent(QWheelEvent* Event) {
    // An unfocused edit leaves the wheel to QLineEdit, so scrolling past it does not change the
    // value.
    if (!hasFocus()) {
        QLineEdit::wheelEvent(Event);
        return;
    }
    // Each wheel event is one step, whatever the size of its delta.
    Step(Event->angleDelta().y() > 0 ? 1 : -1);
    Event->accept();
}

void TDragEdit::keyPressEvent(QKeyEvent* Event) {
    // Up and Down step the value, and QLineEdit never sees them.
    if (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) {
        Step(Event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// ---- TStyleChecks

TStyleChecks::TStyleChecks(QWidget* Parent) : QWidget(Parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Check i stands for bit 1 << i in Style and SetStyle, so the caption order must follow the
    // bit order of TFontStyles.
    const char* captions[] = {"太字", "斜線", "下線", "取消線"};
    for (int i = 0; i < 4; ++i) {
        FChecks[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        layout->addWidget(FChecks[i]);
        // clicked, unlike toggled, is not emitted by setChecked, which is how SetStyle stays
        // silent.
        connect(FChecks[i], &QCheckBox::clicked, this, &TStyleChecks::styleChanged);
    }
}

TFontStyles TStyleChecks::Style() const {
    TFontStyles style = 0;
    for (int i = 0; i < 4; ++i)
        if (FChecks[i]->isChecked()) style |= TFontStyles(1 << i);
    return style;
}

void TStyleChecks::SetStyle(TFontStyles Style) {
    for (int i = 0; i < 4; ++i) FChecks[i]->setChecked(Style & (1 << i));
}

// ---- TPanelEx

TPanelEx::TPanelEx(QWidget* Parent) : QFrame(Parent) { setFrameShape(QFrame::NoFrame); }

void ShowFieldProblem(QWidget* Field, const std::string& Message) {
    if (!Field) return;
    // The field's own tooltip comes back once the text can be stored again.
    if (!Field->property("orvaneTip").isValid()) Field->setProperty("orvaneTip", Field->toolTip());
    // An empty message clears the style sheet and restores the saved tooltip.
    Field->setStyleSheet(Message.empty() ? QString() : QStringLiteral("background-color: #ffd8d8;"));
    Field->setToolTip(Message.empty() ? Field->property("orvaneTip").toString() : QString::fromStdString(Message));
}

}  // namespace orvane
