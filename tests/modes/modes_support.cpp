// Helpers of the syntax-mode tests.
#include "modes/modes_support.h"

#include "modes/tokenize.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <stdexcept>

namespace orvane::test {

namespace {

// Converts with iconv; false when some byte sequence does not convert.
bool Convert(const char* To, const char* From, std::string_view In, std::string& Out) {
    // Out is sized at four times the input plus 16 bytes, which covers the growth either way
    // between CP932 and UTF-8.
    iconv_t cd = iconv_open(To, From);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    Out.assign(In.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(In.data());
    std::size_t inLeft = In.size();
    char* out = Out.data();
    std::size_t outLeft = Out.size();
    // Input that is not fully consumed counts as a failure, just like an iconv error.
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    // Even on failure Out keeps what was converted before the error, which is why Readable clears
    // it before its fallback.
    Out.resize(Out.size() - outLeft);
    return ok;
}

}  // namespace

std::string Sjis(std::string_view Utf8) {
    std::string out;
    // The original UTF-8 text goes into the message, so a failing literal can be found.
    if (!Convert("CP932", "UTF-8", Utf8, out)) throw std::runtime_error("not convertible to CP932: " + std::string(Utf8));
    return out;
}

// Text is first tried as CP932 converted to UTF-8, but only when it has no control bytes (below
// 0x20, or 0x7F). Otherwise, or when conversion fails, every byte outside printable ASCII is
// written as \xNN; a tab becomes "\x09", and a lone lead byte makes the whole text escaped byte by
// byte.
std::string Readable(std::string_view Bytes) {
    std::string out;
    bool plain = true;
    for (unsigned char c : Bytes)
        if (c < 0x20 || c == 0x7F) plain = false;
    if (plain && Convert("UTF-8", "CP932", Bytes, out)) return out;
    // Convert may have left partial output here, so it is dropped.
    out.clear();
    for (unsigned char c : Bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Because each token has to be non-empty, a correct parser reaches tokEnd within Row.size()+1
// tokens. The guard stops a parser that loops forever and reports it instead.
std::string DumpTokens(TFountainParser& Parser, std::string_view Row, TKindName Name, const TRowAttributeData& State) {
    Parser.BeginRow(Row, State);
    std::string out;
    int lastEnd = 0;
    for (std::size_t guard = 0; guard <= Row.size() + 1; ++guard) {
        const TTokenKind kind = Parser.NextToken();
        if (kind == tokEnd) return out;
        const int pos = Parser.TokenPos(), len = Parser.TokenLength();
        EXPECT_GE(pos, lastEnd) << "token overlaps the previous one in " << Readable(Row);
        EXPECT_GT(len, 0) << "empty token in " << Readable(Row);
        EXPECT_LE(pos + len, static_cast<int>(Row.size())) << "token runs past the row in " << Readable(Row);
        // lastEnd lets the next token's check find overlaps or tokens that go backwards.
        lastEnd = pos + len;
        std::string_view name = Name(kind);
        // The "tok" prefix is stripped; a kind without a name is printed as its number.
        if (name.substr(0, 3) == "tok") name.remove_prefix(3);
        if (!out.empty()) out += ' ';
        out += name.empty() ? std::to_string(kind) : std::string(name);
        out += ':';
        out += Readable(Parser.TokenView());
    }
    ADD_FAILURE() << "scanning does not end in " << Readable(Row);
    return out;
}

std::string Dump(TFountainParser& Parser, std::string_view Row, const TRowAttributeData& State) {
    return DumpTokens(Parser, Row, EditorTokenKindName, State);
}

std::unique_ptr<TEditorFountain> NewEditorFountain() { return TStoreComponent::Create<TEditorFountain>(); }

// Example: "ab|\ncd" gives row "ab" marked reWrapped and row "cd". An empty Source still gives one
// empty row, and a trailing '\n' gives a final empty row.
void SetSourceRows(TEditorStringList& Rows, std::string_view Source) {
    Rows.Clear();
    std::size_t start = 0;
    while (true) {
        // find returns npos on the last row, and min clamps that to the end of Source.
        const std::size_t end = std::min(Source.find('\n', start), Source.size());
        std::string text(Source.substr(start, end - start));
        const bool wrapped = !text.empty() && text.back() == '|';
        if (wrapped) text.pop_back();
        const int i = Rows.Add(Sjis(text));
        Rows.SetRowEndKind(i, wrapped ? reWrapped : reLineBreak);
        if (end == Source.size()) break;
        start = end + 1;
    }
    // The last row is always marked reEndOfText, even if it ended in '|'.
    Rows.SetRowEndKind(Rows.Count() - 1, reEndOfText);
}

std::string DumpRowTokens(TFountainParser& Parser, std::string_view Row, TKindName Name, const TRowAttributeData& State,
                          std::string_view NextRow) {
    // As the painter does, a wrapped row is scanned with the next row after it, and the tokens
    // that start in the row itself are shown, cut at its end.
    const std::string text = std::string(Row) + std::string(NextRow);
    Parser.BeginRow(text, State);
    std::string out;
    int lastEnd = 0;
    // own marks where the row's own bytes stop; anything past it belongs to NextRow.
    const int own = static_cast<int>(Row.size());
    for (std::size_t guard = 0; guard <= text.size() + 1; ++guard) {
        const TTokenKind kind = Parser.NextToken();
        if (kind == tokEnd) return out;
        const int pos = Parser.TokenPos(), len = Parser.TokenLength();
        EXPECT_GE(pos, lastEnd) << "token overlaps the previous one in " << Readable(text);
        EXPECT_GT(len, 0) << "empty token in " << Readable(text);
        EXPECT_LE(pos + len, static_cast<int>(text.size())) << "token runs past the text in " << Readable(text);
        lastEnd = pos + len;
        // The first token that starts in NextRow ends the dump, so only the row's own tokens are
        // listed.
        if (pos >= own) return out;
        // A word the mode counts as reserved is shown as "Reserved" whatever its kind.
        std::string_view name = Parser.IsReservedWord() ? "tokReserved" : Name(kind);
        if (name.substr(0, 3) == "tok") name.remove_prefix(3);
        if (!out.empty()) out += ' ';
        out += name.empty() ? std::to_string(kind) : std::string(name);
        out += ':';
        // A token that crosses the wrap is cut at the row's end; with Row "ta" and NextRow "ble",
        // a 5-byte tag name at 0 shows as "ta".
        out += Readable(Parser.TokenView().substr(0, static_cast<std::size_t>(std::min(len, own - pos))));
    }
    ADD_FAILURE() << "scanning does not end in " << Readable(text);
    return out;
}

std::string DumpSource(TFountain& Mode, std::string_view Source, TKindName Name) {
    TEditorStringList rows;
    SetSourceRows(rows, Source);
    TTokenizeView view;
    // Each row's start state is stored by the full tokenizing, and the loop below reads it back.
    view.InitBracketsFull = true;
    TokenizeAllRows(Mode, rows, view);
    auto parser = Mode.NewParser();
    std::string out;
    TRowAttributeData state;
    for (int r = 0; r < rows.Count(); ++r) {
        rows.GetRowAttributeData(r, state);
        if (r > 0) out += " / ";
        // A wrapped last row has no following row, so it gets an empty NextRow.
        const bool wrapped = rows.RowEndKind(r) == reWrapped && r + 1 < rows.Count();
        out += DumpRowTokens(*parser, rows.RowView(r), Name, state, wrapped ? rows.RowView(r + 1) : std::string_view());
    }
    return out;
}

}  // namespace orvane::test

namespace orvane::test {

// Each state is recorded before NextRowData moves it on. RowEndKind is set for the row itself, and
// PrevRowEndKind only afterwards, so row r's entry holds row r-1's end kind.
std::vector<TRowAttributeData> ReferenceStates(TFountain& Fountain, const TRowAttributeStringList& Rows) {
    std::vector<TRowAttributeData> states;
    auto parser = Fountain.NewParser();
    TRowAttributeData data = InitialRowAttributeData();
    for (int row = 0; row < Rows.Count(); ++row) {
        data.RowEndKind = Rows.RowEndKind(row);
        states.push_back(data);
        parser->NextRowData(row, Rows, data);
        data.PrevRowEndKind = Rows.RowEndKind(row);
    }
    return states;
}

// ob is always present; carry, ms and prev appear only when they differ from zero or reLineBreak.
std::string StateString(const TRowAttributeData& Data) {
    std::string s = "ob=" + std::to_string(Data.OpenBracket);
    if (Data.CarryToken != 0 || Data.CarryLength != 0) {
        std::string_view name = EditorTokenKindName(Data.CarryToken);
        if (name.substr(0, 3) == "tok") name.remove_prefix(3);
        s += " carry=" + std::string(name) + "/" + std::to_string(Data.CarryLength);
    }
    if (Data.ModeState != 0) s += " ms=" + std::to_string(Data.ModeState);
    if (Data.PrevRowEndKind != reLineBreak) s += " prev=" + std::to_string(Data.PrevRowEndKind);
    return s;
}

}  // namespace orvane::test
