// Regular-expression find and replace in an editor.
#include "search/regexfind.h"

#include "editor/controller.h"

#include <algorithm>

namespace orvane {

// Rows are joined as they are, and CR LF is added only after a row whose end is a line break, so
// the rows of one wrapped line stay together. For the rows "ab" (which ends a line) and "cd", the
// copy is "ab\r\ncd" and RowStarts is {0, 4, 6}.
TDocumentCopy CopyDocument(const TEditorScreenStrings& D) {
    TDocumentCopy c;
    c.Text.reserve(D.GetTextLen());
    c.RowStarts.reserve(std::size_t(D.GetCount()) + 1);
    for (int r = 0; r < D.GetCount(); ++r) {
        c.RowStarts.push_back(c.Text.size());
        c.Text += D.RowView(r);
        if (D.RowEndKind(r) == reLineBreak) c.Text += "\r\n";
    }
    c.RowStarts.push_back(c.Text.size());
    return c;
}

namespace {

}  // namespace

// Negative positions and lengths count as 0. The length comes from the selection, else from a hit
// the caret shows, else it is 0, so that Start == End stands for the caret.
void ShownRange(const TEditorController& E, std::size_t& Start, std::size_t& End) {
    Start = std::size_t(std::max(E.SelStart(), 0));
    std::size_t length = 0;
    if (E.Selected()) length = std::size_t(std::max(E.SelLength(), 0));
    else if (E.SelectionState() == ssHit) length = std::size_t(std::max(E.HitLength(), 0));
    End = Start + length;
}

namespace {

// Takes the first hit ScanRegExp gives in From..To, passing over an empty hit exactly at
// SkipEmptyAt so that a repeated find from the caret moves on. With no hit the result stays
// NotFound, and a given-up or cancelled scan carries its line.
TRegExpFound Forward(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t To,
                     std::size_t SkipEmptyAt, const std::atomic<bool>* Cancel) {
    TRegExpFound f;
    const TScanResult r = ScanRegExp(
        Text, R, From, To,
        [&](const TRegExpHit& H) {
            if (H.Start == H.End && H.Start == SkipEmptyAt) return true;
            f = {TRegExpFindResult::Found, H.Line, H.Start, H.End};
            return false;
        },
        Cancel);
    if (r.End == TScanEnd::LimitOver) return {TRegExpFindResult::LimitOver, r.Line, 0, 0};
    if (r.End == TScanEnd::Cancelled) return {TRegExpFindResult::Cancelled, r.Line, 0, 0};
    return f;
}

// LastRegExpHit gives the last hit that starts at or after From and ends at or before Before.
TRegExpFound Backward(std::string_view Text, const TLineRegExp& R, std::size_t From, std::size_t Before,
                      const std::atomic<bool>* Cancel) {
    TRegExpFound f;
    const TScanResult r = LastRegExpHit(
        Text, R, From, Before, [&](const TRegExpHit& H) { f = {TRegExpFindResult::Found, H.Line, H.Start, H.End}; },
        Cancel);
    if (r.End == TScanEnd::LimitOver) return {TRegExpFindResult::LimitOver, r.Line, 0, 0};
    if (r.End == TScanEnd::Cancelled) return {TRegExpFindResult::Cancelled, r.Line, 0, 0};
    return f;
}

}  // namespace

TRegExpFound FindRegExp(const TEditorController& Editor, std::string_view Text, const TLineRegExp& R, bool Down,
                        const std::atomic<bool>* Cancel) {
    std::size_t start, end;
    ShownRange(Editor, start, end);
    return FindRegExp(Text, start, end, R, Down, Cancel);
}

TRegExpFound FindRegExp(std::string_view Text, std::size_t start, std::size_t end, const TLineRegExp& R, bool Down,
                        const std::atomic<bool>* Cancel) {
    start = std::min(start, Text.size());
    end = std::min(end, Text.size());
    // Down searches from the selection's end to the text's end, passing over an empty hit at that
    // end; upwards searches from the text's start to the selection's start.
    TRegExpFound f = Down ? Forward(Text, R, end, Text.size(), end, Cancel) : Backward(Text, R, 0, start, Cancel);
    if (f.Result != TRegExpFindResult::NotFound) return f;
    // From the other end of the text, up to where this search began.
    f = Down ? Forward(Text, R, 0, Text.size(), std::string_view::npos, Cancel)
             : Backward(Text, R, 0, Text.size() + 1, Cancel);
    if (f.Result == TRegExpFindResult::Found) f.Result = TRegExpFindResult::Wrapped;
    return f;
}

TRegExpFound FindRegExpInSelection(const TEditorController& Editor, std::string_view Text, const TLineRegExp& R,
                                   bool Down, const std::atomic<bool>* Cancel) {
    std::size_t start, end;
    ShownRange(Editor, start, end);
    end = std::min(end, Text.size());
    // An empty or inverted range holds no hit, so the result is NotFound.
    if (start >= end) return {};
    return Down ? Forward(Text, R, start, end, std::string_view::npos, Cancel) : Backward(Text, R, start, end, Cancel);
}

void SelectHit(TEditorController& Editor, std::size_t Start, std::size_t End) {
    TEditorCaretLock lock(Editor);
    Editor.DropSelection();
    // Editor positions are int, so byte offsets are clamped to the largest int.
    Editor.SetSelStart(int(std::min<std::size_t>(Start, 0x7FFFFFFF)));
    Editor.SetSelLength(int(std::min<std::size_t>(End - Start, 0x7FFFFFFF)));
    Editor.ScrollCaret();
}

// Rewrites whole rows, from the row holding Plan.Start to the row holding the last byte before
// Plan.End. The new text is the first row's head before Plan.Start, then Plan.Text, then the rest
// of the last row with its CR LF. With RowStarts {0, 4, 6} and a plan over 1..5, rows 0 and 1
// become Text[0,1) + Plan.Text + Text[5,6).
void ApplyReplacePlan(TEditorController& Editor, const TDocumentCopy& Copy, const TReplacePlan& Plan) {
    if (Plan.Count == 0 || Copy.RowStarts.size() < 2) return;
    const std::vector<std::size_t>& starts = Copy.RowStarts;
    // The rows from the one of the first hit to the one of the last hit's end.
    auto rowOf = [&](std::size_t At) {
        // The final entry (the text's size) is left out of the search, so an offset at the text's
        // end maps to the last row.
        const auto it = std::upper_bound(starts.begin(), starts.end() - 1, At);
        return std::max(int(it - starts.begin()) - 1, 0);
    };
    const int first = rowOf(Plan.Start);
    // Plan.End - 1 keeps a plan that ends exactly at a row's start from taking that row too.
    const int last = std::max(first, rowOf(Plan.End > Plan.Start ? Plan.End - 1 : Plan.End));
    const std::size_t from = starts[std::size_t(first)];
    std::string text;
    text.reserve(Plan.Text.size() + (Plan.Start - from) + (starts[std::size_t(last) + 1] - Plan.End));
    text.append(Copy.Text, from, Plan.Start - from);
    text += Plan.Text;
    text.append(Copy.Text, Plan.End, starts[std::size_t(last) + 1] - Plan.End);
    TEditorCaretLock lock(Editor);
    Editor.DropSelection();
    Editor.Document().ReplaceRows(first, last - first + 1, text);
    // Plan.Text also holds the kept text between hits, so Start plus its size lands right after
    // the last replacement.
    Editor.SetSelStart(int(std::min<std::size_t>(Plan.Start + Plan.Text.size(), 0x7FFFFFFF)));
}

}  // namespace orvane
