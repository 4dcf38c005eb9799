// The HTML mode.
#include "modes/htmlfountain.h"

#include <cstring>

namespace orvane {

// The eight HTML kinds are named here; every other kind goes to BaseTokenKindName, so a kind
// neither table knows gets an empty name.
std::string_view HtmlTokenKindName(TTokenKind Kind) noexcept {
    switch (Kind) {
    case tokTagOpen: return "tokTagOpen";
    case tokTagClose: return "tokTagClose";
    case tokTagName: return "tokTagName";
    case tokAttrName: return "tokAttrName";
    case tokAttrEquals: return "tokAttrEquals";
    case tokAttrValue: return "tokAttrValue";
    case tokEntity: return "tokEntity";
    case tokScriptText: return "tokScriptText";
    default: return BaseTokenKindName(Kind);
    }
}

// ---- THTMLFountain

THTMLFountain::~THTMLFountain() = default;

// These are the extensions the mode is meant for by default.
void THTMLFountain::AddDefaultExts() {
    FileExtList().Add(".htm");
    FileExtList().Add(".html");
}

// One pair, the HTML comment. Its right bracket is not empty, so a comment left open stays open
// into the following rows. Add raises EFountainError if the collection already holds kMaxBrackets
// items.
void THTMLFountain::AddDefaultBrackets() {
    auto* comment = Brackets().Add();
    comment->SetLeftBracket("<!--");
    comment->SetRightBracket("-->");
}

// The base set comes first, then each of the eight HTML colours gets its own NewColor object. The
// accessors and ForEachColor dereference these pointers, so this must run before any of them is
// used.
void THTMLFountain::NewColorSet() {
    TFountain::NewColorSet();
    for (auto* c : {&FAmpersand, &FMail, &FStr, &FTagAttribute, &FTagAttributeValue, &FTagColor, &FTagElement, &FUrl})
        *c = NewColor();
}

// A lambda without captures converts to the plain function pointer TParserClass; the parser it
// builds looks up the HTML colours through the fountain it is given.
TFountain::TParserClass THTMLFountain::ParserClass() {
    return [](TFountain* Fountain) -> std::unique_ptr<TFountainParser> {
        return std::make_unique<THTMLFountainParser>(Fountain);
    };
}

// AssignFountain matches colours by these names, so a renamed entry would no longer be copied from
// another HTML mode or read from a style file.
void THTMLFountain::ForEachColor(const TColorVisitor& Visit) {
    TFountain::ForEachColor(Visit);
    Visit("Ampersand", *FAmpersand);
    Visit("Mail", *FMail);
    Visit("Str", *FStr);
    Visit("TagAttribute", *FTagAttribute);
    Visit("TagAttributeValue", *FTagAttributeValue);
    Visit("TagColor", *FTagColor);
    Visit("TagElement", *FTagElement);
    Visit("Url", *FUrl);
}

// A source of another class is left to the base Assign. Assigning a mode to itself does nothing.
// The const_cast is there because AssignFountain takes a non-const fountain.
void THTMLFountain::Assign(const TPersistent& Source) {
    auto* src = dynamic_cast<const THTMLFountain*>(&Source);
    if (!src) return TFountain::Assign(Source);
    if (src != this) AssignFountain(const_cast<THTMLFountain&>(*src));
}

// ---- THTMLFountainParser

THTMLFountainParser::THTMLFountainParser(TFountain* Fountain)
    : TFountainParser(Fountain), FHTMLFountain(dynamic_cast<THTMLFountain*>(Fountain)) {}

// The base tables are filled first, then the tag characters get their own scanners. The
// FContinueTable entries let a token of an HTML kind cut by the wrap (carried without a byte
// count) resume with the scanner that made it, not as a symbol.
void THTMLFountainParser::BuildScanTables() {
    TFountainParser::BuildScanTables();
    FCharTable['"'] = static_cast<TScanProc>(&THTMLFountainParser::ScanDoubleQuoted);
    FCharTable['&'] = static_cast<TScanProc>(&THTMLFountainParser::ScanEntity);
    FCharTable['\''] = static_cast<TScanProc>(&THTMLFountainParser::ScanSingleQuoted);
    FCharTable['/'] = static_cast<TScanProc>(&THTMLFountainParser::ScanSlash);
    FCharTable['<'] = static_cast<TScanProc>(&THTMLFountainParser::ScanTagOpen);
    FCharTable['='] = static_cast<TScanProc>(&THTMLFountainParser::ScanEquals);
    FCharTable['>'] = static_cast<TScanProc>(&THTMLFountainParser::ScanTagClose);
    FContinueTable[tokTagName] = static_cast<TScanProc>(&THTMLFountainParser::ScanTagName);
    FContinueTable[tokAttrName] = static_cast<TScanProc>(&THTMLFountainParser::ScanAttrName);
    FContinueTable[tokAttrValue] = static_cast<TScanProc>(&THTMLFountainParser::ScanAttrValue);
    FContinueTable[tokEntity] = static_cast<TScanProc>(&THTMLFountainParser::ScanEntity);
    FContinueTable[tokScriptText] = static_cast<TScanProc>(&THTMLFountainParser::ScanScriptText);
}

// FAtSign points into the previous row's buffer, so it is dropped with the row.
void THTMLFountainParser::BeginRow(std::string_view Text, const TRowAttributeData& Data) {
    TFountainParser::BeginRow(Text, Data);
    FAtSign = nullptr;
}

// The memchr result is kept and searched again only when FP has passed it. Example "a@b x@y": at 0
// the search finds 1; at 4 the cached 1 is behind, so a new search finds 5. When none is found
// FAtSign is FEnd, which FP never passes, so the row is not searched again.
bool THTMLFountainParser::AtSignAhead() noexcept {
    if (!FAtSign || FAtSign < FP) {
        const void* at = std::memchr(FP, '@', static_cast<std::size_t>(FEnd - FP));
        FAtSign = at ? static_cast<const Byte*>(at) : FEnd;
    }
    return FAtSign < FEnd;
}

TTokenKind THTMLFountainParser::NextToken() {
    TFountainParser::NextToken();
    // A tab is a blank between the parts of a tag. The remainder of a token cut by the wrap has
    // the kind its whole was given.
    if (FToken == tokTab) return FToken;
    // The remainder of a cut token keeps its carried kind, so it is not renamed by the token
    // before it.
    if (!FContinuing) ClassifyInTag();
    // The length test keeps "scripts" from matching, and TextAt compares without case, so "SCRIPT"
    // counts. A closing "/script" token is seven bytes long, so it never sets the script state.
    if (FToken == tokTagName && FElementIndex == msTag) {
        // The body of a script or a style is no markup.
        if (TokenLength() == 6 && TextAt(FTokenStart, "script")) FElementIndex = msScriptTag;
        else if (TokenLength() == 5 && TextAt(FTokenStart, "style")) FElementIndex = msStyleTag;
    }
    // LastTokenKind is saved only for real tokens, and a tab has already returned above, so
    // ClassifyInTag always sees the last token that is not a tab.
    if (FToken != tokEnd) FPrevToken = FToken;
    return FToken;
}

// Inside a tag a token is renamed by the token before it. For "<a href=x>", 'a' after '<' becomes
// tokTagName, and 'href' after the name becomes tokAttrName.
void THTMLFountainParser::ClassifyInTag() {
    if (FToken != tokEnd && InTag()) FToken = html::ClassifyInTag(FToken, FPrevToken);
}

// The order matters. Script and style bodies come first, so nothing in them is taken as a bracket,
// URL or tag. A bracket is tested only when none is open, and a URL before a mail address. The
// costly IsMail runs only when an '@' lies ahead. A token after '=' in a tag is a value.
void THTMLFountainParser::ScanNormalToken() {
    if (FElementIndex == msScript || FElementIndex == msStyle) ScanScriptText();
    else if (FElementIndex == msDeclaration) ScanDeclaration();
    else if (FBracketIndex == -1 && IsBracket()) ScanBracket();
    else if (*FP == '\t') ScanTab();
    else if (IsUrl()) ScanUrl();
    else if (AtSignAhead() && IsMail()) ScanMail();
    else if (InTag() && FPrevToken == tokAttrEquals) ScanAttrValue();
    else (this->*FCharTable[*FP])();
}

// A comment's "<!--" does not reach here, because IsBracket is tried first. Only the '<' is taken;
// the name that follows is the next token. "<!" and "<?" start a declaration.
void THTMLFountainParser::ScanTagOpen() {
    if (!html::StartsTag(FP, FEnd)) return ScanSymbol();  // a lone '<' is text
    FToken = tokTagOpen;
    ++FP;
    FElementIndex = (*FP == '!' || *FP == '?') ? msDeclaration : msTag;
}

// Closing a script's or a style's start tag enters its body, so "<script>" leaves the parser in
// msScript. Every other close returns to text.
void THTMLFountainParser::ScanTagClose() {
    if (!InTag() && FElementIndex != msDeclaration) return ScanSymbol();  // a '>' outside a tag is text
    FToken = tokTagClose;
    ++FP;
    FElementIndex = FElementIndex == msScriptTag ? msScript : FElementIndex == msStyleTag ? msStyle : msText;
}

// The whole body up to '>' or the row's end is one tokTagName, so the '?' of "?>" belongs to it.
// The '>' goes to ScanTagClose, which returns to text.
void THTMLFountainParser::ScanDeclaration() {
    if (*FP == '>') return ScanTagClose();
    FToken = tokTagName;
    while (!AtEnd(FP) && *FP != '>') FP += CharLen(FP);
}

// At the end tag, ScanTagOpen sets msTag, so "</script>" is scanned as an ordinary tag and its '>'
// returns to text. When a carried body starts right at the end tag, nothing is taken here.
// NextToken then scans afresh and takes this path.
void THTMLFountainParser::ScanScriptText() {
    const std::string_view end = FElementIndex == msStyle ? "</style" : "</script";
    if (!FContinuing && TextAt(FP, end)) return ScanTagOpen();
    FToken = tokScriptText;
    while (!AtEnd(FP)) {
        if (*FP == '<' && TextAt(FP, end)) return;
        FP += CharLen(FP);
    }
}

void THTMLFountainParser::ScanMail() {
    // An entity after an address ("a@b.jp&amp;") is no part of it.
    const Byte* start = FP;
    TFountainParser::ScanMail();
    for (const Byte* p = start; p < FP; ++p) {
        if (*p == '&' && p > start && html::StartsEntity(p, FEnd)) {
            FP = p;
            return;
        }
    }
}

// Only a '/' right after '<' is part of a name: "</p" gives tokTagOpen, then the single tokTagName
// "/p".
void THTMLFountainParser::ScanSlash() {
    if (!InTag() || FPrevToken != tokTagOpen) return ScanSymbol();
    FToken = tokTagName;
    FP = html::NameEnd(FP + 1, FEnd);
}

// After this token ScanNormalToken sends the next one to ScanAttrValue.
void THTMLFountainParser::ScanEquals() {
    if (!InTag() || FPrevToken != tokAttrName) return ScanSymbol();
    FToken = tokAttrEquals;
    ++FP;
}

// A fresh value that starts with a quote is a quoted string. AttrValueEnd stops at a blank, '>',
// CR or LF. When it takes nothing while the value is being resumed, FP stays put, and NextToken
// scans a new token instead.
void THTMLFountainParser::ScanAttrValue() {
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

// Outside a tag a quote is a one-byte symbol, so an apostrophe in text starts no string. Unlike
// the base TakeQuoted, a doubled quote closes the value, and a value that is not closed stops at
// CR or LF.
void THTMLFountainParser::TakeQuotedInTag(Byte Quote, TTokenKind Kind) {
    if (!InTag()) return ScanSymbol();
    FToken = Kind;
    if (!FContinuing && *FP == Quote) ++FP;
    FP = html::QuotedEnd(FP, FEnd, FRowLimit, Quote);
}

void THTMLFountainParser::ScanSingleQuoted() { TakeQuotedInTag('\'', tokSingleQuoted); }
void THTMLFountainParser::ScanDoubleQuoted() { TakeQuotedInTag('"', tokDoubleQuoted); }

// A resumed entity continues its body at FP. A fresh one skips the '&' first: "&amp;" takes "amp",
// then the ';', five bytes in all, and "&#169;" is taken the same way.
void THTMLFountainParser::ScanEntity() {
    if (FContinuing) {
        FToken = tokEntity;
        FP = html::EntityEnd(FP, FEnd);
        return;
    }
    if (!html::StartsEntity(FP, FEnd)) return ScanSymbol();  // a lone '&' is text
    FToken = tokEntity;
    FP = html::EntityEnd(FP + 1, FEnd);
}

// These resume a cut name from FContinueTable. ScanWord sets tokWord, so the kind is set again
// afterwards.
void THTMLFountainParser::ScanTagName() {
    ScanWord();
    FToken = tokTagName;
}

void THTMLFountainParser::ScanAttrName() {
    ScanWord();
    FToken = tokAttrName;
}

// The parser has no colours to give when the fountain is not an HTML mode. A reserved word takes
// the reserved colour whatever its kind, except for brackets, comments and resumed remainders,
// which IsReservedWord excludes. Script text and symbols get null.
TFountainColor* THTMLFountainParser::ColorForToken() {
    THTMLFountain* f = FHTMLFountain;
    if (!f) return nullptr;
    if (IsReservedWord()) return &f->Reserve();
    switch (FToken) {
    case tokBracket: return BracketColor();
    case tokReserved: return &f->Reserve();
    case tokUrl: return &f->Url();
    case tokMail: return &f->Mail();
    case tokSingleQuoted: case tokDoubleQuoted: return &f->Str();
    case tokTagOpen: case tokTagClose: case tokAttrEquals: return &f->TagColor();
    case tokTagName: return &f->TagElement();
    case tokAttrName: return &f->TagAttribute();
    case tokAttrValue: return &f->TagAttributeValue();
    case tokEntity: return &f->Ampersand();
    default: return nullptr;
    }
}

}  // namespace orvane
