// The text commands on an editor.
#include "app/editcommands.h"

#include "editor/controller.h"
#include "editor/lines.h"

#include <algorithm>

namespace orvane {
namespace {

// The character offset of the start of Line (0-based; the line count gives the end of a text
// that ends with a line break).
int LineStart(TEditorController& E, int Line) { return E.OffsetOf(0, E.Document().LineToRow(Line), 0); }

// Whether Row is the first row of its line.
bool StartsLine(const TEditorController& E, int Row) {
    const auto& doc = E.Document();
    return doc.LineToRow(doc.RowToLineCount(Row)) == Row;
}

// The text ends with a line break (the caret may stand on the row after it).
bool EndsWithLineBreak(const TEditorController& E) { return E.Document().LastAllowedRow() == E.RowCount(); }

// The lines [First, Last] of the selection or the caret's row; false for none.
bool SelectedLines(const TEditorController& E, int& First, int& Last) {
    const auto& doc = E.Document();
    int firstRow = E.Row(), lastRow = E.Row();
    if (E.Selected()) {
        firstRow = E.SelStartRow();
        lastRow = E.SelEndRow();
        // Ends at the start of a line (its end byte is the one before column 0): not that line.
        if (lastRow > firstRow && E.SelEndCol() < 0 && StartsLine(E, lastRow)) --lastRow;
    }
    First = doc.RowToLineCount(firstRow);
    Last = std::min(doc.RowToLineCount(lastRow), doc.LineCount() - 1);
    return First <= Last;
}

}  // namespace

bool SelectWholeLines(TEditorController& E) {
    int first = 0, last = 0;
    if (!SelectedLines(E, first, last)) {
        E.DropSelection();
        return false;
    }
    const int start = LineStart(E, first);
    const int end = LineStart(E, last) + int(E.Lines().Get(last).size());
    E.SetSelStart(start);
    E.SetSelLength(end - start);
    return true;
}

void TransformSelection(TEditorController& E, const std::function<std::string(std::string_view)>& Fn) {
    if (E.ReadOnly() || !E.Selected()) return;
    const std::string text = E.SelText();
    const std::string result = Fn(text);
    if (result == text) return;
    // A box's rows go back into the box, each to its own row.
    if (E.SelectionMode() == smBox)
        E.InsertBoxText(result);
    else
        E.SetSelText(result);
}

void TrimDocument(TEditorController& E, TTrimSide Side) {
    if (E.ReadOnly() || E.RowCount() == 0) return;
    const std::string text = E.Lines().GetTextStr();
    const std::string result = TrimLines(text, Side);
    if (result == text) return;
    // What writing the whole text as the selection does (one replace of every row, the caret
    // after it), without the two copies of the text that the selection's way makes.
    E.DropSelection();
    E.Document().ReplaceRows(0, E.RowCount(), result);
    E.SetSelStart(int(E.Document().GetTextLen()));
}

void SortSelectedLines(TEditorController& E, const TLineOrder& Order) {
    if (E.ReadOnly() || !E.Selected() || E.SelStartRow() == E.SelEndRow()) return;
    int first = 0, last = 0;
    if (!SelectedLines(E, first, last) || !SelectWholeLines(E)) return;
    const int start = E.SelStart();
    const std::string text = E.SelText();
    const std::string sorted = SortLines(text, E.CharMap(), Order);
    if (sorted != text) E.SetSelText(sorted);
    // The sorted lines stay selected, with the line break after them when there is one.
    const bool breakAfter = last + 1 < E.Document().LineCount() || EndsWithLineBreak(E);
    E.SetSelStart(start);
    E.SetSelLength(TextOffsetLength(sorted) + (breakAfter ? 2 : 0));
}

void PerlComment(TEditorController& E, bool Out) {
    if (E.ReadOnly() || !SelectWholeLines(E)) return;
    const std::string text = E.SelText();
    const std::string result = Out ? PerlCommentOut(text) : PerlUncomment(text);
    if (result != text) E.SetSelText(result);
}

void DoubleLine(TEditorController& E) {
    if (E.ReadOnly() || E.Row() >= E.RowCount()) return;
    const auto& doc = E.Document();
    const int row = E.Row(), col = E.Col();
    const int line = doc.RowToLineCount(row);
    if (line >= doc.LineCount()) return;
    const int rowInLine = row - doc.LineToRow(line);
    const std::string text = E.Lines().Get(line);
    // After the line's break; a last line without one gets one before the copy, the text keeping
    // its end as it was.
    if (line + 1 < doc.LineCount() || EndsWithLineBreak(E)) {
        E.SetSelStart(LineStart(E, line + 1));
        E.SetSelText(text + "\r\n");
    } else {
        E.SetSelStart(int(doc.GetTextLen()));
        E.SetSelText("\r\n" + text);
    }
    E.SetRowCol(doc.LineToRow(line + 1) + rowInLine, col);
}

int CaretLine(const TEditorController& E) { return E.Document().RowToLineCount(E.Row()) + 1; }

int LineCountOf(const TEditorController& E) { return E.Document().LineCount(); }

int RowOfLine(const TEditorController& E, int Line) {
    const auto& doc = E.Document();
    if (doc.LineCount() == 0) return 0;
    return doc.LineToRow(std::clamp(Line, 1, doc.LineCount()) - 1);
}

}  // namespace orvane
