// The default text mode.
#include "modes/editorfountain.h"

#include <strings.h>

namespace orvane {

// Names the three kinds that only this mode adds, and leaves all others to BaseTokenKindName.
std::string_view EditorTokenKindName(TTokenKind Kind) noexcept {
    switch (Kind) {
    case tokQuoted: return "tokQuoted";
    case tokControlCode: return "tokControlCode";
    case tokHexControlCode: return "tokHexControlCode";
    default: return BaseTokenKindName(Kind);
    }
}

// ---- TEditorColors

TEditorColors::TEditorColors(TEditorFountain* Fountain) : FFountain(Fountain) {
    // The selection starts as white on navy, and the other colours keep their defaults.
    FSelect.SetBkColor(clNavy);
    FSelect.SetColor(clWhite);
    // Reserve is not in this list, because it belongs to the fountain.
    for (TEditorColor* c : {&FAnk, &FComment, &FDBCS, &FHit, &FInt, &FMail, &FSelect, &FStr, &FSymbol, &FUrl})
        c->OnChange = [this](TObject* Sender) { ChildChanged(Sender); };
}

// There is no Reserve member here: the fountain's single Reserve colour is shared, so changing it
// through either object changes both.
TFountainColor& TEditorColors::Reserve() { return FFountain->Reserve(); }

void TEditorColors::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TEditorColors*>(&Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The update batch groups the nine copies. The catch closes the batch before rethrowing, so a
    // failed copy never leaves the update count open.
    BeginUpdate();
    try {
        FAnk.Assign(src->FAnk);
        FComment.Assign(src->FComment);
        FDBCS.Assign(src->FDBCS);
        FHit.Assign(src->FHit);
        FInt.Assign(src->FInt);
        FMail.Assign(src->FMail);
        FStr.Assign(src->FStr);
        FSymbol.Assign(src->FSymbol);
        // The fountain's Reserve reports to the fountain's listeners itself.
        Reserve().Assign(src->FFountain->Reserve());
        FUrl.Assign(src->FUrl);
        FSelect.Assign(src->FSelect);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// These names are the keys by which TFountain::AssignFountain matches colours between fountains,
// so renaming one stops that colour from being copied.
void TEditorColors::ForEachColor(const TColorVisitor& Visit) {
    Visit("Ank", FAnk);
    Visit("Comment", FComment);
    Visit("DBCS", FDBCS);
    Visit("Hit", FHit);
    Visit("Int", FInt);
    Visit("Mail", FMail);
    Visit("Reserve", Reserve());
    Visit("Select", FSelect);
    Visit("Str", FStr);
    Visit("Symbol", FSymbol);
    Visit("Url", FUrl);
}

// ---- TEditorBracketCollection

void TEditorBracketCollection::SetAllBkColor(TColor V) {
    // Each bracket colour reports to this collection, and the batch groups those reports into one
    // update.
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) Items(i)->ItemColor().SetBkColor(V);
    EndUpdate();
}

void TEditorBracketCollection::SetAllColor(TColor V) {
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) Items(i)->ItemColor().SetColor(V);
    EndUpdate();
}

void TEditorBracketCollection::SetAllStyle(TFontStyles V) {
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) Items(i)->ItemColor().SetStyle(V);
    EndUpdate();
}

// ---- TEditorFountain

TEditorFountain::~TEditorFountain() = default;

void TEditorFountain::AfterConstruction() {
    TFountain::AfterConstruction();
    // This must follow the base step, which builds the notify list that CreateEditorColors hooks
    // the colours to. The base step also calls NewBracketList virtually, which reaches this
    // class's override.
    FColors = CreateEditorColors();
}

std::unique_ptr<TFountainBracketCollection> TEditorFountain::NewBracketList() {
    auto brackets = std::make_unique<TEditorBracketCollection>(this);
    TNotifyEventList* list = &NotifyEventList();
    // Hooked to the notify list as the base version does, but with the editor's own collection
    // type.
    brackets->OnChange = [list](TObject* Sender) { list->ChildChanged(Sender); };
    return brackets;
}

TFountain::TParserClass TEditorFountain::ParserClass() {
    // NewParser calls the returned factory with the fountain, giving every parser of this mode a
    // TEditorParser.
    return [](TFountain* Fountain) -> std::unique_ptr<TFountainParser> { return std::make_unique<TEditorParser>(Fountain); };
}

std::unique_ptr<TEditorColors> TEditorFountain::CreateEditorColors() {
    auto colors = std::make_unique<TEditorColors>(this);
    TNotifyEventList* list = &NotifyEventList();
    colors->OnChange = [list](TObject* Sender) { list->ChildChanged(Sender); };
    return colors;
}

void TEditorFountain::SetCommenter(std::string_view V) {
    // Each setter returns early on an equal value, so PropertyChanged fires only on a real change.
    if (FCommenter == V) return;
    FCommenter = V;
    PropertyChanged();
}

void TEditorFountain::SetControlCode(bool V) {
    if (FControlCode == V) return;
    FControlCode = V;
    PropertyChanged();
}

void TEditorFountain::SetHexPrefix(std::string_view V) {
    if (FHexPrefix == V) return;
    FHexPrefix = V;
    PropertyChanged();
}

void TEditorFountain::SetMail(bool V) {
    if (FMail == V) return;
    FMail = V;
    PropertyChanged();
}

void TEditorFountain::SetQuotation(std::string_view V) {
    if (FQuotation == V) return;
    FQuotation = V;
    PropertyChanged();
}

void TEditorFountain::SetUrl(bool V) {
    if (FUrl == V) return;
    FUrl = V;
    PropertyChanged();
}

// Only the colours in FColors are visited, Reserve among them, and the brackets are left alone.
// The catch closes the batch before rethrowing.
void TEditorFountain::SetAll(const TFountainColor& Value, int Flags) {
    NotifyEventList().BeginUpdate();
    try {
        SetAllColors(*FColors, Value, Flags);
    } catch (...) {
        NotifyEventList().EndUpdate();
        throw;
    }
    NotifyEventList().EndUpdate();
}

void TEditorFountain::SetAllBkColor(TColor V) {
    TFountainColor c;
    c.SetBkColor(V);
    // Flag 1 selects the background in SetAllColorsVisitor, flag 2 the text colour and flag 4 the
    // style.
    SetAll(c, 1);
}

void TEditorFountain::SetAllColor(TColor V) {
    TFountainColor c;
    c.SetColor(V);
    SetAll(c, 2);
}

void TEditorFountain::SetAllStyle(TFontStyles V) {
    TFountainColor c;
    c.SetStyle(V);
    SetAll(c, 4);
}

void TEditorFountain::SetAllColorsVisitor(std::string_view Name, TFountainColor& Color) {
    // Names arrive as "Ank" or "Colors.Ank", so only the part after the last dot is compared,
    // without regard to case.
    const std::string leaf(ColorPropertyLeaf(Name));
    // Selection and search-hit colours keep their own look when all colours are set at once.
    if (strcasecmp(leaf.c_str(), "Select") == 0 || strcasecmp(leaf.c_str(), "Hit") == 0) return;
    TFountain::SetAllColorsVisitor(Name, Color);
}

// The plain fields are copied directly, without the setters' PropertyChanged calls, inside one
// update batch. A source of another type goes to the base's Assign.
void TEditorFountain::Assign(const TPersistent& Source) {
    auto* src = dynamic_cast<const TEditorFountain*>(&Source);
    if (!src) return TFountain::Assign(Source);
    auto& source = const_cast<TEditorFountain&>(*src);
    NotifyEventList().BeginUpdate();
    try {
        SetBrackets(source.Brackets());
        SetReserveWordList(source.ReserveWordList());
        SetFileExtList(source.FileExtList());
        FColors->Assign(source.Colors());
        FCommenter = src->FCommenter;
        FControlCode = src->FControlCode;
        FHexPrefix = src->FHexPrefix;
        FMail = src->FMail;
        FQuotation = src->FQuotation;
        FUrl = src->FUrl;
    } catch (...) {
        NotifyEventList().EndUpdate();
        throw;
    }
    NotifyEventList().EndUpdate();
}

void TEditorFountain::ForEachColor(const TColorVisitor& Visit) {
    TFountain::ForEachColor(Visit);
    FColors->ForEachColor([&Visit](std::string_view Name, TFountainColor& Color) {
        // The base adds the bracket colours and "Reserve", and the editor colours follow as
        // "Colors.Ank" and so on. Reserve is therefore visited twice, as "Reserve" and as
        // "Colors.Reserve", and both names reach the same object.
        Visit(std::string("Colors.").append(Name), Color);
    });
}

// ---- TEditorParser

TEditorParser::TEditorParser(TFountain* Fountain)
    : TFountainParser(Fountain), FEditorFountain(dynamic_cast<TEditorFountain*>(Fountain)) {}

void TEditorParser::BuildScanTables() {
    TFountainParser::BuildScanTables();
    // These entries add the editor's three token kinds to the base's continue table, each mapped
    // to its own scanner.
    FContinueTable[tokQuoted] = static_cast<TScanProc>(&TEditorParser::ScanQuoted);
    FContinueTable[tokControlCode] = static_cast<TScanProc>(&TEditorParser::ScanControlCode);
    FContinueTable[tokHexControlCode] = static_cast<TScanProc>(&TEditorParser::ScanHexControlCode);
}

void TEditorParser::ScanNormalToken() {
    const TEditorFountain* f = FEditorFountain;
    // The order of the tests sets precedence, and each successful Is test moves FP past what it
    // matched. "#$" is tested before "#", so "#$1F" becomes one hex control code. A failed test
    // leaves FP alone for the next one, and the last resort is the byte-indexed character table.
    if (FBracketIndex == -1 && IsBracket()) ScanBracket();
    else if (f && f->Mail() && IsMail()) ScanMail();
    else if (f && f->Url() && IsUrl()) ScanUrl();
    else if (IsCommenter()) ScanComment();
    else if (IsQuotation()) ScanQuoted();
    else if (IsHexControlCode()) ScanHexControlCode();
    else if (IsControlCode()) ScanControlCode();
    else if (IsHexPrefix()) ScanHex();
    else (this->*FCharTable[*FP])();
}

bool TEditorParser::IsCommenter() {
    if (!FEditorFountain || !BytesAt(FP, FEditorFountain->Commenter())) return false;
    // On a match, FP moves past the whole commenter.
    FP += FEditorFountain->Commenter().size();
    return true;
}

namespace {
// The first character of a quotation setting: one byte, or two for a lead byte with a second.
std::string_view QuotationChar(const std::string& Quotation) {
    // CharLenAt decides whether the first character is one byte or two. An empty setting gives an
    // empty view, which turns quoting off.
    return std::string_view(Quotation).substr(0, Quotation.empty() ? 0 : CharLenAt(Quotation, 0));
}
}  // namespace

bool TEditorParser::IsQuotation() {
    if (!FEditorFountain) return false;
    const std::string_view q = QuotationChar(FEditorFountain->Quotation());
    // Compared as a whole character, so a lead or trail byte never passes for it.
    if (q.empty() || FP >= FEnd || static_cast<std::size_t>(CharLen(FP)) != q.size() || !BytesAt(FP, q)) return false;
    FP += q.size();
    return true;
}

// Called with FP just past the opening quotation character. With ' as quotation, 'it''s' scans as
// one token: the doubled '' is kept, and the final ' closes it. Without a closing quote, the token
// runs to the end.
void TEditorParser::ScanQuoted() {
    const std::string_view q = FEditorFountain ? QuotationChar(FEditorFountain->Quotation()) : std::string_view();
    if (q.empty()) {
        FToken = tokEnd;
        return;
    }
    FToken = tokQuoted;
    auto quoteAt = [this, q](const Byte* p) {
        // The character length is compared as well as the bytes, so a trail byte equal to the
        // quote byte does not end the string.
        return p < FEnd && static_cast<std::size_t>(CharLen(p)) == q.size() && BytesAt(p, q);
    };
    while (!AtEnd(FP)) {
        if (quoteAt(FP)) {
            FP += q.size();
            if (!quoteAt(FP)) return;  // the closing quotation character
            FP += q.size();            // a doubled one belongs to the string
            continue;
        }
        FP += CharLen(FP);
    }
}

bool TEditorParser::IsHexPrefix() {
    if (!FEditorFountain || !TextAt(FP, FEditorFountain->HexPrefix())) return false;
    FP += FEditorFountain->HexPrefix().size();
    return true;
}

bool TEditorParser::IsHexControlCode() {
    if (!FEditorFountain || !FEditorFountain->ControlCode() || !BytesAt(FP, "#$")) return false;
    FP += 2;
    return true;
}

void TEditorParser::ScanHexControlCode() {
    FToken = tokHexControlCode;
    while (FP < FEnd && ((*FP >= '0' && *FP <= '9') || (*FP >= 'A' && *FP <= 'F') || (*FP >= 'a' && *FP <= 'f'))) ++FP;
}

bool TEditorParser::IsControlCode() {
    if (!FEditorFountain || !FEditorFountain->ControlCode() || Peek(FP) != '#') return false;
    ++FP;
    return true;
}

void TEditorParser::ScanControlCode() {
    FToken = tokControlCode;
    while (FP < FEnd && *FP >= '0' && *FP <= '9') ++FP;
}

TFountainColor* TEditorParser::ColorForToken() {
    TEditorFountain* f = FEditorFountain;
    if (!f) return nullptr;
    // A word found in the reserved list takes the Reserve colour whatever its token kind, so this
    // test comes before the switch.
    if (IsReservedWord()) return &f->Reserve();
    TEditorColors& c = f->Colors();
    switch (FToken) {
    case tokSymbol: return &c.Symbol();
    case tokInteger: case tokFloat: case tokHex: return &c.Int();
    case tokBracket: return BracketColor();
    case tokComment: return &c.Comment();
    case tokReserved: return &f->Reserve();
    case tokWord: return &c.Ank();
    case tokWideSymbol: case tokWideDigit: case tokWideLetter: case tokHiragana: case tokKatakana:
    case tokKanji: case tokHalfKanaSymbol: case tokHalfKana:
        return &c.DBCS();
    case tokUrl: return &c.Url();
    case tokMail: return &c.Mail();
    // Quoted strings and both kinds of control codes share the Str colour.
    case tokQuoted: case tokControlCode: case tokHexControlCode: return &c.Str();
    // Null means the kind has no colour in this mode. It is also returned above when the fountain
    // is not an editor fountain.
    default: return nullptr;
    }
}

}  // namespace orvane
