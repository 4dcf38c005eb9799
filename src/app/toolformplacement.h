// Where a tool panel stands: docked at its side of the main window with a size, or floating as a
// window of its own with bounds, and whether it is shown. Kept in the main settings file in the
// panel's section, read at start and written at exit.
#pragma once

#include "app/settings.h"

#include <string>

namespace orvane {

class TIniFile;

enum class TDockSide { Left, Top, Right, Bottom };

class TOrvaneToolFormManager {
public:
    static constexpr int kDefaultDockSize = 128;
    static constexpr int kDefaultFloat = 32;       // left and top
    static constexpr int kDefaultFloatSize = 256;  // width and height
    // A panel is never smaller than this, docked or floating: a zero-wide panel cannot be found
    // to be dragged back.
    static constexpr int kMinSize = 48;

    TOrvaneToolFormManager(TDockSide Side, std::string Section) : FSide(Side), FSection(std::move(Section)) {}

    TDockSide Side() const noexcept { return FSide; }
    const std::string& Section() const noexcept { return FSection; }
    bool Horizontal() const noexcept { return FSide == TDockSide::Left || FSide == TDockSide::Right; }

    bool Floating = false;
    int DockSize = kDefaultDockSize;  // width at the left or right, height at the top or bottom
    int FloatLeft = kDefaultFloat, FloatTop = kDefaultFloat;
    int FloatWidth = kDefaultFloatSize, FloatHeight = kDefaultFloatSize;
    bool Visible = false;  // as read at start; the window knows whether the panel is shown now

    // Reads the keys <Prefix>.Floating, .DockSize, .Left, .Top, .Width, .Height and .Visible of
    // the panel's section. Sizes that are not positive (a damaged file) take their defaults.
    void LoadPlacement(const TIniFile& Ini, const std::string& Prefix = "Form");
    // Writes the same keys; Shown is whether the panel is shown now.
    void SavePlacement(TIniFile& Ini, bool Shown, const std::string& Prefix = "Form") const;

    // The floating window's bounds as they are now (kept only while it floats).
    void RememberFloatBounds(const TRectEdges& Bounds);
    // The docked panel was resized by its splitter to Size pixels across.
    void RememberDockSize(int Size);

    // The floating bounds moved and shrunk to lie in Screen's work area, so that a panel saved
    // on a larger screen or on a monitor that is gone comes back where it can be seen.
    TRectEdges FloatBounds(const TRectEdges& Screen) const;
    // The docked size for a host HostExtent pixels across on the panel's axis: at least
    // kMinSize, and leaving the documents at least kMinSize as well.
    int DockExtent(int HostExtent) const;

private:
    TDockSide FSide;
    std::string FSection;
};

}  // namespace orvane
