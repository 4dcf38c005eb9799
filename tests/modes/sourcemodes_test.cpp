// The Java, C++ and Delphi modes: tokens, colours, property declarations and asm blocks carried
// over rows, their default settings, and incremental tokenizing under random edits.
#include "modes/mode_harness.h"
#include "modes/modes_support.h"
#include "modes/sourcemodes.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Lang picks which of the three modes a case runs. NewMode and NamesOf both switch on it, so both
// must map the same value to the same language.
enum class Lang { Java, Cpp, Delphi };

// Each call creates a new mode owned by the returned pointer. Any value other than Java or Cpp
// falls to the default branch and gives Delphi.
std::unique_ptr<TSourceFountain> NewMode(Lang L) {
    switch (L) {
    case Lang::Java: return TStoreComponent::Create<TJavaFountain>();
    case Lang::Cpp: return TStoreComponent::Create<TCppFountain>();
    default: return TStoreComponent::Create<TDelphiFountain>();
    }
}

// The name table must belong to the same language as the mode, or a dump prints the wrong kind
// names for the same token kinds. Delphi is again the default branch.
TKindName NamesOf(Lang L) {
    switch (L) {
    case Lang::Java: return JavaTokenKindName;
    case Lang::Cpp: return CppTokenKindName;
    default: return DelphiTokenKindName;
    }
}

// One row scanned on its own. expected lists the tokens as "Kind:text", separated by single
// spaces.
struct SourceCase {
    Lang lang;
    std::string row;  // UTF-8
    std::string expected;
};

class SourceTable : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceTable, ScansRow) {
    const SourceCase& c = GetParam();
    auto f = NewMode(c.lang);
    auto parser = f->NewParser();
    // The UTF-8 row goes through Sjis first, so a kanji such as 漢字 reaches the parser as Shift_JIS
    // bytes. No row attribute is given, so the row starts from a blank state.
    EXPECT_EQ(DumpTokens(*parser, Sjis(c.row), NamesOf(c.lang)), c.expected);
}

// Java cases: "0X" with no digits still dumps as HexNumber, and "007" as Integer. "a""b" splits
// into two strings, whereas Delphi's 'it''s' stays one. '#' is only a symbol here, and an unclosed
// string runs to the end of the row.
INSTANTIATE_TEST_SUITE_P(
    Java, SourceTable,
    ::testing::Values(
        SourceCase{Lang::Java, "0x1F 007 0X 0.5 0 12L 1.5e3",
                   "HexNumber:0x1F Integer:007 HexNumber:0X Float:0.5 Integer:0 Integer:12L Float:1.5e3"},
        SourceCase{Lang::Java, "s = \"a//b\"; // c", "Word:s Symbol:= DoubleQuoted:\"a//b\" Symbol:; Comment:// c"},
        SourceCase{Lang::Java, "'x' \"a\"\"b\" a/b", "SingleQuoted:'x' DoubleQuoted:\"a\" DoubleQuoted:\"b\" Word:a Symbol:/ Word:b"},
        SourceCase{Lang::Java, "/* c */ int 漢字 #x", "Bracket:/* c */ Word:int Kanji:漢字 Symbol:# Word:x"},
        SourceCase{Lang::Java, "\"unclosed", "DoubleQuoted:\"unclosed"}),
    [](const auto& info) { return std::to_string(info.index); });

// C++ cases: a '#' in the middle of a row ("a # b") still starts a preprocessor token that runs to
// the end of the row. "PROPERTY" in capitals opens a declaration, so index is reserved until
// "public" ends it. "properties" opens nothing, so the next read stays a Word.
INSTANTIATE_TEST_SUITE_P(
    Cpp, SourceTable,
    ::testing::Values(
        SourceCase{Lang::Cpp, "#include <stdio.h>", "Preprocessor:#include <stdio.h>"},
        SourceCase{Lang::Cpp, "a # b", "Word:a Preprocessor:# b"},
        SourceCase{Lang::Cpp, "x = 0xFF; // y", "Word:x Symbol:= HexNumber:0xFF Symbol:; Comment:// y"},
        // inside a property declaration read and write are reserved; the ';' ends it
        SourceCase{Lang::Cpp, "property int X = {read=FX, write=SetX}; read",
                   "Word:property Word:int Word:X Symbol:= Symbol:{ Reserved:read Symbol:= Word:FX Symbol:, "
                   "Reserved:write Symbol:= Word:SetX Symbol:} Symbol:; Word:read"},
        SourceCase{Lang::Cpp, "PROPERTY index public index", "Word:PROPERTY Reserved:index Word:public Word:index"},
        SourceCase{Lang::Cpp, "properties read", "Word:properties Word:read"}),
    [](const auto& info) { return std::to_string(info.index); });

// Delphi cases: a '#' with no digits is still CharCode, and double quotes are plain symbols.
// Inside asm ... end, words, numbers and commas become Asm, while strings, character codes and
// brackets keep their own kinds. In the property case, "procedure" closes the declaration, so the
// read after it is a Word. "asmx" and "property2" open nothing.
INSTANTIATE_TEST_SUITE_P(
    Delphi, SourceTable,
    ::testing::Values(
        SourceCase{Lang::Delphi, "#13#10 #$0D $FF #", "CharCode:#13 CharCode:#10 HexCharCode:#$0D Hex:$FF CharCode:#"},
        SourceCase{Lang::Delphi, "s := 'it''s'; \"x\"",
                   "Word:s Symbol:: Symbol:= SingleQuoted:'it''s' Symbol:; Symbol:\" Word:x Symbol:\""},
        SourceCase{Lang::Delphi, "{ c } (* d *) // e", "Bracket:{ c } Bracket:(* d *) Comment:// e"},
        SourceCase{Lang::Delphi, "asm mov eax, 1 end;", "Word:asm Asm:mov Asm:eax Asm:, Asm:1 Word:end Symbol:;"},
        SourceCase{Lang::Delphi, "ASM db $FF, 'x', #0 { c } End",
                   "Word:ASM Asm:db Asm:$FF Asm:, SingleQuoted:'x' Asm:, CharCode:#0 Bracket:{ c } Word:End"},
        SourceCase{Lang::Delphi, "property X: Integer read FX write SetX; read",
                   "Word:property Word:X Symbol:: Word:Integer Reserved:read Word:FX Reserved:write Word:SetX "
                   "Symbol:; Word:read"},
        SourceCase{Lang::Delphi, "property A index 1 procedure read",
                   "Word:property Word:A Reserved:index Integer:1 Word:procedure Word:read"},
        SourceCase{Lang::Delphi, "asmx property2 x", "Word:asmx Word:property2 Word:x"}),
    [](const auto& info) { return std::to_string(info.index); });

// Real code the older rules coloured wrongly: escapes, literal prefixes and suffixes, comments
// after directives, and lines continued with a backslash. Rows end at '\n', rows joined by " / ".
struct CodeCase {
    Lang lang;
    std::string source;
    std::string expected;
};

class RealCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(RealCode, ScansLikeACompiler) {
    const CodeCase& c = GetParam();
    auto f = NewMode(c.lang);
    // Unlike ScansRow, DumpSource scans the whole text, so state carries from row to row. The
    // source is added to the failure message to show which case failed.
    EXPECT_EQ(DumpSource(*f, c.source, NamesOf(c.lang)), c.expected) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealCode,
    ::testing::Values(
        // an escaped quote, an escaped backslash and a character literal of a quote
        CodeCase{Lang::Java, "s = \"a\\\"b\" + c;", "Word:s Symbol:= DoubleQuoted:\"a\\\"b\" Symbol:+ Word:c Symbol:;"},
        CodeCase{Lang::Cpp, "c = '\\'' + \"\\\\\" + x;", "Word:c Symbol:= SingleQuoted:'\\'' Symbol:+ DoubleQuoted:\"\\\\\" Symbol:+ Word:x Symbol:;"},
        // a string continued with a backslash goes on on the next line; one left open does not
        CodeCase{Lang::Cpp, "s = \"ab\\\ncd\" x\n\"open\ny", "Word:s Symbol:= DoubleQuoted:\"ab\\ / DoubleQuoted:cd\" Word:x / DoubleQuoted:\"open / Word:y"},
        // prefixes belong to the literal, suffixes to the number
        CodeCase{Lang::Cpp, "L\"w\" u8\"x\" U'c' R\"d(a\"b)d\" LR\"(z)\"", "DoubleQuoted:L\"w\" DoubleQuoted:u8\"x\" SingleQuoted:U'c' DoubleQuoted:R\"d(a\"b)d\" DoubleQuoted:LR\"(z)\""},
        CodeCase{Lang::Cpp, "1.0f 10UL 0x1Fu 1'000 .5e-3 0x1p-3 x.y", "Float:1.0f Integer:10UL HexNumber:0x1Fu Integer:1'000 Float:.5e-3 HexNumber:0x1p-3 Word:x Symbol:. Word:y"},
        CodeCase{Lang::Java, "1_000L 2.5d 0xFFL", "Integer:1_000L Float:2.5d HexNumber:0xFFL"},
        // a comment after a directive, a comment's opener inside a directive's string
        CodeCase{Lang::Cpp, "#endif  // FOO_H\n#include \"a//b.h\" /* c */ x", "Preprocessor:#endif   Comment:// FOO_H / Preprocessor:#include \"a//b.h\"  Bracket:/* c */ Preprocessor:x"},
        // a directive, and a line comment in it, go on over lines that end in a backslash
        CodeCase{Lang::Cpp, "#define A(x) \\\n  x /* y */ \\\n  z // w \\\n  still\nint", "Preprocessor:#define A(x) \\ / Preprocessor:x  Bracket:/* y */ Preprocessor:\\ / Preprocessor:z  Comment:// w \\ / Comment:still / Reserved:int"},
        CodeCase{Lang::Cpp, "x; // a \\\n b\nc", "Word:x Symbol:; Comment:// a \\ / Comment:b / Word:c"},
        // Java has no lines continued so
        CodeCase{Lang::Java, "// a \\\nb", "Comment:// a \\ / Word:b"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(SourceModes, ColourOfEachKind) {
    auto java = NewMode(Lang::Java);
    EXPECT_EQ(DumpColors(*java, Sjis("int x = 0x1F + 'c' /* a */ 1.5 漢 \"s\"; // d")),
              "int=Reserve x=Ank ==Symbol 0x1F=Int +=Symbol 'c'=Str /* a */=Brackets[0].ItemColor 1.5=Int 漢=DBCS "
              "\"s\"=Str ;=Symbol // d=Comment");
    auto cpp = NewMode(Lang::Cpp);
    // "property" itself is coloured Ank, but the read inside the braces that follow it is coloured
    // Reserve.
    EXPECT_EQ(DumpColors(*cpp, "property p {read=x}; #if"),
              "property=Ank p=Ank {=Symbol read=Reserve ==Symbol x=Ank }=Symbol ;=Symbol #if=PreProcessor");
    auto delphi = NewMode(Lang::Delphi);
    EXPECT_EQ(DumpColors(*delphi, "asm mov eax, 1 end; s := #13'a' (*c*) \"q\" $1"),
              "asm=Reserve mov=AsmBlock eax=AsmBlock ,=AsmBlock 1=AsmBlock end=Reserve ;=Symbol s=Ank :=Symbol "
              "==Symbol #13=Str 'a'=Str (*c*)=Brackets[1].ItemColor \"=Symbol q=Ank \"=Symbol $1=Int");
}

TEST(SourceModes, StatesCarryOverRows) {
    // RowStates gives the state each row starts with. ob=-1 means no bracket is open, and ob=0
    // means the row starts inside the first bracket, "{ }". ms=2 marks rows that begin inside the
    // asm block and ms=1 rows inside the property declaration. Both are cleared once "end;" or
    // "read F;" closes them.
    auto delphi = NewMode(Lang::Delphi);
    // an asm block and a property declaration over lines; a comment bracket over lines
    EXPECT_EQ(RowStates(*delphi, {"asm", "  mov eax, 1", "end;", "property P: Integer", "read F;", "{ a", "b } x"},
                        DelphiTokenKindName),
              (std::vector<std::string>{"ob=-1", "ob=-1 ms=2", "ob=-1 ms=2", "ob=-1", "ob=-1 ms=1", "ob=-1", "ob=0"}));
    auto parser = delphi->NewParser();
    TRowAttributeData inAsm;
    // Setting kInAsm starts the row as if an asm block were already open. No "asm" has to be
    // scanned first, yet every token comes out Asm.
    inAsm.ModeState = kInAsm;
    EXPECT_EQ(DumpTokens(*parser, "  mov eax, 1", DelphiTokenKindName, inAsm), "Asm:mov Asm:eax Asm:, Asm:1");

    // The rows written with a trailing '|' are cut by the wrap. The rows that continue the
    // directive carry the Preprocessor token with ms=3, and "property a" starts from a clear
    // state.
    auto cpp = NewMode(Lang::Cpp);
    // a preprocessor line over wrapped rows: the rows after the first lie inside it, as in a
    // line comment, and the row after the line is code again
    EXPECT_EQ(RowStates(*cpp, {"#defi|", "ne X|", "(a) 1", "property a", "{read=b};", "x /* y", "*/"}, CppTokenKindName),
              (std::vector<std::string>{"ob=-1", "ob=-1 carry=Preprocessor/0 ms=3", "ob=-1 carry=Preprocessor/0 ms=3", "ob=-1",
                                        "ob=-1 ms=1", "ob=-1", "ob=0"}));
    auto cppParser = cpp->NewParser();
    TRowAttributeData inLine;
    // A row that starts with tokPreprocessor carried over is read as the rest of the directive, so
    // "(a) 1" comes back as one Preprocessor token.
    inLine.CarryToken = tokPreprocessor;
    EXPECT_EQ(DumpTokens(*cppParser, "(a) 1", CppTokenKindName, inLine), "Preprocessor:(a) 1");

    auto java = NewMode(Lang::Java);
    // a hexadecimal number cut by the wrap keeps its kind on the next row
    EXPECT_EQ(RowStates(*java, {"x = 0x1|", "F;"}, JavaTokenKindName),
              (std::vector<std::string>{"ob=-1", "ob=-1 carry=HexNumber/1"}));
}

TEST(SourceModes, DefaultSettings) {
    const struct {
        Lang lang;
        int words;
        std::vector<std::string> exts;
        std::vector<std::string> brackets;
        std::vector<std::string> reserved;
        std::vector<std::string> notReserved;
    } cases[] = {
        // Java and C++ words match with regard to case, Pascal words without
        {Lang::Java, 47, {".java", ".CLASS"}, {"/* */"}, {"class", "synchronized", "while"}, {"Class", "SYNCHRONIZED"}},
        {Lang::Cpp, 48, {".cpp", ".c", ".hpp", ".H"}, {"/* */"}, {"typedef", "asm", "volatile"}, {"TYPEDEF", "Asm"}},
        {Lang::Delphi, 95, {".pas", ".DPR", ".inc"}, {"{ }", "(* *)"}, {"BEGIN", "ResourceString", "xor"}, {}},
    };
    for (const auto& c : cases) {
        auto f = NewMode(c.lang);
        EXPECT_EQ(f->ReserveWordList().Count(), c.words);
        EXPECT_EQ(f->FileExtList().Count(), static_cast<int>(c.exts.size()));
        for (const std::string& e : c.exts) EXPECT_TRUE(f->HandlesExt(e)) << e;
        std::vector<std::string> brackets;
        // The order is part of the contract, because colours name brackets by their index, as in
        // Brackets[1].ItemColor.
        for (int i = 0; i < f->Brackets().Count(); ++i)
            brackets.push_back(f->Brackets().Items(i)->LeftBracket() + " " + f->Brackets().Items(i)->RightBracket());
        EXPECT_EQ(brackets, c.brackets);
        auto parser = f->NewParser();
        for (const std::string& w : c.reserved) {
            // Each word is scanned as a row of its own from a blank state. The ASSERT stops the
            // test if the word does not come back as a single tokWord, because IsReservedWord
            // would then be asked about some other token.
            parser->BeginRow(w, {});
            ASSERT_EQ(parser->NextToken(), tokWord);
            EXPECT_TRUE(parser->IsReservedWord()) << w;
        }
        for (const std::string& w : c.notReserved) {
            parser->BeginRow(w, {});
            parser->NextToken();
            EXPECT_FALSE(parser->IsReservedWord()) << w;
        }
        // "integer" is not reserved in any of the modes, including Delphi, where case does not
        // matter.
        parser->BeginRow("integer", {});
        parser->NextToken();
        EXPECT_FALSE(parser->IsReservedWord());
    }
}

// Assign between two Delphi modes copies each colour it sets. It notifies b's listeners exactly
// once for the whole copy, not once per colour, and leaves b with Delphi's two brackets.
TEST(SourceModes, AssignCopiesColoursOfTheSameMode) {
    auto a = TStoreComponent::Create<TDelphiFountain>();
    a->AsmBlock().SetColor(clRed);
    a->Str().SetColor(clGreen);
    auto b = TStoreComponent::Create<TDelphiFountain>();
    int notified = 0;
    TMethod m;
    // The lambda counts calls. It is added to b's list, so the Assign on b is what fires it.
    m.Call = [&](TObject*) { ++notified; };
    b->NotifyEventList().Add(m);
    b->Assign(*a);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(b->AsmBlock().Color(), clRed);
    EXPECT_EQ(b->Str().Color(), clGreen);
    EXPECT_EQ(b->Brackets().Count(), 2);
}

struct EditCase {
    Lang lang;
    RandomEdits plan;
};

// The start text holds a comment over rows, a hex number, a doubled quote and a char literal. The
// pieces include a lone lead byte "\x88", a NUL byte, and single '/' and '*' characters, so random
// inserts can form or split comment openers and multibyte characters.
RandomEdits JavaEdits() {
    RandomEdits p;
    p.StartText = Sjis("class A {\r\n  /* 説明\r\n  */ int x = 0x1F; // c\r\n  String s = \"a\"\"b\";\r\n"
                       "  char c = 'q';\r\n}\r\nend");
    p.Pieces = {"/*", "*/", "//", "\"", "'", "0x", "0", "1.5e3", "int ", "class", "\r\n", "\r\n", " ", "\t", "abcdefgh",
                Sjis("日本語"), "\x88", std::string(1, '\0'), "/", "*"};
    // Each language has its own fixed seed, so a failing run can be repeated with the same edits.
    p.Seed = 21;
    return p;
}

RandomEdits CppEdits() {
    RandomEdits p;
    p.StartText = "#include <a.h>\r\n#define X(a) \\\r\nproperty int P = {read=F, write=G};\r\n"
                  "/* c\r\n */ int main() { return 0x0; }\r\nend";
    p.Pieces = {"/*", "*/", "//", "\"", "'", "0x", "#", "#define ", "property ", "read", "write", "public", ";",
                "\r\n", "\r\n", " ", "\t", "abcdefgh", Sjis("日本語"), "\x88", std::string(1, '\0'), "*"};
    p.Seed = 22;
    return p;
}

RandomEdits DelphiEdits() {
    RandomEdits p;
    // The start text covers a brace comment over rows, an asm block, a property declaration, the
    // character codes #13#$0A and a doubled quote. The last "end." has no line end after it.
    p.StartText = "unit U;\r\n{ comment\r\n}\r\nprocedure P;\r\nasm\r\n  mov eax, $FF\r\nend;\r\n"
                  "property X: Integer read FX write SetX;\r\n(* c *) s := #13#$0A + 'it''s';\r\nend.";
    p.Pieces = {"{", "}", "(*", "*)", "//", "'", "#", "#$", "$", "asm ", "end", "property ", "read", "procedure",
                ";", "\r\n", "\r\n", " ", "\t", "abcdefgh", Sjis("日本語"), "\x88", std::string(1, '\0'), "*"};
    p.Seed = 23;
    return p;
}

TEST(SourceModes, RandomEditsMatchTokenizingFromScratch) {
    for (const auto& [lang, plan] : {EditCase{Lang::Java, JavaEdits()}, EditCase{Lang::Cpp, CppEdits()},
                                     EditCase{Lang::Delphi, DelphiEdits()}}) {
        // The language shows in the trace as its enum number: 0 Java, 1 C++, 2 Delphi.
        SCOPED_TRACE(static_cast<int>(lang));
        auto f = NewMode(lang);
        RunRandomEdits(*f, plan);
        // A fatal failure for one language stops the loop, so the later languages do not run after
        // it.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace orvane::test
