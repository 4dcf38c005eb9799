// What the syntax-mode fuzz targets check, for every mode alike: rows made of the input, every
// row scanned from an exact-size copy (so that any read outside it is caught) with sound tokens,
// and re-tokenizing from any row giving the states of a full pass.
#pragma once

#include "document/rowlist.h"
#include "modes/fountain.h"
#include "modes/parser.h"
#include "modes/tokenize.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orvane::fuzz {

[[noreturn]] inline void Fail(const char* Who, const char* What) {
    std::fprintf(stderr, "%s: %s\n", Who, What);
    std::abort();
}

// Rows of Data[From, Size): a row ends at '\n' (line break) or '\v' (wrapped), '\r' is dropped;
// a wrapped row is never the last.
inline void SplitRows(const std::uint8_t* Data, std::size_t Size, std::size_t From, TEditorStringList& Rows) {
    std::string row;
    for (std::size_t i = From; i <= Size; ++i) {
        if (i == Size || Data[i] == '\n' || Data[i] == '\v') {
            const int r = Rows.Add(row);
            Rows.SetRowEndKind(r, (i < Size && Data[i] == '\v') ? reWrapped : reLineBreak);
            row.clear();
        } else if (Data[i] != '\r') {
            row += static_cast<char>(Data[i]);
        }
    }
    Rows.SetRowEndKind(Rows.Count() - 1, reEndOfText);
}

// Tokenizes every row from the top; returns the state stored with each.
inline std::vector<TRowAttributeData> TokenizeFully(TFountain& Mode, TEditorStringList& Rows) {
    TTokenizeView full;
    full.InitBracketsFull = true;
    TokenizeAllRows(Mode, Rows, full);
    std::vector<TRowAttributeData> states(Rows.Count());
    for (int r = 0; r < Rows.Count(); ++r) Rows.GetRowAttributeData(r, states[r]);
    return states;
}

// Scans Text in State from an exact-size copy. Own is the length of the row itself when Text is
// a wrapped row followed by the next one: tokens must start in it. Every token must lie inside
// the text, take at least one byte and come in order; kind 0 only ends the text. With ToTheEnd,
// only blanks may follow the last token of a text that holds the whole row.
inline void ScanExact(TFountainParser& Parser, const std::string& Text, std::size_t Own, const TRowAttributeData& State,
                      bool ToTheEnd, const char* Who) {
    std::unique_ptr<char[]> exact(new char[Text.size() ? Text.size() : 1]);
    std::copy(Text.begin(), Text.end(), exact.get());
    Parser.BeginRow(std::string_view(exact.get(), Text.size()), State);
    int end = 0;
    for (std::size_t n = 0;; ++n) {
        if (n > Text.size() + 1) Fail(Who, "scanning does not end");
        const TTokenKind kind = Parser.NextToken();
        if (kind == tokEnd) break;
        if (Parser.TokenPos() < end) Fail(Who, "tokens overlap");
        if (Parser.TokenLength() <= 0) Fail(Who, "empty token");
        end = Parser.TokenPos() + Parser.TokenLength();
        if (end > static_cast<int>(Text.size())) Fail(Who, "token runs past the text");
        Parser.ColorForToken();
        Parser.IsReservedWord();
        if (static_cast<std::size_t>(Parser.TokenPos()) >= Own) break;
    }
    if (!ToTheEnd || Own < Text.size()) return;
    // Only blanks may follow the end of the tokens (the text holds no line breaks).
    for (std::size_t i = end; i < Text.size(); ++i) {
        const unsigned char c = Text[i];
        if (!((c >= 0x01 && c <= 0x08) || (c >= 0x0A && c <= 0x20)) && Parser.BracketIndex() < 0)
            Fail(Who, "scanning stopped before the end of the row");
    }
}

// Each row scanned as the painter scans it: alone, and a wrapped one with the next row after it.
inline void ScanEveryRow(TFountain& Mode, const TEditorStringList& Rows, const std::vector<TRowAttributeData>& States,
                         const char* Who) {
    auto parser = Mode.NewParser();
    for (int r = 0; r < Rows.Count(); ++r) {
        const std::string own = Rows.Get(r);
        ScanExact(*parser, own, own.size(), States[r], true, Who);
        if (Rows.RowEndKind(r) == reWrapped && r + 1 < Rows.Count())
            ScanExact(*parser, own + Rows.Get(r + 1), own.size(), States[r], true, Who);
        if (States[r].CarryLength > static_cast<int>(Rows.RowView(r).size())) Fail(Who, "a carry reaches past its row");
    }
}

// Re-tokenizing after the rows from RestartAt (taken modulo the row count) lost their states
// restores exactly the states of the full pass.
inline void ExpectRetokenizeMatchesFullPass(TFountain& Mode, TEditorStringList& Rows,
                                            const std::vector<TRowAttributeData>& States, std::uint8_t RestartAt,
                                            const char* Who) {
    const int first = RestartAt % Rows.Count();
    for (int r = first; r < Rows.Count(); ++r) Rows.InvalidateRowAttributes(r);
    TTokenizeView view;
    view.ScreenRows = 3;
    RetokenizeRows(Mode, Rows, first, true, view);
    TRowAttributeData d;
    for (int r = 0; r < Rows.Count(); ++r) {
        Rows.GetRowAttributeData(r, d);
        if (d.OpenBracket != -2 && !(d == States[r])) Fail(Who, "re-tokenized state differs from the full pass");
    }
}

}  // namespace orvane::fuzz
