// The handlers of the text commands (clipboard extras, case, trims, indents, Perl comments, sort,
// date, lines, repeated insert, break at a string, jumps, count) and of the key assignment. Each
// is thin: the work is done by editcommands.h and transform.h.
#include "app/collation.h"
#include "app/datetimeformat.h"
#include "app/editcommands.h"
#include "app/keydialog.h"
#include "app/mainwindow.h"
#include "app/transformdialogs.h"
#include "files/unicode.h"
#include "platform/clipboard.h"
#include "platform/questions.h"

#include <QApplication>
#include <QCursor>

#include <functional>

namespace orvane {
namespace {

// The busy cursor while a command runs over the whole text.
struct TWaitCursor {
    // The constructor sets the wait cursor and the destructor restores it, so the cursor comes
    // back even when the command returns early or throws; copying is removed so each object
    // restores exactly once.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

// Assigns handlers straight into FCommands, replacing whatever BindHandlers set for the same
// names.
void TForm1::BindTransformHandlers() {
    // On the active editor, when there is one; a command that changes text does nothing while the
    // document is write-protected (whatever the state of its menu entry).
    auto on = [this](std::string_view Name, std::function<void(TOrvaneEditor&)> Handler) {
        const int i = FindCommand(Name);
        if (i < 0) return;
        // Edits is read once when binding; ReadOnly is checked each time the command runs.
        const bool edits = CommandTable()[std::size_t(i)].Edits;
        FCommands[std::size_t(i)]->Handler = [this, edits, Handler] {
            TOrvaneEditor* editor = ActiveEditor();
            if (!editor || (edits && editor->ReadOnly())) return;
            Handler(*editor);
        };
    };
    // Text of the settings (UTF-8) as the document's bytes.
    auto sjis = [](TOrvaneEditor& E, const std::string& Utf8) { return Utf8ToSjis(Utf8, E.CharMap(), nullptr); };

    // ---- clipboard
    on("actAddCopy", [](TOrvaneEditor& E) {
        // Without a selection, nothing is added.
        if (E.Selected()) AppendClipboardText(E.SelText(), E.CharMap());
    });
    on("actAddCut", [](TOrvaneEditor& E) {
        // Appends the selection to the clipboard, then removes it from the text; nothing happens
        // without a selection.
        if (!E.Selected()) return;
        AppendClipboardText(E.SelText(), E.CharMap());
        E.DeleteSelection();
    });
    on("actCopyAll", [](TOrvaneEditor& E) { SetClipboardText(E.Lines().GetTextStr(), false, E.CharMap()); });
    on("actQuoteCopy", [this, sjis](TOrvaneEditor& E) {
        // Every line of the selection gets the configured quote mark, converted to the document's
        // bytes first.
        if (E.Selected()) SetClipboardText(QuoteLines(E.SelText(), sjis(E, FSettings.Config.QuoteMark)), false, E.CharMap());
    });
    on("actQuotePaste", [this, sjis](TOrvaneEditor& E) {
        if (!ClipboardHasText()) return;
        const std::string text = ClipboardText(E.CharMap());
        // The quoted clipboard text replaces the selection.
        E.SetSelText(QuoteLines(text, sjis(E, FSettings.Config.QuoteMark)));
    });

    // ---- conversion of the selection
    on("actUpperCase", [](TOrvaneEditor& E) { TransformSelection(E, AsciiUpperCase); });
    on("actLowerCase", [](TOrvaneEditor& E) { TransformSelection(E, AsciiLowerCase); });
    // Unlike actUpperCase and actLowerCase, these two pass the document's character map to the
    // locale-aware conversion.
    on("actAnsiUpperCase", [](TOrvaneEditor& E) {
        TransformSelection(E, [&](std::string_view T) { return LocaleUpperCase(T, E.CharMap()); });
    });
    on("actAnsiLowerCase", [](TOrvaneEditor& E) {
        TransformSelection(E, [&](std::string_view T) { return LocaleLowerCase(T, E.CharMap()); });
    });
    on("actDeleteReturn", [](TOrvaneEditor& E) { TransformSelection(E, DeleteLineBreaks); });
    on("actTagBR", [](TOrvaneEditor& E) { E.SetSelText("<br>"); });
    on("actCharToReturn", [this](TOrvaneEditor& E) {
        const std::optional<TBreakAtChoice> choice = ShowBreakAtDialog(this);
        // The dialog is modal; its result is dropped if the active editor is no longer E or has
        // become write-protected meanwhile.
        if (!choice || ActiveEditor() != &E || E.ReadOnly()) return;
        // Without a selection, the whole document is broken at the string.
        if (!E.Selected()) E.SelectAll();
        const std::string needle = Utf8ToSjis(choice->Text, E.CharMap(), nullptr);
        TransformSelection(E, [&](std::string_view T) { return BreakAtString(T, needle, choice->Where); });
    });

    // ---- the whole document
    auto trim = [](TTrimSide Side) {
        // One handler per side, each under the wait cursor since TrimDocument goes over the whole
        // text.
        return [Side](TOrvaneEditor& E) {
            const TWaitCursor wait;
            TrimDocument(E, Side);
        };
    };
    on("actTrimRight", trim(TTrimSide::Right));
    on("actTrimLeft", trim(TTrimSide::Left));
    on("actTrim", trim(TTrimSide::Both));

    // ---- lines
    on("actTabIndent", [](TOrvaneEditor& E) {
        // Tab indent needs a selection; the other three indent commands run without one.
        if (E.Selected()) E.TabIndentBlock();
    });
    on("actTabUnIndent", [](TOrvaneEditor& E) { E.TabUnindentBlock(); });
    on("actIndent", [](TOrvaneEditor& E) { E.IndentBlock(); });
    on("actUnIndent", [](TOrvaneEditor& E) { E.UnindentBlock(); });
    on("actPerlCommentOut", [](TOrvaneEditor& E) { PerlComment(E, true); });
    on("actPerlExtractCommentChar", [](TOrvaneEditor& E) { PerlComment(E, false); });
    on("actSort", [](TOrvaneEditor& E) {
        const TWaitCursor wait;
        // The selected lines are reordered by the stable Japanese collation order from
        // JapaneseOrder.
        SortSelectedLines(E, JapaneseOrder);
    });
    on("actDouble", [](TOrvaneEditor& E) { DoubleLine(E); });
    on("actDeleteLine", [](TOrvaneEditor& E) { E.DeleteRow(E.Row()); });
    on("actDate", [this, sjis](TOrvaneEditor& E) {
        // The settings' date format is expanded for the current local time and then converted to
        // the document's bytes.
        E.SetSelText(sjis(E, FormatDateTime(FSettings.Config.DateTimeFormat, LocalDateTimeNow())));
    });
    on("actInsert", [this](TOrvaneEditor& E) {
        const std::optional<TInsertChoice> choice = ShowInsertDialog(this);
        if (!choice || ActiveEditor() != &E || E.ReadOnly()) return;
        const std::string text = Utf8ToSjis(choice->Text, E.CharMap(), nullptr);
        // An empty conversion inserts nothing; otherwise the text is repeated Count times with
        // choice->Break.
        if (!text.empty()) E.SetSelText(RepeatText(text, choice->Count, choice->Break));
    });

    // ---- jumps
    on("actJumpTop", [](TOrvaneEditor& E) { E.SetSelStart(0); });
    // The text length is the offset just past the last character, so the caret goes to the very
    // end.
    on("actJumpBottom", [](TOrvaneEditor& E) { E.SetSelStart(int(E.Document().GetTextLen())); });
    on("actJumpCursor", [](TOrvaneEditor& E) {
        E.SetTopRow(E.Row());
        E.SetCol(E.Col());
    });
    on("actJump", [this](TOrvaneEditor& E) {
        const std::optional<int> line = ShowJumpDialog(this, CaretLine(E), LineCountOf(E));
        // A cancelled dialog, a changed editor or a text of zero lines ends here.
        if (!line || ActiveEditor() != &E || LineCountOf(E) == 0) return;
        // The line is clamped to 1..LineCountOf(E) and made zero-based: 500 typed in a 120-line
        // text goes to row index 119.
        GotoLinePosition(std::clamp(*line, 1, LineCountOf(E)) - 1, 0);
    });

    on("actCount", [this](TOrvaneEditor& E) {
        Inform(this, CountMessage(CountChars(E.Lines().GetTextStr(), E.CharMap())));
    });

    // Key assignment needs no editor, so it bypasses on and runs even with no document open.
    if (const int i = FindCommand("actKeyConfig"); i >= 0) FCommands[std::size_t(i)]->Handler = [this] { RunKeyConfig(*this); };
}

}  // namespace orvane
