// The text commands on an editor without a window: each is one undo step that undo takes back
// byte for byte; the row after the last line break and a write-protected document are left alone.
#include "app/editcommands.h"
#include "document/docfixture.h"
#include "editor/controller.h"
#include "editor/fakesurface.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::sj;

// Each test gets a controller drawing on a fake surface, so the commands run without a window; the
// constructor shows the editor on that surface before any case runs.
struct EditCommandsTest : testing::Test {
    test::TFakeSurface Surface;
    TEditorController Editor{&Surface};
    EditCommandsTest() { test::ShowEditor(Editor, Surface, 60, 18, true); }
    // The caret goes to the first point, a selection starts there and is stretched to the second
    // point in whatever selection mode is current, so box cases must set the mode first.
    void Select(int Row1, int Col1, int Row2, int Col2) {
        Editor.SetRowCol(Row1, Col1);
        Editor.StartSelection();
        Editor.SetRowCol(Row2, Col2);
        Editor.UpdateSelection();
    }
    // The tests compare this count before and after a command to check that it added exactly one
    // step, or none when nothing changed.
    std::size_t Steps() { return Editor.Document().UndoEngine().UndoList.size(); }
};

// A case runs setup on the fixture to place the caret or selection, then runs command on the
// editor and compares the text with expected.
struct CommandCase {
    const char* name;
    std::string text;
    std::function<void(EditCommandsTest&)> setup;
    std::function<void(TEditorController&)> command;
    std::string expected;  // the text itself: nothing changed and no undo step
};

TEST_F(EditCommandsTest, EachCommandIsOneUndoStep) {
    const TLineOrder order = CodeUnitOrder;
    // ハ is a two-byte Shift_JIS character, so columns 0 to 4 cover it and "ab", and only the ASCII
    // letters may change.
    const std::string ha = sj("ハ");
    const CommandCase cases[] = {
        {"sort from the middle of the first line to the middle of the last", "b\r\nA\r\nc\r\n",
         [](auto& F) { F.Select(0, 1, 2, 1); }, [&](auto& E) { SortSelectedLines(E, order); }, "A\r\nb\r\nc\r\n"},
        {"sort: a selection ending at a line's start leaves that line", "b\r\na\r\nz\r\ny",
         [](auto& F) { F.Select(0, 0, 2, 0); }, [&](auto& E) { SortSelectedLines(E, order); }, "a\r\nb\r\nz\r\ny"},
        {"sort up to the row after the last line break", "b\r\na\r\n", [](auto& F) { F.Select(0, 0, 2, 0); },
         [&](auto& E) { SortSelectedLines(E, order); }, "a\r\nb\r\n"},
        {"sort within one row does nothing", "b a\r\n", [](auto& F) { F.Select(0, 0, 0, 3); },
         [&](auto& E) { SortSelectedLines(E, order); }, "b a\r\n"},
        {"trim right adds the final line break", "a  \r\n b\t", [](auto&) {},
         [](auto& E) { TrimDocument(E, TTrimSide::Right); }, "a\r\n b\r\n"},
        {"trim with nothing to trim", "a\r\n", [](auto&) {}, [](auto& E) { TrimDocument(E, TTrimSide::Both); },
         "a\r\n"},
        {"perl uncomment", "#a\r\n##b\r\nc", [](auto& F) { F.Select(0, 1, 2, 1); },
         [](auto& E) { PerlComment(E, false); }, "a\r\n#b\r\nc"},
        {"perl comment on the caret's line", "a\r\nb\r\n", [](auto& F) { F.Editor.SetRowCol(1, 1); },
         [](auto& E) { PerlComment(E, true); }, "a\r\n#b\r\n"},
        {"perl on the row after the last line break", "a\r\n", [](auto& F) { F.Editor.SetRowCol(1, 0); },
         [](auto& E) { PerlComment(E, true); }, "a\r\n"},
        {"double a middle line", "a\r\nbc\r\nd", [](auto& F) { F.Editor.SetRowCol(1, 1); },
         [](auto& E) { DoubleLine(E); }, "a\r\nbc\r\nbc\r\nd"},
        {"double the last line without a break", "a\r\nb", [](auto& F) { F.Editor.SetRowCol(1, 1); },
         [](auto& E) { DoubleLine(E); }, "a\r\nb\r\nb"},
        {"double on the row after the last line break", "a\r\n", [](auto& F) { F.Editor.SetRowCol(1, 0); },
         [](auto& E) { DoubleLine(E); }, "a\r\n"},
        {"ASCII upper case of a selection", ha + "ab\r\n", [](auto& F) { F.Select(0, 0, 0, 4); },
         [](auto& E) { TransformSelection(E, AsciiUpperCase); }, ha + "AB\r\n"},
        {"ASCII upper case of a box", "ab\r\ncd\r\n",
         [](auto& F) {
             // The box from (0,0) to (1,1) holds only column 0 of both rows: a and c become upper
             // case, b and d stay.
             F.Editor.SetSelectionMode(smBox);
             F.Select(0, 0, 1, 1);
         },
         [](auto& E) { TransformSelection(E, AsciiUpperCase); }, "Ab\r\nCd\r\n"},
        {"delete line breaks", "a\r\nb\r\nc", [](auto& F) { F.Select(0, 0, 2, 0); },
         [](auto& E) { TransformSelection(E, DeleteLineBreaks); }, "abc"},
    };
    // Text, selection and mode are reset for each case, so a box selection left by one case never
    // reaches the next.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Editor.Document().SetText(c.text);
        Editor.DropSelection();
        Editor.SetSelectionMode(smStream);
        c.setup(*this);
        // The count is taken after setup, so moving the caret or selecting never counts as a step.
        const std::size_t steps = Steps();
        c.command(Editor);
        EXPECT_EQ(Editor.Document().GetText(), c.expected);
        test::CheckDoc(Editor.Document());
        // A case whose expected text equals its input, such as sorting within one row, must add no
        // step.
        EXPECT_EQ(Steps(), steps + (c.expected == c.text ? 0 : 1));
        // A single undo must restore the input byte for byte, which shows the command's changes
        // form one step.
        if (Steps() > steps) {
            Editor.Undo();
            EXPECT_EQ(Editor.Document().GetText(), c.text) << "undo gives the bytes back";
        }
    }
}

TEST_F(EditCommandsTest, SortedLinesStaySelected) {
    Editor.Document().SetText("c\r\nb\r\na\r\nz");
    Select(0, 0, 2, 1);
    SortSelectedLines(Editor, CodeUnitOrder);
    // The selection ended at column 1 of row 2 but now covers the sorted lines whole with their
    // breaks, and "z" stays outside.
    EXPECT_EQ(Editor.SelText(), "a\r\nb\r\nc\r\n");
    // Up to the end of a text without a final line break.
    Editor.Document().SetText("b\r\na");
    Select(0, 0, 1, 1);
    SortSelectedLines(Editor, CodeUnitOrder);
    EXPECT_EQ(Editor.SelText(), "a\r\nb");
}

TEST_F(EditCommandsTest, DoubleLineCopiesTheCaretsLineWithWordWrap) {
    // At 20 bytes per row the 50-byte line takes rows 1 to 3 (20, 20 and 10 bytes), so row 3,
    // column 2 lies on its third row.
    Editor.WrapOption().SetWrapByte(20);
    Editor.SetWordWrap(true);
    const std::string longLine(50, 'x');
    Editor.Document().SetText("a\r\n" + longLine + "\r\nb\r\n");
    Editor.SetRowCol(3, 2);  // the third row of the long line
    DoubleLine(Editor);
    EXPECT_EQ(Editor.Document().GetText(), "a\r\n" + longLine + "\r\n" + longLine + "\r\nb\r\n");
    // The copy takes rows 4 to 6, and the caret keeps its place on the copy's third row: row 6,
    // column 2.
    EXPECT_EQ(Editor.Row(), 6);  // the same place on the copy
    EXPECT_EQ(Editor.Col(), 2);
    EXPECT_EQ(CaretLine(Editor), 3);
    EXPECT_EQ(RowOfLine(Editor, 3), 4);
    EXPECT_EQ(RowOfLine(Editor, 99), Editor.Document().LineToRow(LineCountOf(Editor) - 1));
}

TEST_F(EditCommandsTest, NothingChangesAWriteProtectedDocument) {
    const std::string text = "#b \r\na\r\n";
    const std::function<void(TEditorController&)> commands[] = {
        [](auto& E) { SortSelectedLines(E, CodeUnitOrder); }, [](auto& E) { TrimDocument(E, TTrimSide::Both); },
        [](auto& E) { PerlComment(E, true); },                 [](auto& E) { PerlComment(E, false); },
        [](auto& E) { DoubleLine(E); },                        [](auto& E) { TransformSelection(E, AsciiUpperCase); },
    };
    for (const auto& command : commands) {
        Editor.Document().SetText(text);
        Editor.SetReadOnly(true);
        // This selection gives every command something to change: a "#" to remove, a trailing
        // space to trim, lines out of order.
        Select(0, 0, 1, 1);
        const std::size_t steps = Steps();
        command(Editor);
        // With the document write-protected, each command must leave both the text and the undo
        // list as they were.
        EXPECT_EQ(Editor.Document().GetText(), text);
        EXPECT_EQ(Steps(), steps);
    }
    Editor.SetReadOnly(false);
}

}  // namespace
}  // namespace orvane
