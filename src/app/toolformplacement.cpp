/*
 * Reads and writes a tool panel's place as keys of its section in the settings file, and takes in
 * the bounds and dock size the window reports while the panel is in use. It also turns the kept
 * values back into bounds that fit a screen, or a dock size that fits the host. Sizes read or
 * reported as zero or negative are replaced or ignored, so these methods only ever store positive
 * sizes.
 */
#include "app/toolformplacement.h"

#include "files/inifile.h"

#include <algorithm>

namespace orvane {

namespace {

// A damaged file's 0 or -5 becomes Default.
int Positive(int Value, int Default) { return Value > 0 ? Value : Default; }

}  // namespace

void TOrvaneToolFormManager::LoadPlacement(const TIniFile& Ini, const std::string& Prefix) {
    const std::string& s = FSection;
    Floating = Ini.ReadBool(s, Prefix + ".Floating", false);
    DockSize = Positive(Ini.ReadInteger(s, Prefix + ".DockSize", kDefaultDockSize), kDefaultDockSize);
    FloatLeft = Ini.ReadInteger(s, Prefix + ".Left", kDefaultFloat);
    FloatTop = Ini.ReadInteger(s, Prefix + ".Top", kDefaultFloat);
    FloatWidth = Positive(Ini.ReadInteger(s, Prefix + ".Width", kDefaultFloatSize), kDefaultFloatSize);
    FloatHeight = Positive(Ini.ReadInteger(s, Prefix + ".Height", kDefaultFloatSize), kDefaultFloatSize);
    Visible = Ini.ReadBool(s, Prefix + ".Visible", false);
}

// The Visible field is not written. Shown goes under .Visible instead, so the field keeps the
// value read at start.
void TOrvaneToolFormManager::SavePlacement(TIniFile& Ini, bool Shown, const std::string& Prefix) const {
    const std::string& s = FSection;
    Ini.WriteBool(s, Prefix + ".Floating", Floating);
    Ini.WriteInteger(s, Prefix + ".DockSize", DockSize);
    Ini.WriteInteger(s, Prefix + ".Left", FloatLeft);
    Ini.WriteInteger(s, Prefix + ".Top", FloatTop);
    Ini.WriteInteger(s, Prefix + ".Width", FloatWidth);
    Ini.WriteInteger(s, Prefix + ".Height", FloatHeight);
    Ini.WriteBool(s, Prefix + ".Visible", Shown);
}

void TOrvaneToolFormManager::RememberFloatBounds(const TRectEdges& Bounds) {
    // A window being made or torn down has no size yet; its last real bounds stay.
    if (Bounds.Width() <= 0 || Bounds.Height() <= 0) return;
    FloatLeft = Bounds.Left;
    FloatTop = Bounds.Top;
    FloatWidth = Bounds.Width();
    FloatHeight = Bounds.Height();
}

// Zero or negative sizes are dropped, so DockSize keeps its last positive value.
void TOrvaneToolFormManager::RememberDockSize(int Size) {
    if (Size > 0) DockSize = Size;
}

TRectEdges TOrvaneToolFormManager::FloatBounds(const TRectEdges& Screen) const {
    // Sizes below kMinSize are raised first. The fallback is the default 256-square placed 32 in
    // from the work area's corner: a work area at 1920,0 gives 1952,32 to 2208,288.
    const int width = std::max(FloatWidth, kMinSize);
    const int height = std::max(FloatHeight, kMinSize);
    const TRectEdges wanted{FloatLeft, FloatTop, FloatLeft + width, FloatTop + height};
    const TRectEdges fallback{Screen.Left + kDefaultFloat, Screen.Top + kDefaultFloat,
                              Screen.Left + kDefaultFloat + kDefaultFloatSize, Screen.Top + kDefaultFloat + kDefaultFloatSize};
    return ClampToScreen(wanted, Screen, fallback);
}

int TOrvaneToolFormManager::DockExtent(int HostExtent) const {
    // std::max keeps most at or above kMinSize, so std::clamp's low never exceeds its high. Host
    // 600 gives 552; host 80 gives 32, raised to 48.
    const int most = std::max(HostExtent - kMinSize, kMinSize);
    return std::clamp(DockSize, kMinSize, most);
}

}  // namespace orvane
