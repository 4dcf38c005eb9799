// The scanner of the Perl mode and the row-to-row state it computes.
#include "modes/perlfountain.h"

#include <algorithm>
#include <cstring>

namespace orvane {

using P = TPerlFountainParser;

namespace {

using Byte = unsigned char;

constexpr bool IsDigit(Byte b) noexcept { return b >= '0' && b <= '9'; }
constexpr bool IsHexDigit(Byte b) noexcept { return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }
constexpr bool IsBlank(Byte b) noexcept { return b == ' ' || b == '\t'; }

// Bytes that may delimit a quote-like operator's string (never a blank, a letter or a digit).
constexpr TByteSet kQuoteDelimiters = TByteSet("`").Range('!', '/').Range(':', '@').Range('[', '^').Range('{', '~');
// Punctuation that makes a two-byte special variable after '$' ("$_" and "$$" are names).
constexpr TByteSet kSpecialVarChars = TByteSet("`|~").Range('!', '#').Range('%', '/').Range(':', '@').Range('[', '^');
// Letters and quotes that may follow "<<" to open a here-document; a digit or a blank there makes
// "<<" a shift.
constexpr TByteSet kHereDocStarts = TByteSet("\"'`~_").Range('A', 'Z').Range('a', 'z');

constexpr bool IsClosingBracket(Byte b) noexcept { return b == ')' || b == '>' || b == ']' || b == '}'; }

// The byte that closes a string opened by b.
constexpr Byte PairedDelimiter(Byte b) noexcept {
    switch (b) {
    case '(': return ')';
    case '<': return '>';
    case '[': return ']';
    case '{': return '}';
    default: return b;
    }
}

// The opening bracket whose partner is the closing bracket b.
constexpr Byte OpeningBracket(Byte b) noexcept {
    switch (b) {
    case ')': return '(';
    case '>': return '<';
    case ']': return '[';
    case '}': return '{';
    default: return 0;
    }
}

constexpr std::pair<TTokenKind, std::string_view> kPerlKindNames[] = {
    {P::tokScalarVar, "tokScalarVar"},
    {P::tokArrayVar, "tokArrayVar"},     {P::tokHashVar, "tokHashVar"},
    {P::tokBackQuoted, "tokBackQuoted"}, {P::tokEscape, "tokEscape"},
    {P::tokLiteralQuoted, "tokLiteralQuoted"}, {P::tokPattern, "tokPattern"},
    {P::tokSubstPattern, "tokSubstPattern"},   {P::tokSubstReplacement, "tokSubstReplacement"},
    {P::tokTransFrom, "tokTransFrom"},   {P::tokTransTo, "tokTransTo"},
    {P::tokHereDoc, "tokHereDoc"},       {P::tokCodeVar, "tokCodeVar"},
};

// The row ends a here-document whose terminator is Terminator ("~" first: it may be indented).
bool IsTerminatorRow(std::string_view Row, std::string_view Terminator) noexcept {
    if (!Terminator.empty() && Terminator[0] == '~') {
        Terminator.remove_prefix(1);
        while (!Row.empty() && IsBlank(static_cast<Byte>(Row[0]))) Row.remove_prefix(1);
    }
    return Row == Terminator;
}

}  // namespace

std::string_view PerlTokenKindName(TTokenKind Kind) noexcept {
    for (const auto& [kind, name] : kPerlKindNames)
        if (kind == Kind) return name;
    return HtmlTokenKindName(Kind);
}

TPerlFountainParser::TPerlFountainParser(TFountain* Fountain)
    : TFountainParser(Fountain), FPerlFountain(dynamic_cast<TPerlFountain*>(Fountain)) {}

void TPerlFountainParser::BuildScanTables() {
    TFountainParser::BuildScanTables();
    auto set = [this](Byte b, void (P::*Proc)()) { FCharTable[b] = static_cast<TScanProc>(Proc); };
    set('"', &P::ScanDoubleQuoted);
    set('#', &P::ScanComment);
    set('$', &P::ScanScalarVar);
    set('%', &P::ScanHashVar);
    set('&', &P::ScanEntity);
    set('\'', &P::ScanSingleQuoted);
    set('/', &P::ScanSlash);
    set('<', &P::ScanLessThan);
    set('=', &P::ScanEquals);
    set('>', &P::ScanTagClose);
    set('@', &P::ScanArrayVar);
    set('*', &P::ScanStar);
    set('\\', &P::ScanEscape);
    set('`', &P::ScanBackQuoted);
    set('m', &P::ScanMatch);
    set('q', &P::ScanQ);
    set('s', &P::ScanSubstitute);
    set('t', &P::ScanTr);
    set('y', &P::ScanY);
    FContinueTable[tokTagName] = static_cast<TScanProc>(&P::ScanTagName);
    FContinueTable[tokAttrName] = static_cast<TScanProc>(&P::ScanAttrName);
    FContinueTable[tokAttrValue] = static_cast<TScanProc>(&P::ScanAttrValue);
    FContinueTable[tokEntity] = static_cast<TScanProc>(&P::ScanEntity);
    FContinueTable[tokBackQuoted] = static_cast<TScanProc>(&P::ScanBackQuoted);
}

// ---- scanning a row

void TPerlFountainParser::BeginRow(std::string_view Text, const TRowAttributeData& Data) {
    TFountainParser::BeginRow(Text, Data);
    FLineEndKnown = false;
    FNamelessDollarsEnd = nullptr;
}

TTokenKind TPerlFountainParser::NextToken() {
    TFountainParser::NextToken();
    ClassifyPerl();
    // A tab is a blank between the parts of a tag, never the token before the next one.
    if (FToken != tokEnd && FToken != tokTab) FPrevToken = FToken;
    return FToken;
}

void TPerlFountainParser::ClassifyPerl() {
    if (FToken == tokEnd) return;
    if (InQuoteLike()) {
        // Every token inside a string is coloured as the string.
        if (!IsQuoteKind(FToken) && IsQuoteKind(FPrevToken)) FToken = FPrevToken;
    } else if (IsInHtmlTag()) {
        // The remainder of a token cut by the wrap keeps the kind its whole was given.
        if (!FContinuing) FToken = html::ClassifyInTag(FToken, FPrevToken);
    } else if (InHereDoc()) {
        if (FToken != tokTagClose && FToken != tokEntity) FToken = tokHereDoc;
    } else if (InPod()) {
        FToken = tokComment;
    }
}

void TPerlFountainParser::ScanNormalToken() {
    if (FBracketIndex == -1 && IsBracket()) ScanBracket();
    else if (IsInHtmlTag() && FPrevToken == tokAttrEquals) ScanAttrValue();
    else (this->*FCharTable[*FP])();
}

bool TPerlFountainParser::IsReservedWord() {
    // Matched with regard to case: "Local" and "Time::Local" are no keyword.
    if (!InCode() || !TFountainParser::IsReservedWord()) return false;
    int index = 0;
    FFountain->ReserveWordList().Find(TokenView(), index);
    return FFountain->ReserveWordList().Get(index) == TokenView();
}

TPerlFountainParser::Byte TPerlFountainParser::PrevByte() const noexcept {
    const Byte* q = FTokenStart;
    while (q > FBuffer && IsBlank(q[-1])) --q;
    return q > FBuffer ? q[-1] : 0;
}

bool TPerlFountainParser::AfterOperand() const noexcept {
    if (FTokenStart > FBuffer) {
        // Only a token of this row tells; a row starts an expression.
        switch (FPrevToken) {
        case tokScalarVar: case tokArrayVar: case tokHashVar: case tokInteger: case tokFloat: case tokHex:
            return true;
        default: break;
        }
    }
    const Byte b = PrevByte();
    return b == ')' || b == ']' || b == '}';
}

// ---- variables, words and numbers

void TPerlFountainParser::TakeName() noexcept {
    if (IsDigit(Peek(FP))) {
        while (IsDigit(Peek(FP))) ++FP;
    } else {
        TakeQualifiedName();
    }
}

void TPerlFountainParser::TakeQualifiedName() noexcept {
    // A package-qualified name ("Foo::Bar::baz", "::main", "Foo::") is one name.
    for (;;) {
        while (FP < FEnd && kWordChars[*FP]) ++FP;
        if (Peek(FP) != ':' || Peek(FP + 1) != ':') return;
        FP += 2;
    }
}

void TPerlFountainParser::ScanWord() {
    TFountainParser::ScanWord();
    if (InCode() && !FContinuing) TakeQualifiedName();
}

void TPerlFountainParser::ScanScalarVar() {
    if (!InCode()) return ScanSymbol();
    const Byte next = Peek(FP + 1);
    if (next == ':' && Peek(FP + 2) == ':' && kWordChars[Peek(FP + 3)]) {  // "$::name", of the main package
        FToken = tokScalarVar;
        ++FP;
        TakeQualifiedName();
    } else if (next == '{' && !AfterOperand()) {  // "${ ... }": the '$' that dereferences
        FToken = tokScalarVar;
        ++FP;
    } else if (next == '$' || kWordChars[next]) {
        FToken = tokScalarVar;
        // A run of '$' known to end without a name gives "$$" at once, keeping long runs linear.
        const Byte* p = FP + 1;
        if (p >= FNamelessDollarsEnd) {
            while (p < FEnd && *p == '$') ++p;
            if (p < FEnd && kWordChars[*p]) {
                FP = p;
                TakeName();
                return;
            }
            FNamelessDollarsEnd = p;
        }
        FP += 2;  // "$$" before a byte that cannot start a name: the process id
    } else if (kSpecialVarChars[next]) {
        FToken = tokScalarVar;
        FP += 2;
        // "$^W", "$^O": a caret and a capital letter
        if (next == '^' && ((Peek(FP) >= 'A' && Peek(FP) <= 'Z') || Peek(FP) == '_')) ++FP;
    } else {
        ScanSymbol();
    }
}

void TPerlFountainParser::TakeSigil(TTokenKind Kind) {
    const Byte next = Peek(FP + 1);
    if (!InCode()) return ScanSymbol();
    if (kWordChars[next] || (next == ':' && Peek(FP + 2) == ':' && kWordChars[Peek(FP + 3)])) {
        if (Kind == tokHashVar && AfterOperand()) return ScanSymbol();  // "$a %b": modulo
        FToken = Kind;
        ++FP;
        if (*FP == ':') FP += 2;
        TakeName();
    } else if ((next == '{' || next == '$') && !AfterOperand()) {
        // "@{ ... }", "%$ref": the sigil that dereferences
        FToken = Kind;
        ++FP;
    } else {
        ScanSymbol();
    }
}

void TPerlFountainParser::ScanArrayVar() { TakeSigil(tokArrayVar); }

void TPerlFountainParser::ScanStar() {
    // "*STDOUT", "local *name": a typeglob, unless a product ("$a * b")
    const Byte next = Peek(FP + 1);
    if (!InCode() || !kWordChars[next] || IsDigit(next) || AfterOperand()) return ScanSymbol();
    FToken = tokScalarVar;
    ++FP;
    TakeQualifiedName();
}
void TPerlFountainParser::ScanHashVar() { TakeSigil(tokHashVar); }

void TPerlFountainParser::ScanEntity() {
    if (InHereDoc() && HereHtml() && (FContinuing || html::StartsEntity(FP, FEnd))) {
        FToken = tokEntity;
        FP = html::EntityEnd(FContinuing ? FP : FP + 1, FEnd);
    } else if (InCode() && kWordChars[Peek(FP + 1)] && !AfterOperand()) {
        // A sub called as "&name" (or "&name'" in the old package syntax); "\&name" takes a
        // reference to it.
        FToken = PrevByte() == '\\' ? tokCodeVar : tokWord;
        ++FP;
        TakeQualifiedName();
        if (Peek(FP) == '\'') ++FP;
    } else {
        ScanSymbol();
    }
}

void TPerlFountainParser::ScanEscape() {
    const Byte next = Peek(FP + 1);
    // A backslash that delimits the open string, or may open its second part, is no escape.
    if (FElementIndex == '\\' || FElementIndex == msAwaitSecondPart || next < 0x21 || next > 0x7E) return ScanSymbol();
    // In code a backslash takes a reference ("\@a", "\&f", "\"text\"", "\<<EOT"): what follows is
    // read on its own. Escapes belong to strings.
    if (InCode()) return ScanSymbol();
    FToken = tokEscape;
    FP += 2;
    if (next == '0') {
        while (Peek(FP) >= '0' && Peek(FP) <= '7') ++FP;
    } else if (next == 'x') {
        while (IsHexDigit(Peek(FP))) ++FP;
    }
}

void TPerlFountainParser::ScanNumber() {
    if (Peek(FP) == '0' && (Peek(FP + 1) == 'x' || Peek(FP + 1) == 'X') && IsHexDigit(Peek(FP + 2))) {
        FToken = tokHex;
        FP += 2;
        while (IsHexDigit(Peek(FP))) ++FP;
        return;
    }
    TFountainParser::ScanNumber();
}

void TPerlFountainParser::ScanComment() {
    if (InCode()) TFountainParser::ScanComment();
    else ScanSymbol();
}

// ---- strings

void TPerlFountainParser::TakeQuotedInTag(Byte Quote, TTokenKind Kind) noexcept {
    FToken = Kind;
    if (!FContinuing && *FP == Quote) ++FP;
    FP = html::QuotedEnd(FP, FEnd, FRowLimit, Quote);
}

bool TPerlFountainParser::OpenString(TTokenKind Kind) {
    if (!InCode() || FContinuing) return false;
    // The quote alone; the string's content follows token by token, over lines, up to the
    // closing quote (a backslash escapes a quote).
    FToken = Kind;
    FElementIndex = *FP;
    FNestLevel = 1;
    ++FP;
    return true;
}

void TPerlFountainParser::ScanSingleQuoted() {
    if (OpenString(tokSingleQuoted)) return;
    if (IsInHtmlTag()) TakeQuotedInTag('\'', tokSingleQuoted);
    else ScanSymbol();
}

void TPerlFountainParser::ScanBackQuoted() {
    if (!OpenString(tokBackQuoted)) ScanSymbol();
}

void TPerlFountainParser::ScanDoubleQuoted() {
    if (OpenString(tokDoubleQuoted)) return;
    if (IsInHtmlTag()) TakeQuotedInTag('"', tokDoubleQuoted);
    else ScanSymbol();
}

// ---- quote-like operators

bool TPerlFountainParser::OpensQuote(const Byte* p) const noexcept {
    const Byte b = Peek(p);
    if (!kQuoteDelimiters[b]) return false;
    // "{s}", "(q)", "y=>": a hash key or a word quoted by "=>", never an operator.
    if (IsClosingBracket(b)) return false;
    return !(b == '=' && Peek(p + 1) == '>');
}

const TPerlFountainParser::Byte* TPerlFountainParser::QuoteOpener(const Byte* p) const noexcept {
    if (OpensQuote(p)) return p;
    // "qw (a b)", "s {a}{b}": blanks before an opening bracket, unless a '-' makes the letter a
    // file test ("-s (...)").
    const Byte* q = p;
    while (q < FEnd && IsBlank(*q)) ++q;
    if (q == p || q >= FEnd || PrevByte() == '-') return nullptr;
    return (*q == '(' || *q == '[' || *q == '{' || *q == '<') ? q : nullptr;
}

void TPerlFountainParser::OpenQuote(int Letters, TTokenKind Kind) noexcept {
    FToken = Kind;
    FP = QuoteOpener(FP + Letters);
    FElementIndex = PairedDelimiter(*FP);
    FNestLevel = 1;
    ++FP;
}

void TPerlFountainParser::ScanQ() {
    if (InCode()) {
        const Byte second = Peek(FP + 1);
        if (QuoteOpener(FP + 1)) return OpenQuote(1, tokLiteralQuoted);
        if ((second == 'q' || second == 'w' || second == 'x') && QuoteOpener(FP + 2)) return OpenQuote(2, tokLiteralQuoted);
        if (second == 'r' && QuoteOpener(FP + 2)) return OpenQuote(2, tokPattern);
    }
    ScanWord();
}

void TPerlFountainParser::ScanMatch() {
    if (InCode() && QuoteOpener(FP + 1)) return OpenQuote(1, tokPattern);
    ScanWord();
}

void TPerlFountainParser::ScanSubstitute() {
    if (InCode() && QuoteOpener(FP + 1)) return OpenQuote(1, tokSubstPattern);
    ScanWord();
}

void TPerlFountainParser::ScanTr() {
    if (InCode() && Peek(FP + 1) == 'r' && QuoteOpener(FP + 2)) return OpenQuote(2, tokTransFrom);
    ScanWord();
}

void TPerlFountainParser::ScanY() {
    if (InCode() && QuoteOpener(FP + 1)) return OpenQuote(1, tokTransFrom);
    ScanWord();
}

void TPerlFountainParser::ScanSlash() {
    if (InCode()) {
        // "a/b" starts a pattern; "a / b", a '/' that ends the line, and a '/' after an operand
        // ("$x/2", "f(1)/2", "$h{a}/$n") divide.
        // After an operator that needs an operand ("=~ / /", "(/ x/") it is a pattern all the same.
        const Byte next = Peek(FP + 1);
        const Byte before = PrevByte();
        const bool operandDue = before == '~' || before == '(' || before == ',' || before == '=' || before == '!' ||
                                before == '{' || before == ';' || before == '&' || before == '|';
        if (AtEnd(FP + 1) || (IsBlank(next) && !operandDue) || AfterOperand()) return ScanSymbol();
        FToken = tokPattern;
        ++FP;
        FElementIndex = '/';
        FNestLevel = 1;
    } else if (IsInHtmlTag() && FPrevToken == tokTagOpen) {
        FToken = tokTagName;
        FP = html::NameEnd(FP + 1, FEnd);
    } else {
        ScanSymbol();
    }
}

void TPerlFountainParser::RaiseNesting() noexcept {
    if (FNestLevel < 255) ++FNestLevel;  // the row state keeps eight bits
}

void TPerlFountainParser::TakeModifiers(std::string_view Letters) noexcept {
    while (FP < FEnd && Letters.find(static_cast<char>(*FP)) != std::string_view::npos) ++FP;
}

void TPerlFountainParser::CloseQuotePart(Byte Delimiter) {
    ++FP;
    switch (FPrevToken) {
    case tokSubstPattern:
    case tokTransFrom:
        // The first part ends; a bracketed one awaits its second part's own opener.
        FToken = FPrevToken == tokSubstPattern ? tokSubstReplacement : tokTransTo;
        FElementIndex = IsClosingBracket(Delimiter) ? msAwaitSecondPart : Delimiter;
        FNestLevel = 1;
        break;
    case tokSubstReplacement:
        FToken = tokSubstReplacement;
        FElementIndex = msCode;
        FNestLevel = 0;
        TakeModifiers("msixpodualngcer");
        break;
    case tokTransTo:
        FToken = tokTransTo;
        FElementIndex = msCode;
        FNestLevel = 0;
        TakeModifiers("cdsr");
        break;
    default:
        FToken = FPrevToken != tokEnd ? FPrevToken : tokSymbol;
        FElementIndex = msCode;
        FNestLevel = 0;
        if (FToken == tokPattern) TakeModifiers("msixpodualngc");
        break;
    }
}

void TPerlFountainParser::ScanSymbol() {
    if (AtEnd(FP)) return TFountainParser::ScanSymbol();
    const Byte b = *FP;
    if (FElementIndex == msAwaitSecondPart) {
        if (kQuoteDelimiters[b] && !IsClosingBracket(b)) {
            // The opener of the second part of s{..}{..} or tr[..][..].
            FToken = FPrevToken != tokEnd ? FPrevToken : tokSymbol;
            FElementIndex = PairedDelimiter(b);
            FNestLevel = 1;
            ++FP;
            return;
        }
    } else if (FElementIndex >= '!') {
        const Byte delimiter = static_cast<Byte>(FElementIndex);
        if (b == delimiter) {
            if (FNestLevel <= 1) return CloseQuotePart(delimiter);
            --FNestLevel;
        } else if (const Byte opener = OpeningBracket(delimiter); opener && b == opener) {
            RaiseNesting();
        }
    }
    TFountainParser::ScanSymbol();
}

// ---- POD, here-documents and the HTML inside them

void TPerlFountainParser::ScanEquals() {
    if (IsInHtmlTag() && FPrevToken == tokAttrName) {
        FToken = tokAttrEquals;
        ++FP;
        return;
    }
    // Only an '=' that starts a line can start or end POD.
    if (FP != FBuffer || FPrevRowAttr == reWrapped || !(InCode() || InPod())) return ScanSymbol();
    const Byte* start = FP;
    ++FP;
    if (InCode() && html::IsAsciiLetter(Peek(FP))) {
        // Any "=word" starts POD ("=head3", "=encoding", "=begin"); "=cut" ends it at once.
        FToken = tokComment;
        FElementIndex = MatchWord("cut") ? msCode : msPod;
        while (!AtEnd(FP)) ++FP;
        return;
    }
    if (InPod() && MatchWord("cut")) {
        // The "=cut" row is the last of the POD block, a comment as a whole.
        FToken = tokComment;
        FElementIndex = msCode;
        while (!AtEnd(FP)) ++FP;
        return;
    }
    FP = start;
    ScanSymbol();
}

const TPerlFountainParser::Byte* TPerlFountainParser::LineEnd() noexcept {
    if (!FLineEndKnown) {
        FLineEndKnown = true;
        const Byte* e = FBuffer;
        while (e < FEnd && *e != '\r' && *e != '\n') ++e;
        FLineEnd = e;
    }
    return FLineEnd;
}

bool TPerlFountainParser::HereTerminator(const Byte* p, const Byte* Limit, std::string& Terminator,
                                         const Byte*& End) const {
    Terminator.clear();
    if (p < Limit && *p == '~') {  // an indented here-document
        Terminator = '~';
        ++p;
    }
    const Byte* word = p;
    const Byte* wordEnd = nullptr;
    if (p < Limit && (*p == '"' || *p == '\'' || *p == '`')) {
        // A quoted terminator runs to the same quote, whatever it holds.
        const std::size_t room = std::min(static_cast<std::size_t>(Limit - (p + 1)), kMaxTerminator + 1);
        if (const void* close = std::memchr(p + 1, *p, room)) {
            word = p + 1;
            wordEnd = static_cast<const Byte*>(close);
            End = wordEnd + 1;
        } else {
            while (word < Limit && (*word == '"' || *word == '\'' || *word == '`')) ++word;
        }
    }
    if (!wordEnd) {
        wordEnd = word;
        while (wordEnd < Limit && kWordChars[*wordEnd] && static_cast<std::size_t>(wordEnd - word) <= kMaxTerminator)
            ++wordEnd;
        End = wordEnd;
    }
    if (static_cast<std::size_t>(wordEnd - word) > kMaxTerminator) return false;
    Terminator.append(reinterpret_cast<const char*>(word), static_cast<std::size_t>(wordEnd - word));
    return true;
}

void TPerlFountainParser::ScanLessThan() {
    if (InCode()) {
        // "<<EOT", "<<'EOT'", "<< \"EOT\"" open a here-document that starts on the next line; the
        // rest of this line is code. After an operand "<<" shifts.
        // "print $fh <<EOT" and "f(1) <<EOT" (a blank before, none after) open one too.
        const bool spaced = FTokenStart > FBuffer && IsBlank(FTokenStart[-1]);
        if (Peek(FP + 1) == '<' && (!AfterOperand() || spaced)) {
            const Byte* p = FP + 2;
            while (p < FEnd && IsBlank(*p)) ++p;
            const bool quoted = *p == '"' || *p == '\'' || *p == '`';
            const Byte* end = nullptr;
            std::string terminator;
            if (p < FEnd && (p == FP + 2 ? kHereDocStarts[*p] : quoted) && HereTerminator(p, LineEnd(), terminator, end)) {
                FDataStr.assign(1, kHerePending);  // the body starts with the next line
                FDataStr += terminator;
                FDataStrChanged = true;
                FToken = tokHereDoc;
                FP = end;
                return;
            }
        }
        // "<STDIN>", "<$fh>", "<>": reading a line
        if (!AfterOperand()) {
            const Byte* p = FP + 1;
            if (Peek(p) == '$') ++p;
            while (p < FEnd && kWordChars[*p]) ++p;
            if (Peek(p) == '>' && (p == FP + 1 || Peek(FP + 1) != '$' || p > FP + 2)) {
                FToken = tokLiteralQuoted;
                FP = p + 1;
                return;
            }
        }
    } else if (InHereDoc() && HereHtml() && html::StartsTag(FP, FEnd)) {  // a lone '<' is text
        FToken = tokTagOpen;
        ++FP;
        FNestLevel = 1;
        return;
    }
    ScanSymbol();
}

void TPerlFountainParser::ScanTagClose() {
    if (!IsInHtmlTag()) return ScanSymbol();
    FToken = tokTagClose;
    ++FP;
    FNestLevel = 0;
}

void TPerlFountainParser::ScanTagName() {
    ScanWord();
    FToken = tokTagName;
}

void TPerlFountainParser::ScanAttrName() {
    ScanWord();
    FToken = tokAttrName;
}

void TPerlFountainParser::ScanAttrValue() {
    if (!FContinuing) {
        if (*FP == '"') return ScanDoubleQuoted();
        if (*FP == '\'') return ScanSingleQuoted();
    }
    const Byte* end = html::AttrValueEnd(FP, FEnd, FRowLimit);
    if (end == FP) {
        // Nothing of a value here ("<a href=>"): the byte is read as usual.
        if (!FContinuing) (this->*FCharTable[*FP])();
        return;
    }
    FToken = tokAttrValue;
    FP = end;
}

// ---- colours

TFountainColor* TPerlFountainParser::ColorForToken() {
    TPerlFountain* f = FPerlFountain;
    if (!f) return nullptr;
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
    case tokSingleQuoted: return &f->SingleQuotation();
    case tokDoubleQuoted: return &f->DoubleQuotation();
    case tokTagOpen: case tokTagClose: case tokAttrEquals: return &f->TagColor();
    case tokTagName: return &f->TagElement();
    case tokAttrName: return &f->TagAttribute();
    case tokAttrValue: return &f->TagAttributeValue();
    case tokEntity: return &f->Ampersand();
    case tokScalarVar: case tokArrayVar: case tokHashVar: case tokCodeVar: return &f->PerlVar();
    case tokBackQuoted: return &f->BackQuotation();
    case tokLiteralQuoted: return &f->LiteralQuotation();
    case tokPattern: case tokSubstPattern: case tokSubstReplacement: case tokTransFrom: case tokTransTo:
        return &f->Pattern();
    case tokHereDoc: return &f->Here();
    default: return nullptr;
    }
}

// ---- the state at the start of the next row

TTokenKinds TPerlFountainParser::ScanWrappedKinds() const {
    TTokenKinds kinds;
    kinds.set(tokComment);
    if (IsInHtmlTag()) kinds.set(tokSingleQuoted).set(tokDoubleQuoted);  // a quoted attribute value is one token
    return kinds;
}

void TPerlFountainParser::NextRowData(int Row, const TRowAttributeStringList& Rows, TRowAttributeData& Data) {
    const bool wholeLine = Data.PrevRowEndKind != reWrapped && Data.RowEndKind != reWrapped;
    if (Data.ModeState == msHereDoc && wholeLine && IsTerminatorRow(Rows.RowView(Row), Data.CarryText)) {
        // The terminator row, still here-document text itself, ends it.
        Data.ModeState = msCode;
        Data.ModeCounter = 0;
        Data.CarryText.clear();
        Data.CarryToken = 0;
        Data.CarryLength = 0;
        return;
    }
    TFountainParser::NextRowData(Row, Rows, Data);
    if (Data.RowEndKind != reWrapped && !Data.CarryText.empty() && Data.CarryText[0] == kHerePending) {
        // A here-document opened in this line starts with the next one.
        Data.CarryText.erase(0, 1);
        Data.ModeState = msHereDoc;
        Data.ModeCounter = 0;
    }
}

}  // namespace orvane
