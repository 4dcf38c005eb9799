// Regular-expression find and replace in an editor: the document's text searched line by line
// from the caret or the selection, and a replace-all applied as one change of the document.
#pragma once

#include "search/regexsearch.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane {

class TEditorController;
class TEditorScreenStrings;

// A copy of a document's text as the search sees it (CR LF after each row that ends a line) and
// where each row starts in it, then the text's size.
struct TDocumentCopy {
    std::string Text;
    std::vector<std::size_t> RowStarts;
};
TDocumentCopy CopyDocument(const TEditorScreenStrings& Document);

enum class TRegExpFindResult : std::uint8_t { NotFound, Found, Wrapped, LimitOver, Cancelled };
struct TRegExpFound {
    TRegExpFindResult Result = TRegExpFindResult::NotFound;
    std::size_t Line = 0;  // LimitOver: the 0-based line where matching was given up
    std::size_t Start = 0, End = 0;  // Found, Wrapped: the hit in Text
};

// The next hit after the selection (before it, upwards) or from the caret, going on from the
// other end of Text when there is none that way; an empty hit at the caret itself is passed over.
// Nothing is changed in the editor.
TRegExpFound FindRegExp(const TEditorController& Editor, std::string_view Text, const TLineRegExp& R, bool Down,
                        const std::atomic<bool>* Cancel = nullptr);
// The same from a selection (or caret, Start == End) given as bytes of Text: no editor is read,
// so that it may run on another thread.
TRegExpFound FindRegExp(std::string_view Text, std::size_t Start, std::size_t End, const TLineRegExp& R, bool Down,
                        const std::atomic<bool>* Cancel = nullptr);
// The selection (or a hit shown by the caret) of Editor as bytes of its text; the caret when
// there is none.
void ShownRange(const TEditorController& Editor, std::size_t& Start, std::size_t& End);
// The first (upwards: last) hit inside the selection.
TRegExpFound FindRegExpInSelection(const TEditorController& Editor, std::string_view Text, const TLineRegExp& R,
                                   bool Down, const std::atomic<bool>* Cancel = nullptr);
// Selects a hit and brings it into view.
void SelectHit(TEditorController& Editor, std::size_t Start, std::size_t End);

// Puts Plan into the document the copy was taken of, as one change (one undo step); the caret
// goes after the last replacement. The document must not have changed since the copy.
void ApplyReplacePlan(TEditorController& Editor, const TDocumentCopy& Copy, const TReplacePlan& Plan);

}  // namespace orvane
