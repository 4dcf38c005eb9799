// A syntax mode's settings: colours, delimiter pairs, reserved words.
#include "modes/fountain.h"

#include <map>

#include "modes/parser.h"

namespace orvane {

// ---- TFountainColor

void TFountainColor::SetBkColor(TColor V) {
    // Each setter returns early on an equal value, so Changed, and with it OnChange, fires only on
    // a real change.
    if (FBkColor == V) return;
    FBkColor = V;
    Changed();
}

void TFountainColor::SetColor(TColor V) {
    if (FColor == V) return;
    FColor = V;
    Changed();
}

void TFountainColor::SetStyle(TFontStyles V) {
    if (FStyle == V) return;
    FStyle = V;
    Changed();
}

// Copies all three fields and calls Changed once, even when nothing differs, unlike the setters.
void TFountainColor::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TFountainColor*>(&Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    FBkColor = src->FBkColor;
    FColor = src->FColor;
    FStyle = src->FStyle;
    Changed();
}

// ---- TFountainColorItem

TFountainColorItem::TFountainColorItem(TCollection* Collection) : TCollectionItem(Collection) {
    // Only a TNotifyCollection hears about colour changes. Inside another collection the item
    // colour has no listener.
    if (auto* owner = dynamic_cast<TNotifyCollection*>(Collection))
        FItemColor.OnChange = [owner](TObject* Sender) { owner->ChildChanged(Sender); };
}

void TFountainColorItem::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TFountainColorItem*>(&Source);
    if (!src) return TCollectionItem::Assign(Source);
    FItemColor.Assign(src->FItemColor);
}

// ---- TFountainBracketItem

void TFountainBracketItem::SetLeftBracket(std::string_view V) {
    if (FLeftBracket == V) return;
    FLeftBracket = V;
    Changed();
}

void TFountainBracketItem::SetRightBracket(std::string_view V) {
    if (FRightBracket == V) return;
    FRightBracket = V;
    Changed();
}

void TFountainBracketItem::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TFountainBracketItem*>(&Source);
    // For a colour item that is not a bracket, only its colour is copied.
    if (!src) return TFountainColorItem::Assign(Source);
    FLeftBracket = src->FLeftBracket;
    FRightBracket = src->FRightBracket;
    TFountainColorItem::Assign(Source);  // copies the colour, which notifies
}

// ---- TFountainBracketCollection

TFountainBracketItem* TFountainBracketCollection::Add() {
    // The limit is checked before adding, so the collection never holds more than kMaxBrackets
    // items.
    if (Count() >= kMaxBrackets)
        throw EFountainError("TFountainBracketCollection\r\nYou can not add item over " +
                             std::to_string(kMaxBrackets));
    return static_cast<TFountainBracketItem*>(TNotifyCollection::Add());
}

void TFountainBracketCollection::Assign(const TPersistent& Source) {
    const auto* src = dynamic_cast<const TFountainBracketCollection*>(&Source);
    if (!src) return TNotifyCollection::Assign(Source);
    if (src == this) return;  // clearing first would lose the items to copy
    BeginUpdate();
    try {
        // Clear, then one new item per source item copied through Assign. The catch closes the
        // batch before rethrowing.
        Clear();
        for (int i = 0; i < src->Count(); ++i) Add()->Assign(*src->Items(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TFountainBracketCollection::ForEachColor(const TColorVisitor& Visit) {
    for (int i = 0; i < Count(); ++i)
        Visit("Brackets[" + std::to_string(i) + "].ItemColor", Items(i)->ItemColor());
}

std::unique_ptr<TCollectionItem> TFountainBracketCollection::NewItem() {
    return std::make_unique<TFountainBracketItem>(this);
}

// ---- TFountain

TFountain::~TFountain() = default;

void TFountain::AfterConstruction() {
    TFileExtComponent::AfterConstruction();
    // The notify list must exist first, because NewBracketList and NewColor hook their objects to
    // it. Each list is created before its defaults are added.
    FNotifyEventList = std::make_unique<TNotifyEventList>(this);
    FBrackets = NewBracketList();
    AddDefaultBrackets();
    FReserveWordList = NewExtList();
    AddDefaultReservedWords();
    NewColorSet();
}

void TFountain::SetReserveWordList(const TStrings& Value) {
    FReserveWordList->Assign(Value);
    // Reports the fountain itself as changed, since a string list has no OnChange here.
    FNotifyEventList->ChildChanged(this);
}

std::unique_ptr<TFountainParser> TFountain::NewParser() { return ParserClass()(this); }

std::unique_ptr<TFountainColor> TFountain::NewColor() {
    auto color = std::make_unique<TFountainColor>();
    TNotifyEventList* list = FNotifyEventList.get();
    // Every colour made here reports its changes to the fountain's notify list.
    color->OnChange = [list](TObject* Sender) { list->ChildChanged(Sender); };
    return color;
}

void TFountain::NewColorSet() { FReserve = NewColor(); }

std::unique_ptr<TFountainBracketCollection> TFountain::NewBracketList() {
    auto brackets = std::make_unique<TFountainBracketCollection>(this);
    TNotifyEventList* list = FNotifyEventList.get();
    brackets->OnChange = [list](TObject* Sender) { list->ChildChanged(Sender); };
    return brackets;
}

void TFountain::AssignFountain(TFountain& Source) {
    NotifyEventList().BeginUpdate();
    try {
        SetBrackets(Source.Brackets());
        SetReserveWordList(Source.ReserveWordList());
        SetFileExtList(Source.FileExtList());
        // std::less<> lets find take the visitor's string_view without building a std::string.
        std::map<std::string, TFountainColor*, std::less<>> own;
        ForEachColor([&own](std::string_view Name, TFountainColor& Color) { own.emplace(Name, &Color); });
        Source.ForEachColor([&own](std::string_view Name, TFountainColor& Color) {
            // Colours are matched by name. A name found on only one side is skipped, so copying
            // from a plain TFountain changes just the brackets with matching indexes and
            // "Reserve".
            if (const auto it = own.find(Name); it != own.end()) it->second->Assign(Color);
        });
    } catch (...) {
        NotifyEventList().EndUpdate();
        throw;
    }
    NotifyEventList().EndUpdate();
}

void TFountain::ForEachColor(const TColorVisitor& Visit) {
    FBrackets->ForEachColor(Visit);
    Visit("Reserve", *FReserve);
}

bool TFountain::UsesItalic(TColorHolder& Holder) {
    // The flag is a member because the visitor is a member function. It is reset on each call, and
    // any italic colour sets it.
    FItalicFound = false;
    Holder.ForEachColor([this](std::string_view Name, TFountainColor& Color) { UsesItalicVisitor(Name, Color); });
    return FItalicFound;
}

void TFountain::UsesItalicVisitor(std::string_view, TFountainColor& Color) {
    if (Color.Style() & fsItalic) FItalicFound = true;
}

void TFountain::SetAllColors(TColorHolder& Holder, const TFountainColor& Color, int Flags) {
    // The colour and flags are stored in members so that the virtual visitor, which
    // TEditorFountain overrides, can read them.
    FAllColor.Assign(Color);
    FAllFlags = Flags;
    Holder.ForEachColor([this](std::string_view Name, TFountainColor& C) { SetAllColorsVisitor(Name, C); });
}

void TFountain::SetAllColorsVisitor(std::string_view, TFountainColor& Color) {
    // Flags is a bit set: 3 sets the background and text colours and leaves the style. Each setter
    // skips equal values.
    if (FAllFlags & 1) Color.SetBkColor(FAllColor.BkColor());
    if (FAllFlags & 2) Color.SetColor(FAllColor.Color());
    if (FAllFlags & 4) Color.SetStyle(FAllColor.Style());
}

std::string_view ColorPropertyLeaf(std::string_view Name) noexcept {
    // "Brackets[0].ItemColor" gives "ItemColor", and a name without a dot comes back whole.
    const auto dot = Name.rfind('.');
    return dot == std::string_view::npos ? Name : Name.substr(dot + 1);
}

}  // namespace orvane
