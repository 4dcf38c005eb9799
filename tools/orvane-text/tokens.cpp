// orvane-text tokens: every token of a file as the editor's syntax mode colours it.
#include "tokens.h"

#include "document/document.h"
#include "files/doctext.h"
#include "modes/editorfountain.h"
#include "modes/htmlfountain.h"
#include "modes/perlfountain.h"
#include "modes/sourcemodes.h"
#include "modes/tokenize.h"
#include "styles/stylelist.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {

namespace {

constexpr const char* kTokensUsage =
    "usage: orvane-text tokens [--mode MODE] [--from ENC] FILE\n"
    "Prints every token of FILE as the editor colours it, one a line: LINE COLUMN LENGTH KIND\n"
    "(LINE from 1, COLUMN and LENGTH in bytes of the file's own encoding, COLUMN from 0). A word\n"
    "the mode colours as reserved is shown as tokReserved. The modes' settings are those of the\n"
    "starter styles.\n"
    "  --mode MODE     text, html, perl, java, cpp (or c), delphi (or pascal); by default the mode\n"
    "                  of the file's extension, else text\n"
    "  --from ENC      read FILE in ENC instead of detecting\n";

struct TModeInfo {
    std::string_view Name;
    int StyleMode;
    // Returns an empty name for a kind it has no name for; the caller then prints the number.
    std::string_view (*KindName)(TTokenKind);
    std::vector<std::string_view> Exts;
};

// kModes[0] is the fallback for files without a known extension, so text must stay first.
const TModeInfo kModes[] = {
    {"text", smNone, EditorTokenKindName, {}},
    {"html", smHTML, HtmlTokenKindName, {".htm", ".html", ".shtml", ".xhtml"}},
    {"perl", smPerl, PerlTokenKindName, {".pl", ".pm", ".cgi", ".pod", ".t"}},
    {"java", smJava, JavaTokenKindName, {".java"}},
    {"cpp", smCpp, CppTokenKindName, {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx"}},
    {"delphi", smDelphi, DelphiTokenKindName, {".pas", ".dpr", ".inc"}},
};

const TModeInfo& ModeNamed(std::string Name) {
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // "c++" is accepted as well, though the usage text does not list it.
    if (Name == "c" || Name == "c++") Name = "cpp";
    if (Name == "pascal") Name = "delphi";
    for (const TModeInfo& m : kModes)
        if (m.Name == Name) return m;
    throw std::runtime_error("unknown mode: " + Name + " (text, html, perl, java, cpp, delphi)");
}

const TModeInfo& ModeOfFile(const std::string& Path) {
    const std::size_t slash = Path.find_last_of('/');
    const std::size_t dot = Path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "a.d/Makefile" is text; a hidden file
    // like ".profile" is treated as the extension ".profile".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kModes[0];
    std::string ext = Path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const TModeInfo& m : kModes)
        for (std::string_view e : m.Exts)
            if (e == ext) return m;
    return kModes[0];
}

// Byte offsets in the file's own encoding of every byte offset of a Shift_JIS line (one more than
// the line has bytes). Shift_JIS and lines of 7-bit bytes map to themselves.
void FileColumns(std::string_view Line, const TDocumentFormat& Format, const TCharMap* Map, std::vector<int>& Out) {
    // Out has one entry per byte plus one for the end offset, so a token ending at the last byte
    // still finds its end column.
    Out.resize(Line.size() + 1);
    const bool ascii = std::all_of(Line.begin(), Line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool wide = Format.Encoding == deUtf16;
    // In UTF-16 even 7-bit text takes two bytes per character, so only non-UTF-16 all-7-bit lines
    // use the identity mapping.
    if (Format.Encoding == deShiftJis || (ascii && !wide)) {
        for (std::size_t i = 0; i <= Line.size(); ++i) Out[i] = static_cast<int>(i);
        return;
    }
    TDocumentFormat f = Format;
    // The mark is left off each piece here; TokensCommand adds its length to the first row's
    // columns instead.
    f.Bom = false;
    int at = 0;
    std::size_t i = 0;
    while (i < Line.size()) {
        // A lead byte in the last position has no trail byte, so it is counted as one byte.
        const std::size_t len = (IsLeadByte(static_cast<unsigned char>(Line[i])) && i + 1 < Line.size()) ? 2 : 1;
        Out[i] = at;
        // The trail byte gets the same offset as its lead byte, so a token that starts or ends
        // inside a character maps to that character's start.
        if (len == 2) Out[i + 1] = at;
        // In JIS each offset comes from re-encoding the whole prefix, so it includes the escapes
        // that switch character sets before it.
        if (Format.Encoding == deJis) {
            // Escapes come and go with the characters: the prefix is encoded as a whole, less the
            // return to one-byte mode the encoder adds at its end.
            std::string bytes = EncodeDocument(Line.substr(0, i + len), f, Map).Bytes;
            // Only a trailing three-byte sequence beginning with ESC and '(' is dropped, so a
            // prefix that stays in one-byte mode keeps its full length.
            if (bytes.size() >= 3 && bytes[bytes.size() - 3] == '\x1B' && bytes[bytes.size() - 2] == '(')
                bytes.resize(bytes.size() - 3);
            at = static_cast<int>(bytes.size());
        } else {
            // Other encodings are stateless, so each character's bytes can be summed on their own:
            // three two-byte characters in UTF-8 give end offsets 3, 6 and 9 if each encodes to
            // three bytes.
            at += static_cast<int>(EncodeDocument(Line.substr(i, len), f, Map).Bytes.size());
        }
        i += len;
    }
    Out[Line.size()] = at;
}

}  // namespace

int TokensCommand(const std::vector<std::string>& Args) {
    const TModeInfo* mode = nullptr;
    TDocumentEncoding from = deAuto;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kTokensUsage, stdout);
            return 0;
        }
        // Checked before Args[++i] so an option given last is an error instead of an out-of-range
        // read.
        if ((a == "--mode" || a == "--from") && i + 1 >= Args.size()) throw std::runtime_error("option " + a + " needs a value");
        if (a == "--mode") mode = &ModeNamed(Args[++i]);
        else if (a == "--from") {
            const auto e = ParseEncodingName(Args[++i]);
            // deAuto is refused because detecting is already the default.
            if (!e || *e == deAuto) throw std::runtime_error("unknown encoding: " + Args[i]);
            from = *e;
        }
        else if (a.starts_with("--")) throw std::runtime_error("unknown option: " + a + " (tokens --help)");
        else files.push_back(a);
    }
    if (files.size() != 1) throw std::runtime_error("tokens needs one file (tokens --help)");
    if (!mode) mode = &ModeOfFile(files[0]);

    TEditorScreenStrings doc;
    const TDocumentText d = ReadDocumentText(files[0], doc, from);
    TOrvaneStyleList styles;
    std::unique_ptr<TFountain> plain;
    // The mode's fountain comes from the starter styles; if there is none, a plain editor fountain
    // is created and owned by plain for the rest of the command.
    TFountain* fountain = styles.FountainOfMode(mode->StyleMode);
    if (!fountain) {
        plain = TStoreComponent::Create<TEditorFountain>();
        fountain = plain.get();
    }
    TTokenizeView view;
    view.InitBracketsFull = true;
    TokenizeAllRows(*fountain, doc, view);

    auto parser = fountain->NewParser();
    std::vector<int> columns;
    std::string out;
    TRowAttributeData state;
    char line[96];
    for (int r = 0; r < doc.Count(); ++r) {
        const std::string_view row = doc.RowView(r);
        doc.GetRowAttributeData(r, state);
        FileColumns(row, d.Format, &d.Map, columns);
        if (r == 0 && d.Format.Bom) {  // the byte-order mark comes before the first line
            // A UTF-16 mark is two bytes; in any other encoding the mark is taken as three bytes.
            const int mark = d.Format.Encoding == deUtf16 ? 2 : 3;
            for (int& c : columns) c += mark;
        }
        parser->BeginRow(row, state);
        while (parser->NextToken() != tokEnd) {
            const int pos = parser->TokenPos();
            // end can equal the row's length, which is why columns holds one extra entry.
            const int end = pos + parser->TokenLength();
            std::string_view name =
                parser->IsReservedWord() ? std::string_view("tokReserved") : mode->KindName(parser->Token());
            std::string number;
            if (name.empty()) number = std::to_string(parser->Token()), name = number;
            // Three ints and their separators fit well within the 96-byte buffer.
            std::snprintf(line, sizeof line, "%d %d %d ", r + 1, columns[pos], columns[end] - columns[pos]);
            out += line;
            out += name;
            out += '\n';
        }
        // Output is flushed once it passes 64 KiB, so a large file is not held in memory all at
        // once.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // The remainder under the limit is written here, including the whole output of a small file.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace orvane
