// Small widgets of the style dialogs: the colour box, the colour swatch, the colour item list,
// the font name list, the numeric edit that a drag changes, and the panel that enables its
// controls with itself.
#pragma once

#include "base/graphics.h"
#include "styles/styleedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <optional>

namespace orvane {

// The QColor of a setting's colour; system colours through the palette's roles.
QColor SettingColor(TColor Color, const QPalette& Palette);
// A colour chosen in the colour dialog, starting from Initial; nothing when cancelled.
std::optional<TColor> ChooseColorDialog(QWidget* Parent, TColor Initial);
// Tests answer the colour dialog themselves while the hook is set.
void SetColorDialogHook(std::function<std::optional<TColor>(TColor Initial)> Hook);

// A drop-down list of colours: "標準" carrying the box's default colour, then the sixteen named
// colours. Setting a colour that no entry has shows no entry; setting never counts as a change
// by the user (colourChosen is sent only for the user's choices).
class TColorLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TColorLookupComboBox(TColor Default, QWidget* Parent = nullptr);

    TColor DefaultColor() const noexcept { return FDefault; }
    // clNone while no entry is chosen.
    TColor Color() const noexcept { return ColorBoxValue(currentIndex(), FDefault); }
    void SetColor(TColor Value);

signals:
    void colorChosen();

private:
    TColor FDefault;
    bool FSetting = false;
};

// A button that shows a colour; a click asks for another one in the colour dialog.
class TColorSwatch : public QPushButton {
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget* Parent = nullptr);
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor Value);

signals:
    // The user chose a colour (already shown).
    void colorChosen(TColor Value);

private:
    void Choose();
    TColor FColor = clNone;
};

// A list of colour items: each row shows the item's name and, beside it, its sample text in the
// item's colours and style. Items come from a TColorItemEditor; Refresh repaints after changes.
class TColorItemList : public QListWidget {
    Q_OBJECT

public:
    explicit TColorItemList(QWidget* Parent = nullptr);
    void SetItems(const TColorItemEditor& Editor);
    // Fallback colours for a colour that is not set.
    void SetFallbacks(TColor Text, TColor Bk) noexcept { FTextFallback = Text, FBkFallback = Bk; }
    void Refresh() { viewport()->update(); }

    TColor TextFallback() const noexcept { return FTextFallback; }
    TColor BkFallback() const noexcept { return FBkFallback; }
    const TFountainColor* ColorOf(int Row) const;
    int NameWidth() const noexcept { return FNameWidth; }

private:
    std::vector<const TFountainColor*> FColors;
    TColor FTextFallback = clWindowText;
    TColor FBkFallback = clWindow;
    int FNameWidth = 0;
};

// The installed font families, the Japanese monospace ones first. A name that is not installed
// here stays the list's choice and is shown as such, never silently replaced by another.
class TFontNameListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TFontNameListBox(QWidget* Parent = nullptr);
    void SetFontName(const QString& Name);
    QString FontName() const;

signals:
    // The user picked a name in the list (by the mouse or the keys).
    void fontNameChosen(const QString& Name);

private:
    void Fill();
    QListWidgetItem* FMissing = nullptr;  // the row of a name that is not installed
    bool FSetting = false;
};

// A numeric edit with a minimum and a maximum: the text is what was typed (checked by the
// dialog), Position is its integer value (0 when it is no number); a vertical drag with Ctrl
// and the left button, the wheel and the Up/Down keys step it within the range.
class TDragEdit : public QLineEdit {
    Q_OBJECT

public:
    TDragEdit(int Min, int Max, QWidget* Parent = nullptr);
    int Position() const;
    void SetPosition(int Value);
    int Minimum() const noexcept { return FMin; }
    int Maximum() const noexcept { return FMax; }

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Step(int By);
    int FMin, FMax;
    std::optional<int> FDragFromY;
    int FDragFromValue = 0;
};

// The four style checks "太字", "斜線", "下線", "取消線" (bold, italic, underline, strike-out).
class TStyleChecks : public QWidget {
    Q_OBJECT

public:
    explicit TStyleChecks(QWidget* Parent = nullptr);
    TFontStyles Style() const;
    // Setting is no change by the user: styleChanged is not sent.
    void SetStyle(TFontStyles Style);

signals:
    void styleChanged();

private:
    QCheckBox* FChecks[4] = {};
};

// A panel whose enabled state is that of every control on it.
class TPanelEx : public QFrame {
    Q_OBJECT

public:
    explicit TPanelEx(QWidget* Parent = nullptr);
};

// Marks a field whose text cannot be stored (Message not empty) and tells why in its tooltip.
void ShowFieldProblem(QWidget* Field, const std::string& Message);

}  // namespace orvane
