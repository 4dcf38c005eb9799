// The text commands on an editor, without a window: each reads the editor's text through its
// public interface, transforms it (transform.h) and writes it back as one undo step. None of
// them changes a read-only editor; a command that would change nothing leaves the text and the
// undo list alone.
#pragma once

#include "app/transform.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

class TEditorController;

// Extends the selection (or the caret's row) to whole lines: from the start of the first line to
// the end of the last, its line break not taken. A selection that ends at the start of a line
// does not take that line. False, nothing selected, when the caret stands on the row after the
// last line break with nothing selected.
bool SelectWholeLines(TEditorController& Editor);

// The selection replaced by Fn of its text (nothing without a selection); a box selection's rows
// are replaced each in its row.
void TransformSelection(TEditorController& Editor, const std::function<std::string(std::string_view)>& Fn);

// The whole document trimmed line by line (the text then ends with a line break).
void TrimDocument(TEditorController& Editor, TTrimSide Side);

// The whole lines of a selection that spans more than one row, sorted in Order; they stay
// selected, their final line break with them when one follows.
void SortSelectedLines(TEditorController& Editor, const TLineOrder& Order);

// "#" put before (Out) or taken from the start of every line of the selection or the caret's line.
void PerlComment(TEditorController& Editor, bool Out);

// The caret's line copied below itself; the caret goes to the same place on the copy. Nothing on
// the row after the last line break.
void DoubleLine(TEditorController& Editor);

// The caret's line, 1-based as the status bar shows it, and the number of lines.
int CaretLine(const TEditorController& Editor);
int LineCountOf(const TEditorController& Editor);
// The first row of line Line (1-based; clamped to the lines there are).
int RowOfLine(const TEditorController& Editor, int Line);

}  // namespace orvane
