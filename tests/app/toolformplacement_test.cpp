// A tool panel's place in the settings file, and how a floating panel is brought back onto the
// screen, without a window.
#include "app/toolformplacement.h"
#include "files/inifile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

using M = TOrvaneToolFormManager;

// An empty settings file gives the defaults: a hidden, docked panel 128 wide, whose floating place
// is 32,32 with a size of 256 square.
TEST(ToolFormPlacement, NoSettingsGiveAClosedPanelDocked128Wide) {
    M m(TDockSide::Left, "FileList");
    m.LoadPlacement(TIniFile());
    EXPECT_FALSE(m.Floating);
    EXPECT_FALSE(m.Visible);
    EXPECT_EQ(m.DockSize, 128);
    // TRectEdges holds left, top, right and bottom edges, so 288 is 32 + 256.
    EXPECT_EQ((TRectEdges{m.FloatLeft, m.FloatTop, m.FloatLeft + m.FloatWidth, m.FloatTop + m.FloatHeight}),
              (TRectEdges{32, 32, 288, 288}));
}

TEST(ToolFormPlacement, RoundTripsThroughTheSettingsTextInItsOwnSection) {
    // Docked with a dragged size, and floating with moved bounds, each in its own section.
    M docked(TDockSide::Bottom, "MessagePanel");
    docked.RememberDockSize(200);
    M floating(TDockSide::Right, "CodeExplorer");
    floating.Floating = true;
    // Edges in, size out: -300 to -10 gives a width of 290, and 40 to 540 a height of 500, as the
    // file shows.
    floating.RememberFloatBounds({-300, 40, -10, 540});  // a monitor left of the primary one
    // Through the file, as at exit and at the next start.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("orvane-placement-" + std::to_string(::getpid()) + ".ini");
    TIniFile ini(file.string());
    // The existing key in the section is kept, and the panel's keys are written after it.
    ini.SetText("[CodeExplorer]\nOther=kept\n");
    // The second argument becomes Form.Visible: true writes 1 and false writes 0.
    docked.SavePlacement(ini, true);
    floating.SavePlacement(ini, false);
    // Written to disk and read back as raw text, so the exact keys and their order are checked.
    ini.UpdateFile();
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The docked panel still stores the default floating place, 32 and 256.
    EXPECT_NE(text.find("[MessagePanel]\nForm.Floating=0\nForm.DockSize=200\nForm.Left=32\nForm.Top=32\n"
                        "Form.Width=256\nForm.Height=256\nForm.Visible=1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Other=kept\nForm.Floating=1\nForm.DockSize=128\nForm.Left=-300\nForm.Top=40\n"
                        "Form.Width=290\nForm.Height=500\nForm.Visible=0\n"),
              std::string::npos)
        << text;

    // A new reader of the same file, as at the next start.
    const TIniFile again(file.string());
    M d2(TDockSide::Bottom, "MessagePanel"), f2(TDockSide::Right, "CodeExplorer");
    d2.LoadPlacement(again);
    f2.LoadPlacement(again);
    EXPECT_TRUE(d2.Visible);
    EXPECT_FALSE(d2.Floating);
    EXPECT_EQ(d2.DockSize, 200);
    EXPECT_TRUE(f2.Floating);
    EXPECT_FALSE(f2.Visible);
    std::filesystem::remove(file);
    EXPECT_EQ((std::array{f2.FloatLeft, f2.FloatTop, f2.FloatWidth, f2.FloatHeight}), (std::array{-300, 40, 290, 500}));
}

// A zero or negative size and values that are not numbers each fall back to their default, while
// the valid Visible key is still read.
TEST(ToolFormPlacement, DamagedOrEmptySizesTakeTheirDefaults) {
    TIniFile ini;
    ini.SetText("[FileList]\nForm.DockSize=0\nForm.Width=-20\nForm.Height=abc\nForm.Left=x\nForm.Visible=1\n");
    M m(TDockSide::Left, "FileList");
    m.LoadPlacement(ini);
    EXPECT_EQ(m.DockSize, 128);
    EXPECT_EQ(m.FloatWidth, 256);
    EXPECT_EQ(m.FloatHeight, 256);
    EXPECT_EQ(m.FloatLeft, 32);
    EXPECT_TRUE(m.Visible);

    // A window being torn down reports no size: the last real bounds and size stay.
    m.RememberFloatBounds({10, 10, 10, 300});
    // A zero-width bounds and a dock size of 0 are both ignored.
    m.RememberDockSize(0);
    EXPECT_EQ(m.FloatLeft, 32);
    EXPECT_EQ(m.FloatWidth, 256);
    EXPECT_EQ(m.DockSize, 128);
}

// FloatBounds shrinks the bounds to the screen and then shifts them inside it; for example,
// 1200,700 at 300x400 on a 1280x800 screen becomes left 980 and top 400, so the panel ends at the
// screen's right and bottom edges.
TEST(ToolFormPlacement, FloatingBoundsComeBackOntoTheVisibleScreen) {
    const TRectEdges screen{0, 0, 1280, 800};
    const TRectEdges second{1280, 0, 2560, 1024};  // a second monitor at the right
    struct Case {
        const char* What;
        int Left, Top, Width, Height;
        TRectEdges Screen, Want;
    } cases[] = {
        {"inside stays", 100, 120, 300, 400, screen, {100, 120, 400, 520}},
        {"past the right and bottom edges moves in", 1200, 700, 300, 400, screen, {980, 400, 1280, 800}},
        {"saved on a larger screen shrinks", 0, 0, 1600, 1200, screen, {0, 0, 1280, 800}},
        {"on a monitor that is gone comes back", 3000, 1500, 300, 400, screen, {980, 400, 1280, 800}},
        {"left of the screen moves in", -500, -30, 300, 400, screen, {0, 0, 300, 400}},
        {"on a second monitor stays there", 1400, 50, 300, 400, second, {1400, 50, 1700, 450}},
        {"a sliver is never zero wide", 100, 100, 1, 1, screen, {100, 100, 148, 148}},
    };
    for (const Case& c : cases) {
        M m(TDockSide::Right, "CodeExplorer");
        m.FloatLeft = c.Left;
        m.FloatTop = c.Top;
        m.FloatWidth = c.Width;
        m.FloatHeight = c.Height;
        EXPECT_EQ(m.FloatBounds(c.Screen), c.Want) << c.What;
    }
}

// DockExtent keeps the size between kMinSize and the host's size minus kMinSize; with no stored
// size it is 128.
TEST(ToolFormPlacement, DockedSizeIsNeverZeroAndLeavesTheDocumentsRoom) {
    M m(TDockSide::Left, "FileList");
    EXPECT_EQ(m.DockExtent(1000), 128);
    m.RememberDockSize(3);
    EXPECT_EQ(m.DockExtent(1000), M::kMinSize);
    m.RememberDockSize(5000);
    // 5000 does not fit a host of 1000, so the docked panel leaves kMinSize for the documents.
    EXPECT_EQ(m.DockExtent(1000), 1000 - M::kMinSize);
    EXPECT_EQ(m.DockExtent(0), M::kMinSize);  // a host not laid out yet
}

}  // namespace
}  // namespace orvane
