// The Java, C++ and Delphi modes.
#include "modes/sourcemodes.h"

namespace orvane {

namespace {

constexpr bool IsDigit(unsigned char b) noexcept { return b >= '0' && b <= '9'; }

// Bytes that a scan over a string or a preprocessor line must look at: the ends of the text, lead
// bytes, a backslash, quotes and (in a directive) the '/' that may open a comment.
constexpr TByteSet kStringStops = TByteSet("\r\n\\\"'").Range(0x81, 0x9F).Range(0xE0, 0xFC);
// A directive scan stops at '/' to look for a comment opener but not at a backslash, while
// kStringStops does the reverse. Both stop at the two lead-byte ranges so that CharLen steps over
// the whole character rather than one byte of it.
constexpr TByteSet kDirectiveStops = TByteSet("\r\n\"'/").Range(0x81, 0x9F).Range(0xE0, 0xFC);
constexpr bool IsHexDigit(unsigned char b) noexcept {
    return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

}  // namespace

std::string_view JavaTokenKindName(TTokenKind Kind) noexcept {
    // Only tokHexNumber is named here; every other kind falls through to BaseTokenKindName.
    return Kind == tokHexNumber ? "tokHexNumber" : BaseTokenKindName(Kind);
}

std::string_view CppTokenKindName(TTokenKind Kind) noexcept {
    // The C++ names chain through the Java ones, so tokHexNumber gets its name in C++ too.
    return Kind == tokPreprocessor ? "tokPreprocessor" : JavaTokenKindName(Kind);
}

std::string_view DelphiTokenKindName(TTokenKind Kind) noexcept {
    // These names chain straight to BaseTokenKindName, matching the parser, which builds on
    // TSourceParser rather than the Java parser.
    switch (Kind) {
    case tokCharCode: return "tokCharCode";
    case tokHexCharCode: return "tokHexCharCode";
    case tokAsm: return "tokAsm";
    default: return BaseTokenKindName(Kind);
    }
}

// ---- TSourceFountain

TSourceFountain::~TSourceFountain() = default;

void TSourceFountain::NewColorSet() {
    TFountain::NewColorSet();
    // The base colours are made first, then the six shared by the three modes; subclasses append
    // their own after this call.
    for (auto* c : {&FAnk, &FComment, &FDBCS, &FInt, &FStr, &FSymbol}) *c = NewColor();
}

void TSourceFountain::AddWords(std::initializer_list<const char*> Words) {
    for (const char* w : Words) MutableReserveWordList().Add(w);
}

void TSourceFountain::AddExts(std::initializer_list<const char*> Exts) {
    for (const char* e : Exts) FileExtList().Add(e);
}

void TSourceFountain::AddBracket(std::string_view Left, std::string_view Right) {
    auto* item = Brackets().Add();
    item->SetLeftBracket(Left);
    item->SetRightBracket(Right);
}

void TSourceFountain::ForEachColor(const TColorVisitor& Visit) {
    // Base colours are visited first, then the six shared ones under fixed names; the C++ and
    // Pascal fountains visit their extra colour last.
    TFountain::ForEachColor(Visit);
    Visit("Ank", *FAnk);
    Visit("Comment", *FComment);
    Visit("DBCS", *FDBCS);
    Visit("Int", *FInt);
    Visit("Str", *FStr);
    Visit("Symbol", *FSymbol);
}

void TSourceFountain::Assign(const TPersistent& Source) {
    // A source that is no TSourceFountain is handed to TFountain::Assign, and assigning a fountain
    // to itself does nothing.
    auto* src = dynamic_cast<const TSourceFountain*>(&Source);
    if (!src) return TFountain::Assign(Source);
    if (src != this) AssignFountain(const_cast<TSourceFountain&>(*src));
}

// ---- the three modes' defaults

void TJavaFountain::AddDefaultExts() { AddExts({".java", ".class"}); }
void TJavaFountain::AddDefaultBrackets() { AddBracket("/*", "*/"); }
void TJavaFountain::AddDefaultReservedWords() {
    AddWords({"abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
              "default", "do", "double", "else", "extends", "final", "finally", "float", "for", "goto", "if",
              "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "package",
              "private", "protected", "public", "return", "short", "static", "super", "switch", "synchronized",
              "this", "throw", "throws", "transient", "try", "void", "volatile", "while"});
}
TFountain::TParserClass TJavaFountain::ParserClass() {
    // The factory makes a parser bound to the fountain it is given.
    return [](TFountain* F) -> std::unique_ptr<TFountainParser> { return std::make_unique<TJavaFountainParser>(F); };
}

TCppFountain::~TCppFountain() = default;
void TCppFountain::AddDefaultExts() { AddExts({".cpp", ".c", ".hpp", ".h"}); }
void TCppFountain::AddDefaultBrackets() { AddBracket("/*", "*/"); }
void TCppFountain::AddDefaultReservedWords() {
    AddWords({"asm", "auto", "break", "case", "catch", "char", "class", "const", "continue", "default", "delete",
              "do", "double", "else", "enum", "extern", "float", "for", "friend", "goto", "if", "inline", "int",
              "long", "new", "operator", "private", "protected", "public", "register", "return", "short",
              "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "try", "typedef",
              "union", "unsigned", "virtual", "void", "volatile", "while"});
}
void TCppFountain::NewColorSet() {
    TSourceFountain::NewColorSet();
    // The preprocessor colour is made after the six shared ones.
    FPreProcessor = NewColor();
}
void TCppFountain::ForEachColor(const TColorVisitor& Visit) {
    TSourceFountain::ForEachColor(Visit);
    Visit("PreProcessor", *FPreProcessor);
}
TFountain::TParserClass TCppFountain::ParserClass() {
    return [](TFountain* F) -> std::unique_ptr<TFountainParser> { return std::make_unique<TCppFountainParser>(F); };
}

TDelphiFountain::~TDelphiFountain() = default;
void TDelphiFountain::AddDefaultExts() { AddExts({".pas", ".dpr", ".inc"}); }
void TDelphiFountain::AddDefaultBrackets() {
    // Pascal has two block-comment pairs; each is registered as its own bracket.
    AddBracket("{", "}");
    AddBracket("(*", "*)");
}
void TDelphiFountain::AddDefaultReservedWords() {
    AddWords({"absolute", "abstract", "and", "array", "as", "asm", "assembler", "automated", "begin", "case",
              "cdecl", "class", "const", "constructor", "default", "destructor", "dispid", "dispinterface", "div",
              "do", "downto", "dynamic", "else", "end", "except", "export", "exports", "external", "far", "file",
              "finalization", "finally", "for", "forward", "function", "goto", "if", "implementation", "in",
              "inherited", "initialization", "inline", "interface", "is", "label", "library", "message", "mod",
              "near", "nil", "nodefault", "not", "object", "of", "or", "out", "overload", "override", "packed",
              "pascal", "private", "procedure", "program", "property", "protected", "public", "published", "raise",
              "readonly", "record", "register", "repeat", "resident", "resourcestring", "safecall", "set", "shl",
              "shr", "stdcall", "stored", "string", "then", "threadvar", "to", "try", "type", "unit", "until",
              "uses", "var", "virtual", "while", "with", "writeonly", "xor"});
}
void TDelphiFountain::NewColorSet() {
    TSourceFountain::NewColorSet();
    FAsmBlock = NewColor();
}
void TDelphiFountain::ForEachColor(const TColorVisitor& Visit) {
    TSourceFountain::ForEachColor(Visit);
    Visit("AsmBlock", *FAsmBlock);
}
TFountain::TParserClass TDelphiFountain::ParserClass() {
    return [](TFountain* F) -> std::unique_ptr<TFountainParser> { return std::make_unique<TDelphiFountainParser>(F); };
}

// ---- TSourceParser

TSourceParser::TSourceParser(TFountain* Fountain)
    : TFountainParser(Fountain), FSourceFountain(dynamic_cast<TSourceFountain*>(Fountain)) {}

bool TSourceParser::WordIs(const Byte* Start, std::string_view Word) const noexcept {
    // The token from Start to FP must have exactly Word's length, so "readonly" never matches
    // "read". Bytes are compared through UpperByte on both sides, so "Read" and "READ" match
    // "read".
    if (static_cast<std::size_t>(FP - Start) != Word.size()) return false;
    for (std::size_t i = 0; i < Word.size(); ++i)
        if (UpperByte(Start[i]) != UpperByte(static_cast<Byte>(Word[i]))) return false;
    return true;
}

void TSourceParser::ScanSlash() {
    // "//" opens a line comment; any other '/' is a symbol.
    if (Peek(FP + 1) == '/') ScanComment();
    else ScanSymbol();
}

TFountainColor* TSourceParser::ColorForToken() {
    TSourceFountain* f = FSourceFountain;
    if (!f) return nullptr;
    // The reserved-word test comes before the kind, so a listed word takes the Reserve colour
    // whatever its token kind. Kinds the shared switch does not list go to the mode's
    // ColorForModeToken; a fountain of another class gives no colour.
    if (IsReservedWord()) return &f->Reserve();
    switch (FToken) {
    case tokSymbol: return &f->Symbol();
    case tokInteger: case tokFloat: case tokHex: return &f->Int();
    case tokBracket: return BracketColor();
    case tokComment: return &f->Comment();
    case tokReserved: return &f->Reserve();
    case tokWord: return &f->Ank();
    case tokWideSymbol: case tokWideDigit: case tokWideLetter: case tokHiragana: case tokKatakana:
    case tokKanji: case tokHalfKanaSymbol: case tokHalfKana:
        return &f->DBCS();
    default: return ColorForModeToken();
    }
}

// ---- Java

void TJavaFountainParser::BuildScanTables() {
    // The base tables are built first, because each assignment below replaces the base entry for
    // that byte.
    TSourceParser::BuildScanTables();
    // A leading '0' gets its own scanner to catch the "0x" prefix.
    FCharTable['0'] = static_cast<TScanProc>(&TJavaFountainParser::ScanZero);
    FCharTable['\''] = static_cast<TScanProc>(&TJavaFountainParser::ScanSingleQuoted);
    FCharTable['"'] = static_cast<TScanProc>(&TJavaFountainParser::ScanDoubleQuoted);
    FCharTable['/'] = static_cast<TScanProc>(&TJavaFountainParser::ScanSlash);
    FCharTable['.'] = static_cast<TScanProc>(&TJavaFountainParser::ScanDot);
    // The rest of a hex number cut by the wrap resumes in ScanHexNumber and stays tokHexNumber.
    FContinueTable[tokHexNumber] = static_cast<TScanProc>(&TJavaFountainParser::ScanHexNumber);
}

bool TJavaFountainParser::IsReservedWord() {
    // The word at the index Find reports must equal the token byte for byte, so "Class" is no
    // keyword even where the base test accepts it.
    if (!TSourceParser::IsReservedWord()) return false;
    int index = 0;
    FFountain->ReserveWordList().Find(TokenView(), index);
    return FFountain->ReserveWordList().Get(index) == TokenView();
}

void TJavaFountainParser::ScanNumber() {
    TSourceParser::ScanNumber();
    // Suffixes and exponents are taken after the digits the base scanner reads.
    TakeNumberTail();
}

void TJavaFountainParser::ScanDot() {
    // ".5" is a float; a '.' before anything but a digit is a symbol.
    if (IsDigit(Peek(FP + 1))) {
        FToken = tokFloat;
        ++FP;
        TakeNumberTail();
    } else {
        ScanSymbol();
    }
}

void TJavaFountainParser::TakeNumberTail() {
    // Letters, digits, '_' and '.', a sign after an exponent letter, and a quote between digits
    // (1'000) belong to the number: 10UL, 1.0f, 0x1p-3, 1_000L.
    while (FP < FEnd) {
        const Byte b = *FP;
        if (kWordChars[b] || b == '.') {
            // Only '.' changes the kind. An exponent letter takes a following sign with it: on
            // "e-3f" the sign and 'e' are taken together, then "3f" as word bytes.
            if (b == '.' || b == 'e' || b == 'E' || b == 'p' || b == 'P') {
                if (b == '.') FToken = tokFloat;
                const Byte sign = Peek(FP + 1);
                if (b != '.' && (sign == '+' || sign == '-')) ++FP;
            }
            ++FP;
        } else if (b == '\'' && kWordChars[Peek(FP + 1)] && Peek(FP + 1) != '_') {
            FP += 2;
        } else {
            break;
        }
    }
}

// The return value is true only when the row ends in a backslash inside the string, meaning the
// string goes on in the next line. A closing quote, or a row that ends without one, gives false.
// With FContinuing set, no opening quote is expected.
bool TJavaFountainParser::TakeEscapedQuoted(Byte Quote, TTokenKind Kind) {
    FToken = Kind;
    if (!FContinuing && Peek(FP) == Quote) ++FP;
    while (!AtEnd(FP)) {
        while (FP < FEnd && !kStringStops[*FP]) ++FP;
        if (AtEnd(FP)) break;
        const Byte b = *FP;
        if (b == Quote) {
            ++FP;
            return false;
        }
        // A backslash skips itself and then one whole character, so in "a\"b" the escaped quote
        // does not close the string.
        if (b == '\\') {
            // A backslash as the row's last byte is taken into the token, and the string is
            // reported open.
            if (AtEnd(FP + 1)) {
                ++FP;
                return true;  // the line goes on on the next one
            }
            ++FP;
        }
        FP += CharLen(FP);
    }
    return false;
}

void TJavaFountainParser::ScanSingleQuoted() { TakeEscapedQuoted('\'', tokSingleQuoted); }
void TJavaFountainParser::ScanDoubleQuoted() { TakeEscapedQuoted('"', tokDoubleQuoted); }

void TJavaFountainParser::ScanZero() {
    ++FP;
    const Byte b = Peek(FP);
    // "0x" leads to tokHexNumber even when no hex digit follows.
    if (b == 'x' || b == 'X') {
        ++FP;
        ScanHexNumber();
    } else {
        ScanNumber();  // the token keeps its '0'
    }
}

void TJavaFountainParser::ScanHexNumber() {
    FToken = tokHexNumber;
    while (IsHexDigit(Peek(FP))) ++FP;
    TakeNumberTail();
    // TakeNumberTail may have set tokFloat on a '.'; resetting the kind keeps "0x1.8p3" one hex
    // number.
    FToken = tokHexNumber;
}

TFountainColor* TJavaFountainParser::ColorForModeToken() {
    // Only strings and hex numbers have a Java colour here; other kinds get none.
    switch (FToken) {
    case tokSingleQuoted: case tokDoubleQuoted: return &SourceFountain()->Str();
    case tokHexNumber: return &SourceFountain()->Int();
    default: return nullptr;
    }
}

// ---- C++

void TCppFountainParser::BuildScanTables() {
    TJavaFountainParser::BuildScanTables();
    // ';' ends a property declaration, so it needs its own scanner.
    FCharTable[';'] = static_cast<TScanProc>(&TCppFountainParser::ScanSemicolon);
    FCharTable['#'] = static_cast<TScanProc>(&TCppFountainParser::ScanPreprocessor);
    // The rest of a directive cut by the wrap resumes in ScanPreprocessor, which leaves
    // FElementIndex alone while FContinuing is set.
    FContinueTable[tokPreprocessor] = static_cast<TScanProc>(&TCppFountainParser::ScanPreprocessor);
}

void TCppFountainParser::ScanNormalToken() {
    // FElementIndex holds what a preceding row or token left open, and that decides how this token
    // is read before the character table is consulted.
    switch (FElementIndex) {
    case kInLineComment:
        // A line comment carried over by a trailing backslash makes this whole row comment.
        return ScanComment();
    case kInString:
        // The rest of a string whose line ended in a backslash: no opening quote here.
        FElementIndex = kInCode;
        FToken = tokDoubleQuoted;
        if (TakeEscapedQuotedRest()) FElementIndex = kInString;
        return;
    case kInDirective:
        // Inside a directive, a comment bracket and then "//" are taken before directive text, so
        // a comment after "#define X 1" keeps its own colour.
        if (FBracketIndex == -1 && IsBracket()) return ScanBracket();
        if (*FP == '/' && Peek(FP + 1) == '/') return ScanSlash();
        FToken = tokPreprocessor;
        return TakeDirective();
    default:
        TJavaFountainParser::ScanNormalToken();
    }
}

void TCppFountainParser::ScanDoubleQuoted() {
    // Only C++ records an open string; the Java parser drops TakeEscapedQuoted's result.
    if (TakeEscapedQuoted('"', tokDoubleQuoted)) FElementIndex = kInString;
}

void TCppFountainParser::ScanSlash() {
    if (Peek(FP + 1) == '/') {
        ScanComment();
        FElementIndex = kInLineComment;  // a backslash at the end carries it into the next line
    } else {
        ScanSymbol();
    }
}

// Prefixes that make a word part of the string or character literal after it.
static bool IsLiteralPrefix(std::string_view W, unsigned char Quote) noexcept {
    // Raw-string prefixes count only before '"'; the plain prefixes count before either quote.
    if (Quote == '"' && (W == "R" || W == "LR" || W == "uR" || W == "UR" || W == "u8R")) return true;
    return W == "L" || W == "u" || W == "U" || W == "u8";
}

void TCppFountainParser::ScanWord() {
    const Byte* start = FP;
    TJavaFountainParser::ScanWord();
    if (FContinuing) return;  // the rest of a cut word: its start was looked at before
    // Three bytes is the length of the longest prefix, "u8R".
    if (FP - start <= 3 && (Peek(FP) == '"' || Peek(FP) == '\'')) {
        const std::string_view word(reinterpret_cast<const char*>(start), static_cast<std::size_t>(FP - start));
        if (IsLiteralPrefix(word, *FP)) {
            // A prefix ending in 'R' was accepted only before '"', so this branch is always a raw
            // string.
            if (word.back() == 'R') return TakeRawString();
            // The continuation flag is dropped, so a character literal never sets kInString.
            if (*FP == '\'') return (void)TakeEscapedQuoted('\'', tokSingleQuoted);
            return ScanDoubleQuoted();
        }
    }
    if (FElementIndex == kInProperty) {
        // While in a property declaration, "index", "read" and "write" become reserved. An access
        // specifier ends the declaration, as ';' does in ScanSemicolon.
        if (WordIs(start, "index") || WordIs(start, "read") || WordIs(start, "write"))
            FToken = tokReserved;
        else if (WordIs(start, "private") || WordIs(start, "protected") || WordIs(start, "public") ||
                 WordIs(start, "published"))
            FElementIndex = kInCode;
    } else if (WordIs(start, "property")) {
        FElementIndex = kInProperty;
    }
}

void TCppFountainParser::ScanSemicolon() {
    if (FElementIndex == kInProperty) FElementIndex = kInCode;
    ScanSymbol();
}

void TCppFountainParser::ScanPreprocessor() {
    FToken = tokPreprocessor;
    // Only a fresh '#' enters the directive state; the rest of a cut directive is already in it.
    if (!FContinuing) FElementIndex = kInDirective;
    TakeDirective();
}

void TCppFountainParser::TakeDirective() {
    // Up to the end of the line or a comment; a comment's opener inside quotes is no comment.
    while (!AtEnd(FP)) {
        while (FP < FEnd && !kDirectiveStops[*FP]) ++FP;
        if (AtEnd(FP)) break;
        const Byte b = *FP;
        if (b == '/' && (Peek(FP + 1) == '/' || Peek(FP + 1) == '*')) {
            // A comment opener at the token's own start cannot end the token, because that would
            // leave it empty.
            if (FP > FTokenStart) return;
            FP += 2;  // a lone "/*" that opens no comment
            continue;
        }
        if (b == '"' || b == '\'') {
            const Byte quote = b;
            // Quoted text is skipped with its escapes; an unclosed quote runs to the row's end.
            for (++FP; !AtEnd(FP) && *FP != quote; FP += CharLen(FP))
                if (*FP == '\\' && !AtEnd(FP + 1)) ++FP;
            if (!AtEnd(FP)) ++FP;
            continue;
        }
        FP += CharLen(FP);
    }
}

bool TCppFountainParser::TakeEscapedQuotedRest() {
    // FContinuing is forced on so that no opening quote is looked for, then restored for the
    // tokens after it. The return value tells whether the string is still open.
    const bool continuing = FContinuing;
    FContinuing = true;  // no opening quote
    const bool open = TakeEscapedQuoted('"', tokDoubleQuoted);
    FContinuing = continuing;
    return open;
}

void TCppFountainParser::TakeRawString() {
    // R"delim( ... )delim": no escapes; the string ends at ')', the delimiter and '"'.
    FToken = tokDoubleQuoted;
    // FP is on the quote after the prefix. The delimiter runs to '(' but is cut after 17 bytes.
    ++FP;
    const Byte* delim = FP;
    while (FP < FEnd && *FP != '(' && !AtEnd(FP) && FP - delim <= 16) ++FP;
    std::string close = ")";
    close.append(reinterpret_cast<const char*>(delim), static_cast<std::size_t>(FP - delim));
    // For R"xy(a)xy" the closer is `)xy"`. If it is not on this row, the token runs to the row's
    // end.
    close += '"';
    while (!AtEnd(FP)) {
        if (BytesAt(FP, close)) {
            FP += close.size();
            return;
        }
        FP += CharLen(FP);
    }
}

TTokenKinds TCppFountainParser::ScanWrappedKinds() const {
    // tokPreprocessor is added to the kinds the Java parser reports, next to comments.
    return TJavaFountainParser::ScanWrappedKinds().set(tokPreprocessor);
}

void TCppFountainParser::NextRowData(int Row, const TRowAttributeStringList& Rows, TRowAttributeData& Data) {
    TJavaFountainParser::NextRowData(Row, Rows, Data);
    // A wrapped row keeps the state, since its line goes on in the next row.
    if (Data.RowEndKind == reWrapped) return;
    if (Data.ModeState == kInDirective || Data.ModeState == kInLineComment || Data.ModeState == kInString) {
        const std::string_view row = Rows.RowView(Row);
        // A directive, line comment or string survives only a row ending in a backslash: "#define
        // X \" keeps the next row in the directive, while an empty row returns to code.
        if (row.empty() || row.back() != '\\') Data.ModeState = kInCode;
    }
}

TCppFountainParser::TCppFountainParser(TFountain* Fountain)
    : TJavaFountainParser(Fountain), FCppFountain(dynamic_cast<TCppFountain*>(Fountain)) {}

TFountainColor* TCppFountainParser::ColorForModeToken() {
    // A fountain that is no TCppFountain gives directives no colour.
    if (FToken == tokPreprocessor) return FCppFountain ? &FCppFountain->PreProcessor() : nullptr;
    return TJavaFountainParser::ColorForModeToken();
}

// ---- Delphi

TDelphiFountainParser::TDelphiFountainParser(TFountain* Fountain)
    : TSourceParser(Fountain), FDelphiFountain(dynamic_cast<TDelphiFountain*>(Fountain)) {}

void TDelphiFountainParser::BuildScanTables() {
    // These tables build on TSourceParser's, not the Java ones, so neither ScanZero nor ScanDot is
    // installed.
    TSourceParser::BuildScanTables();
    // "#13" is a decimal character code and "#$0D" a hex one.
    FCharTable['#'] = static_cast<TScanProc>(&TDelphiFountainParser::ScanSharp);
    FCharTable['$'] = static_cast<TScanProc>(&TDelphiFountainParser::ScanDollar);
    FCharTable[';'] = static_cast<TScanProc>(&TDelphiFountainParser::ScanSemicolon);
    FCharTable['\''] = static_cast<TScanProc>(&TDelphiFountainParser::ScanSingleQuoted);
    FCharTable['/'] = static_cast<TScanProc>(&TDelphiFountainParser::ScanSlash);
    FContinueTable[tokCharCode] = static_cast<TScanProc>(&TDelphiFountainParser::ScanCharCode);
    FContinueTable[tokHexCharCode] = static_cast<TScanProc>(&TDelphiFountainParser::ScanHexCharCode);
    // The rest of a word cut by the wrap inside an asm block goes back through ScanWord, which
    // keeps it tokAsm.
    FContinueTable[tokAsm] = static_cast<TScanProc>(&TDelphiFountainParser::ScanWord);
}

// A tokAsm word is never reserved, so an asm block keeps one colour throughout.
bool TDelphiFountainParser::IsReservedWord() { return FToken != tokAsm && TSourceParser::IsReservedWord(); }

void TDelphiFountainParser::ScanWord() {
    const Byte* start = FP;
    TSourceParser::ScanWord();
    if (FContinuing) {  // the rest of a cut word: its start was looked at before
        if (InAsm()) FToken = tokAsm;
        return;
    }
    // FElementIndex runs a small state machine: "asm" enters the asm state until "end", and
    // "property" enters the property state until ';' or one of the words below. WordIs ignores
    // case, so "ASM" counts too.
    switch (FElementIndex) {
    case kInAsm:
        // The closing "end" keeps its own kind and can be coloured as a reserved word.
        if (WordIs(start, "end")) FElementIndex = kInCode;
        else FToken = tokAsm;
        break;
    case kInProperty:
        if (WordIs(start, "index") || WordIs(start, "read") || WordIs(start, "write"))
            FToken = tokReserved;
        else if (WordIs(start, "end") || WordIs(start, "function") || WordIs(start, "private") ||
                 WordIs(start, "procedure") || WordIs(start, "protected") || WordIs(start, "public") ||
                 WordIs(start, "published"))
            FElementIndex = kInCode;
        break;
    default:
        if (WordIs(start, "asm")) FElementIndex = kInAsm;
        else if (WordIs(start, "property")) FElementIndex = kInProperty;
        break;
    }
}

void TDelphiFountainParser::ScanNumber() {
    TSourceParser::ScanNumber();
    // Numbers and symbols inside an asm block become tokAsm too.
    if (InAsm()) FToken = tokAsm;
}

void TDelphiFountainParser::ScanSymbol() {
    TSourceParser::ScanSymbol();
    if (InAsm()) FToken = tokAsm;
}

void TDelphiFountainParser::ScanSharp() {
    ++FP;
    if (Peek(FP) == '$') {
        ++FP;
        ScanHexCharCode();
    } else {
        // A '#' with no digits after it is still a character code one byte long.
        ScanCharCode();
    }
}

void TDelphiFountainParser::ScanHexCharCode() {
    FToken = tokHexCharCode;
    while (IsHexDigit(Peek(FP))) ++FP;
}

void TDelphiFountainParser::ScanCharCode() {
    FToken = tokCharCode;
    while (IsDigit(Peek(FP))) ++FP;
}

void TDelphiFountainParser::ScanDollar() {
    ++FP;
    ScanHex();
    if (InAsm()) FToken = tokAsm;  // "$FF" in an asm block is part of the block
}

void TDelphiFountainParser::ScanSemicolon() {
    if (FElementIndex == kInProperty) FElementIndex = kInCode;
    ScanSymbol();
}

TFountainColor* TDelphiFountainParser::ColorForModeToken() {
    TSourceFountain* f = SourceFountain();
    switch (FToken) {
    // Character codes share the string colour, so 'a'#13#10 reads as one string.
    case tokSingleQuoted: case tokCharCode: case tokHexCharCode: return &f->Str();
    case tokAsm: return FDelphiFountain ? &FDelphiFountain->AsmBlock() : nullptr;
    default: return nullptr;
    }
}

}  // namespace orvane
