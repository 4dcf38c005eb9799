// The Perl mode's settings: its colours, extensions and reserved words.
#include "modes/perlfountain.h"

namespace orvane {

namespace {

// Holds the Perl mode's settings: a name table indexed by TPerlColor, default extensions and
// reserved words, one colour object per table entry, and the HereHtml switch. NewColorSet fills
// the colour array that the colour accessors, Assign and ForEachColor rely on, and ParserClass
// hands out a factory that builds TPerlFountainParser for this mode.
constexpr std::string_view kColorNames[TPerlFountain::pcColorCount] = {
    "Ampersand",  "Ank",          "BackQuotation",   "Comment",      "DBCS",
    "DoubleQuotation", "Here",    "Int",             "LiteralQuotation", "Pattern",
    "PerlVar",    "SingleQuotation", "Symbol",       "TagAttribute", "TagAttributeValue",
    "TagColor",   "TagElement",
};

// Added to the reserve word list by AddDefaultReservedWords, in this order.
constexpr std::string_view kReservedWords[] = {
    "cmp", "do", "else", "elsif", "eq", "for", "foreach", "ge", "gt", "if", "le",
    "lt", "ne", "package", "require", "return", "sub", "unless", "until", "use", "while",
};

}  // namespace

std::string_view TPerlFountain::ColorName(TPerlColor Index) noexcept {
    // Out of range gives an empty view; for example, pcColorCount is one past the table and yields
    // empty.
    return Index >= 0 && Index < pcColorCount ? kColorNames[Index] : std::string_view();
}

TPerlFountain::~TPerlFountain() = default;

void TPerlFountain::AddDefaultExts() {
    for (const char* ext : {".cgi", ".pl", ".pm", ".pod"}) FileExtList().Add(ext);
}

void TPerlFountain::AddDefaultReservedWords() {
    for (std::string_view word : kReservedWords) MutableReserveWordList().Add(word);
}

void TPerlFountain::NewColorSet() {
    TFountain::NewColorSet();
    // Each slot gets a fresh colour, so PerlColor can dereference any index below pcColorCount.
    for (auto& color : FColors) color = NewColor();
}

TFountain::TParserClass TPerlFountain::ParserClass() {
    return [](TFountain* Fountain) -> std::unique_ptr<TFountainParser> {
        return std::make_unique<TPerlFountainParser>(Fountain);
    };
}

void TPerlFountain::SetHereHtml(bool V) {
    // Setting the current value again returns before notifying, so listeners hear only real
    // changes.
    if (FHereHtml == V) return;
    FHereHtml = V;
    NotifyEventList().ChildChanged(this);
}

void TPerlFountain::Assign(const TPersistent& Source) {
    auto* src = dynamic_cast<const TPerlFountain*>(&Source);
    // A source that is not a Perl mode is left to the base class.
    if (!src) return TFountain::Assign(Source);
    if (src == this) return;
    FHereHtml = src->FHereHtml;  // told with the rest
    AssignFountain(const_cast<TPerlFountain&>(*src));
}

void TPerlFountain::ForEachColor(const TColorVisitor& Visit) {
    TFountain::ForEachColor(Visit);
    // The base colours come first, then the Perl colours in enum order, each under its table name.
    for (int i = 0; i < pcColorCount; ++i) Visit(kColorNames[i], *FColors[i]);
}

}  // namespace orvane
