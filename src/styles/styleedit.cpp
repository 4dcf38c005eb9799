// The style dialogs' working copies, checks and tables.
#include "styles/styleedit.h"

#include "files/charcode.h"
#include "files/unicode.h"
#include "styles/stylefile.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

// Index 0 of a colour box stands for the caller's default colour, so entry i of this table appears
// at box index i + 1 (1 to 16). ColorBoxIndex and ColorBoxValue convert between the two.
constexpr TNamedColor kNamedColors[] = {
    {"黒", 0x000000},     {"茶色", 0x000080}, {"緑", 0x008000}, {"オリーブ", 0x008080}, {"紺", 0x800000},
    {"紫", 0x800080},     {"青緑", 0x808000}, {"灰色", 0x808080}, {"銀色", 0xC0C0C0},   {"赤", 0x0000FF},
    {"黄緑", 0x00FF00},   {"黄", 0x00FFFF},   {"青", 0xFF0000}, {"赤紫", 0xFF00FF},     {"水色", 0xFFFF00},
    {"白", 0xFFFFFF},
};

constexpr const char* kSampleMail = "orvane@example.org";
constexpr const char* kSampleUrl = "https://orvane.example.org/";

// Strips only space, tab, CR and LF from both ends. Inner blanks stay, so " a b " becomes "a b".
std::string Trimmed(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t' || S.front() == '\r' || S.front() == '\n'))
        S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r' || S.back() == '\n'))
        S.remove_suffix(1);
    return std::string(S);
}

// Text of the documents' code page for a typed text; false when a character has no code there.
bool ToSjis(std::string_view Utf8, std::string& Out) {
    // Out is assigned even when the conversion fails. Callers use it only after a true result.
    TCodeCounts counts;
    Out = Utf8ToSjis(Utf8, nullptr, &counts);
    return counts.Lost == 0 && counts.Invalid == 0;
}

struct TFieldInfo {
    TStyleField Field;
    const char* Caption;
    // A text field is marked by Min 1 and Max 0. SetFieldText takes its text branch when Min > Max
    // and its numeric branch otherwise.
    int Min, Max;  // numeric fields; Min > Max for text fields
};
// FieldInfo picks an entry by the field's integer value, so these rows must follow TStyleField's
// declaration order. The captions name the field in every problem message.
constexpr TFieldInfo kFields[] = {
    {TStyleField::FontSize, "フォントサイズ", TStyleEdit::kMinFontSize, TStyleEdit::kMaxFontSize},
    {TStyleField::MarginLine, "行間", 0, TEditorMargin::kMaxMargin},
    {TStyleField::MarginLeft, "左マージン", 0, TEditorMargin::kMaxMargin},
    {TStyleField::MarginTop, "上マージン", 0, TEditorMargin::kMaxMargin},
    {TStyleField::MarginCharacter, "字間", 0, TEditorMargin::kMaxMargin},
    {TStyleField::WrapByte, "折り返し文字数", 20, 250},
    {TStyleField::FollowStr, "行頭禁則文字", 1, 0},
    {TStyleField::LeadStr, "行末禁則文字", 1, 0},
    {TStyleField::PunctuationStr, "ぶら下げる句読点", 1, 0},
    {TStyleField::ReserveWords, "予約語", 1, 0},
    {TStyleField::Quotation, "引用符", 1, 0},
    {TStyleField::Commenter, "コメント", 1, 0},
    {TStyleField::HexPrefix, "16進数", 1, 0},
};

const TFieldInfo& FieldInfo(TStyleField F) { return kFields[int(F)]; }

// Each entry pairs a caption with two capture-less lambdas. The getter and setter expressions use
// the lambda parameters S (the style) and V (the new value), so every row must be written in terms
// of those names.
#define SWITCH(caption, getter, setter)                                                    \
    TSwitchItem {                                                                          \
        caption, [](const TOrvaneStyle& S) { return getter; }, [](TOrvaneStyle& S, bool V) { setter; } \
    }

// TStyleEdit::Switch and SetSwitch address these rows by position, so the order here is the order
// of the switch list's rows.
const TSwitchItem kSwitchItems[] = {
    SWITCH("オートインデント", S.Prop().Caret().AutoIndent(), S.Prop().Caret().SetAutoIndent(V)),
    SWITCH("空白行で遡ってインデント", S.Prop().Caret().PrevSpaceIndent(), S.Prop().Caret().SetPrevSpaceIndent(V)),
    SWITCH("バックスペースアンインデント", S.Prop().Caret().BackSpaceUnIndent(), S.Prop().Caret().SetBackSpaceUnIndent(V)),
    SWITCH("タブ文字をスペースで代用", S.Prop().Caret().SoftTab(), S.Prop().Caret().SetSoftTab(V)),
    SWITCH("オートインデントにタブを使用", S.Prop().Caret().TabIndent(), S.Prop().Caret().SetTabIndent(V)),
    SWITCH("タブ間のカーソル移動", S.Prop().Caret().InTab(), S.Prop().Caret().SetInTab(V)),
    SWITCH("行末以降へのカーソル移動", S.Prop().Caret().FreeCaret(), S.Prop().Caret().SetFreeCaret(V)),
    SWITCH("上下キーのみ行末以降への移動", S.Prop().Caret().FreeRow(), S.Prop().Caret().SetFreeRow(V)),
    SWITCH("行端から次の行へ移動", S.Prop().Caret().NextLine(), S.Prop().Caret().SetNextLine(V)),
    SWITCH("カーソル位置の復帰", S.Prop().Caret().KeepCaret(), S.Prop().Caret().SetKeepCaret(V)),
    SWITCH("スクロールしたらカーソルも移動", S.Prop().Caret().LockScroll(), S.Prop().Caret().SetLockScroll(V)),
    SWITCH("ドラッグによる文字列の移動", S.Prop().Caret().SelMove(), S.Prop().Caret().SetSelMove(V)),
    SWITCH("BRIEF 風カーソル形状", S.Prop().Caret().Style() == csBrief,
           S.Prop().Caret().SetStyle(V ? csBrief : csDefault)),
    SWITCH("改行マークを表示", S.Prop().Marks().RetMark().Visible(), S.Prop().Marks().RetMark().SetVisible(V)),
    SWITCH("[EOF]を表示", S.Prop().Marks().EofMark().Visible(), S.Prop().Marks().EofMark().SetVisible(V)),
    SWITCH("アンダーラインを表示", S.Prop().Marks().Underline().Visible(), S.Prop().Marks().Underline().SetVisible(V)),
    SWITCH("タブを表示", S.Marks().TabMark().Visible(), S.Marks().TabMark().SetVisible(V)),
    SWITCH("全角スペースを表示", S.Marks().DByteSpace().Visible(), S.Marks().DByteSpace().SetVisible(V)),
    SWITCH("折り返し線を表示", S.Marks().VertLine().Visible(), S.Marks().VertLine().SetVisible(V)),
};
#undef SWITCH

#define COLOR(caption, getter, setter)                                                        \
    TColorSetting {                                                                          \
        caption, [](const TOrvaneStyle& S) { return getter; }, [](TOrvaneStyle& S, TColor V) { setter; } \
    }

// TStyleEdit::ColorSetting and SetColorSetting address these by position, in the same way the
// switch rows are addressed.
const TColorSetting kColorSettings[] = {
    COLOR("テキスト(&T):", S.Prop().Font().Color(), S.Prop().Font().SetColor(V)),
    COLOR("ホワイトスペース(&B):", S.Prop().Color(), S.Prop().SetColor(V)),
    COLOR("アンダーライン(&U):", S.Prop().Marks().Underline().Color(), S.Prop().Marks().Underline().SetColor(V)),
    COLOR("改行マーク(&R):", S.Prop().Marks().RetMark().Color(), S.Prop().Marks().RetMark().SetColor(V)),
    COLOR("[EOF](&E):", S.Prop().Marks().EofMark().Color(), S.Prop().Marks().EofMark().SetColor(V)),
    COLOR("TAB文字(&T):", S.Marks().TabMark().Color(), S.Marks().TabMark().SetColor(V)),
    COLOR("全角スペース(&S):", S.Marks().DByteSpace().Color(), S.Marks().DByteSpace().SetColor(V)),
    COLOR("折り返し線(&V):", S.Marks().VertLine().Color(), S.Marks().VertLine().SetColor(V)),
};
#undef COLOR

}  // namespace

// ---- colour boxes

std::span<const TNamedColor> NamedColors() noexcept { return kNamedColors; }

// A value equal to Default gives 0 before the table is searched, even if a named entry also
// matches. A value found nowhere, or clNone, gives -1. Example: for the table's third entry (not
// equal to Default), i is 2, so the result is 3.
int ColorBoxIndex(TColor Value, TColor Default) noexcept {
    if (Value == clNone) return -1;
    if (Value == Default) return 0;
    for (std::size_t i = 0; i < std::size(kNamedColors); ++i)
        if (kNamedColors[i].Color == Value) return int(i) + 1;
    return -1;
}

// This is the inverse of ColorBoxIndex. Index 0 gives Default, 1 to 16 give table entries, and -1
// or anything past the end gives clNone, which the colour setters treat as "not set".
TColor ColorBoxValue(int Index, TColor Default) noexcept {
    if (Index == 0) return Default;
    if (Index >= 1 && Index <= int(std::size(kNamedColors))) return kNamedColors[std::size_t(Index - 1)].Color;
    return clNone;
}

// ---- colour item lists

std::string_view ColorItemName(std::string_view Text) noexcept { return Text.substr(0, Text.find(',')); }

// Only the first comma splits the text. "アセンブラ,xor eax,eax" has the name "アセンブラ" and the sample
// "xor eax,eax". A text without a comma is all name and has an empty sample.
std::string_view ColorItemSample(std::string_view Text) noexcept {
    const std::size_t comma = Text.find(',');
    return comma == std::string_view::npos ? std::string_view() : Text.substr(comma + 1);
}

// The items point into C, so they stay valid only while that colour set lives. TStyleEdit rebuilds
// them whenever it loads another style.
std::vector<TColorItem> ViewColorItems(TEditorColors& C) {
    return {
        {"半角文字,One Byte Character", &C.Ank()},
        {"コメント,コメント", &C.Comment()},
        {"全角文字,ぜんかく文字", &C.DBCS()},
        {"数値,0123456789", &C.Int()},
        {std::string("メールアドレス,") + kSampleMail, &C.Mail()},
        {"予約語,Reserved 予約済み", &C.Reserve()},
        {"引用,なんとかより引用", &C.Str()},
        {"記号,!@#$%^&*", &C.Symbol()},
        {std::string("URL,") + kSampleUrl, &C.Url()},
    };
}

std::string_view ModeTabCaption(int Mode) noexcept {
    static constexpr std::string_view captions[] = {"HTML", "Perl", "Java", "Cpp", "Delphi"};
    // The caption is chosen by Mode - smHTML, so the five captions must follow the mode constants
    // in order starting at smHTML. Any other mode gives an empty caption.
    return Mode >= smHTML && Mode <= smDelphi ? captions[Mode - smHTML] : std::string_view();
}

// Items point straight into the list's shared mode objects, so edits through them change L itself.
// An unknown mode gives an empty list.
std::vector<TColorItem> ModeColorItems(TOrvaneStyleList& L, int Mode) {
    // Returns the colour of bracket pair I, or null when the mode has fewer pairs. That entry is
    // then removed below.
    auto bracket = [](TFountain& F, int I) -> TFountainColor* {
        return I < F.Brackets().Count() ? &F.Brackets().Items(I)->ItemColor() : nullptr;
    };
    std::vector<TColorItem> items;
    switch (Mode) {
        case smHTML: {
            THTMLFountain& m = L.HtmlMode();
            items = {{"テキスト,テキスト", &m.Str()},
                     {"特殊文字,&amp;", &m.Ampersand()},
                     {std::string("URL,") + kSampleUrl, &m.Url()},
                     {std::string("メールアドレス,") + kSampleMail, &m.Mail()},
                     {"タグ全体,<element attribute=\"value\">", &m.TagColor()},
                     {"タグ名,element", &m.TagElement()},
                     {"属性,attribute", &m.TagAttribute()},
                     {"属性の値,\"value\"", &m.TagAttributeValue()},
                     {"コメント,<!--コメント-->", bracket(m, 0)}};
            break;
        }
        case smPerl: {
            TPerlFountain& m = L.PerlMode();
            items = {{"識別子,identifier", &m.Ank()},     {"バッククォート", &m.BackQuotation()},
                     {"コメント", &m.Comment()},          {"全角文字", &m.DBCS()},
                     {"ダブルクォート", &m.DoubleQuotation()}, {"ヒアドキュメント", &m.Here()},
                     {"数値", &m.Int()},                  {"クォート風演算子", &m.LiteralQuotation()},
                     {"パターンマッチ", &m.Pattern()},     {"変数", &m.PerlVar()},
                     {"予約語", &m.Reserve()},            {"シングルクォート", &m.SingleQuotation()},
                     {"記号", &m.Symbol()},               {"タグ全体", &m.TagColor()},
                     {"タグ名", &m.TagElement()},         {"タグの属性", &m.TagAttribute()},
                     {"タグの属性値", &m.TagAttributeValue()}, {"特殊文字", &m.Ampersand()}};
            break;
        }
        case smJava: {
            TJavaFountain& m = L.JavaMode();
            items = {{"識別子,identifier", &m.Ank()},
                     {"コメント //,// コメント", &m.Comment()},
                     {"コメント /* */,/* コメント */", bracket(m, 0)},
                     {"不正な文字,不正な文字", &m.DBCS()},
                     {"数値,0123456789", &m.Int()},
                     {"予約語", &m.Reserve()},
                     {"文字列", &m.Str()},
                     {"記号", &m.Symbol()}};
            break;
        }
        case smCpp: {
            TCppFountain& m = L.CppMode();
            items = {{"識別子,identifier", &m.Ank()}, {"コメント,// コメント", &m.Comment()},
                     {"不正な文字,不正な文字", &m.DBCS()}, {"数値,0123456789", &m.Int()},
                     {"プリプロセッサ", &m.PreProcessor()}, {"予約語", &m.Reserve()},
                     {"文字列", &m.Str()},             {"記号", &m.Symbol()}};
            break;
        }
        case smDelphi: {
            TDelphiFountain& m = L.DelphiMode();
            items = {{"識別子,identifier", &m.Ank()},   {"アセンブラ,xor eax,eax", &m.AsmBlock()},
                     {"コメント,// コメント", &m.Comment()}, {"不正な文字,不正な文字", &m.DBCS()},
                     {"数値,0123456789", &m.Int()},     {"予約語,procedure", &m.Reserve()},
                     {"文字列,'文字列'", &m.Str()},       {"記号,+-*/", &m.Symbol()}};
            break;
        }
        default:
            break;
    }
    // A mode without its bracket pair offers no item for it.
    std::erase_if(items, [](const TColorItem& I) { return I.Color == nullptr; });
    return items;
}

TColorItemEditor::TColorItemEditor(TColor TextFallback, TColor BkFallback, bool WholeTextInPrompt)
    : FTextFallback(TextFallback), FBkFallback(BkFallback), FWholeTextInPrompt(WholeTextInPrompt) {}

void TColorItemEditor::SetItems(std::vector<TColorItem> Items) {
    FItems = std::move(Items);
    // Selecting the first item means the lists' selection restarts at the top whenever the items
    // are replaced.
    FCurrent = FItems.empty() ? -1 : 0;
}

// Any index out of range, including -1, clears the selection. Every later accessor then sees no
// current colour.
void TColorItemEditor::Select(int Index) noexcept { FCurrent = Index >= 0 && Index < int(FItems.size()) ? Index : -1; }

TFountainColor* TColorItemEditor::CurrentColor() const noexcept {
    return FCurrent < 0 ? nullptr : FItems[std::size_t(FCurrent)].Color;
}

// clNone marks a colour as unset. The colour check box mirrors that, so an unset colour shows
// unchecked.
bool TColorItemEditor::ColorChecked() const noexcept {
    const TFountainColor* c = CurrentColor();
    return c && c->Color() != clNone;
}

bool TColorItemEditor::BkColorChecked() const noexcept {
    const TFountainColor* c = CurrentColor();
    return c && c->BkColor() != clNone;
}

// An unset or missing colour is shown as the fallback, so the swatch never displays clNone.
TColor TColorItemEditor::ShownColor() const noexcept { return ColorChecked() ? CurrentColor()->Color() : FTextFallback; }
TColor TColorItemEditor::ShownBkColor() const noexcept { return BkColorChecked() ? CurrentColor()->BkColor() : FBkFallback; }
TFontStyles TColorItemEditor::Style() const noexcept { return CurrentColor() ? CurrentColor()->Style() : 0; }

// A check that matches the current state changes nothing, so a set colour is not overwritten by
// re-checking it. Checking an unset colour seeds it with the text fallback, and unchecking writes
// clNone.
void TColorItemEditor::SetColorChecked(bool Checked) {
    TFountainColor* c = CurrentColor();
    if (!c || Checked == (c->Color() != clNone)) return;
    c->SetColor(Checked ? FTextFallback : clNone);
}

void TColorItemEditor::SetBkColorChecked(bool Checked) {
    TFountainColor* c = CurrentColor();
    if (!c || Checked == (c->BkColor() != clNone)) return;
    c->SetBkColor(Checked ? FBkFallback : clNone);
}

void TColorItemEditor::ChooseColor(TColor Value) {
    if (TFountainColor* c = CurrentColor()) c->SetColor(Value);
}

void TColorItemEditor::ChooseBkColor(TColor Value) {
    if (TFountainColor* c = CurrentColor()) c->SetBkColor(Value);
}

void TColorItemEditor::SetStyle(TFontStyles Style) {
    // Only the low four bits of Style are stored. Higher bits are dropped.
    if (TFountainColor* c = CurrentColor()) c->SetStyle(TFontStyles(Style & 0x0F));
}

// When no item is selected, the prompt is empty. Otherwise it quotes either the whole item text or
// just its name before the first comma, depending on the constructor's flag.
std::string TColorItemEditor::UnifyColorPrompt() const {
    if (FCurrent < 0) return {};
    const std::string& text = FItems[std::size_t(FCurrent)].Text;
    return "すべての色を「" + std::string(FWholeTextInPrompt ? std::string_view(text) : ColorItemName(text)) +
           "」の色に統一します。よろしいですか？";
}

std::string TColorItemEditor::UnifyBkColorPrompt() const {
    if (FCurrent < 0) return {};
    const std::string& text = FItems[std::size_t(FCurrent)].Text;
    return "すべての背景色を「" + std::string(FWholeTextInPrompt ? std::string_view(text) : ColorItemName(text)) +
           "」の背景色に統一します。よろしいですか？";
}

// The current colour, including clNone, is written to every item. Unifying an unset colour
// therefore unsets all of them.
void TColorItemEditor::UnifyColor() {
    const TFountainColor* c = CurrentColor();
    if (!c) return;
    const TColor value = c->Color();
    for (TColorItem& item : FItems) item.Color->SetColor(value);
}

void TColorItemEditor::UnifyBkColor() {
    const TFountainColor* c = CurrentColor();
    if (!c) return;
    const TColor value = c->BkColor();
    for (TColorItem& item : FItems) item.Color->SetBkColor(value);
}

// ---- the style dialog's working copy

std::span<const TSwitchItem> SwitchItems() noexcept { return kSwitchItems; }
std::span<const TColorSetting> ColorSettings() noexcept { return kColorSettings; }

std::string StyleTextToUtf8(std::string_view Sjis) { return SjisToUtf8(Sjis, nullptr, nullptr); }

namespace {

// Only the part after the last '/' is searched, so "dir.d/file" has no extension. The part after
// the last dot is lowered in ASCII, so "a/Read.Me.TXT" gives "txt" and ".bashrc" gives "bashrc".
std::string ExtensionOf(std::string_view FileName) {
    const std::size_t slash = FileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return ext;
}

}  // namespace

TStyleEdit::TStyleEdit(TOrvaneStyleList& List, std::string_view FileName)
    : FList(List), FExtKey(ExtensionOf(FileName)), FWorking(&List), FColorItems(clWindowText, clWindow, false) {
    LoadStyle(StyleBoxEnabled() ? List.StyleIndexOfFile(FileName) : 0);
}

// Without an extension, the label says the settings are shared. Otherwise it names the extension,
// e.g. ".txt の設定(&S):".
std::string TStyleEdit::StyleLabel() const { return FExtKey.empty() ? "共通設定:" : "." + FExtKey + " の設定(&S):"; }

void TStyleEdit::LoadStyle(int Index) {
    // An index out of range, or any index other than 0 while the style box is disabled, falls back
    // to style 0.
    FStyleIndex = Index >= 0 && Index < FList.StyleCount() && (StyleBoxEnabled() || Index == 0) ? Index : 0;
    FWorking.Assign(FList.Styles(FStyleIndex));
    // Typed texts and problems belong to the previous style, so they are dropped before the colour
    // items are rebuilt to point into the new working copy.
    ResetFieldTexts();
    FColorItems.SetItems(ViewColorItems(Prop().View().Colors()));
    SetColorFallbacks();
    Changed();
}

// Prefers the requested row, then the row now holding the shown name, then style 0. Example:
// Wanted -1 with ShownName found at row 3 loads row 3, and a name that is gone loads row 0.
void TStyleEdit::ReloadAfterListChange(int Wanted, const std::string& ShownName) {
    int index = 0;
    if (StyleBoxEnabled() && Wanted >= 0 && Wanted < FList.StyleCount())
        index = Wanted;
    else if (StyleBoxEnabled() && FList.IndexOfStyleName(ShownName) >= 0)
        index = FList.IndexOfStyleName(ShownName);
    LoadStyle(index);
}

// Every edit passes through here. The colour item fallbacks therefore always follow the working
// copy's current text and background colours before OnChange redraws anything.
void TStyleEdit::Changed() {
    SetColorFallbacks();
    if (OnChange) OnChange();
}

void TStyleEdit::SetColorFallbacks() { FColorItems.SetFallbacks(Prop().Font().Color(), Prop().Color()); }

void TStyleEdit::ResetFieldTexts() {
    FTexts.clear();
    FProblems.clear();
}

void TStyleEdit::SetMode(int Mode) {
    // An out-of-range mode or the current mode changes nothing and sends no notification.
    if (Mode < 0 || Mode >= kStyleModeCount || Mode == this->Mode()) return;
    FWorking.SetFountain(Mode);
    Changed();
}

void TStyleEdit::SetFontName(std::string_view Name) {
    // A blank name is ignored. Any other name is stored as typed, blanks included.
    if (Trimmed(Name).empty()) return;
    Prop().Font().SetName(Name);
    Changed();
}

std::string TStyleEdit::FieldText(TStyleField Field) const {
    // A text the user typed stays shown, even when it was rejected, until LoadStyle clears it.
    // Only fields never typed in are read from the working copy.
    if (const auto it = FTexts.find(Field); it != FTexts.end()) return it->second;
    const TEditorProp& p = Prop();
    switch (Field) {
        case TStyleField::FontSize: return std::to_string(p.Font().Size());
        case TStyleField::MarginLine: return std::to_string(p.Margin().Line());
        case TStyleField::MarginLeft: return std::to_string(p.Margin().Left());
        case TStyleField::MarginTop: return std::to_string(p.Margin().Top());
        case TStyleField::MarginCharacter: return std::to_string(p.Margin().Character());
        case TStyleField::WrapByte: return std::to_string(p.WrapOption().WrapByte());
        case TStyleField::FollowStr: return StyleTextToUtf8(p.WrapOption().FollowStr());
        case TStyleField::LeadStr: return StyleTextToUtf8(p.WrapOption().LeadStr());
        case TStyleField::PunctuationStr: return StyleTextToUtf8(p.WrapOption().PunctuationStr());
        case TStyleField::ReserveWords: {
            std::string text;
            const TStringList& words = p.ReserveWordList();
            // Each word is followed by a newline, so a non-empty list ends with one.
            for (int i = 0; i < words.Count(); ++i) text += StyleTextToUtf8(words.Get(i)) + "\n";
            return text;
        }
        case TStyleField::Quotation: return StyleTextToUtf8(p.View().Quotation());
        case TStyleField::Commenter: return StyleTextToUtf8(p.View().Commenter());
        case TStyleField::HexPrefix: return StyleTextToUtf8(p.View().HexPrefix());
    }
    return {};
}

std::string TStyleEdit::SetFieldText(TStyleField Field, std::string_view Utf8) {
    const TFieldInfo& info = FieldInfo(Field);
    // The typed text is kept before it is checked, so FieldText returns it even when it is
    // refused.
    FTexts[Field] = std::string(Utf8);
    std::string problem;
    TEditorProp& p = Prop();
    if (info.Min <= info.Max) {
        const auto n = ParseStyleInteger(Utf8);
        // Text containing x or X is refused even when ParseStyleInteger accepts it. Example:
        // WrapByte "300" gives "折り返し文字数は 20 から 250 までの数で指定してください。", while "80" stores 80.
        if (!n || *n < info.Min || *n > info.Max || Trimmed(Utf8).find_first_of("xX") != std::string::npos) {
            problem = std::string(info.Caption) + "は " + std::to_string(info.Min) + " から " + std::to_string(info.Max) +
                      " までの数で指定してください。";
        } else {
            switch (Field) {
                case TStyleField::FontSize: p.Font().SetSize(*n); break;
                case TStyleField::MarginLine: p.Margin().SetLine(*n); break;
                case TStyleField::MarginLeft: p.Margin().SetLeft(*n); break;
                case TStyleField::MarginTop: p.Margin().SetTop(*n); break;
                case TStyleField::MarginCharacter: p.Margin().SetCharacter(*n); break;
                case TStyleField::WrapByte: p.WrapOption().SetWrapByte(*n); break;
                default: break;
            }
        }
    } else if (Field == TStyleField::ReserveWords) {
        // One word a line, blanks around it dropped; any kind of line break separates words.
        TStringList words;
        std::string word;
        // Once one word has failed, later words are neither checked nor added. The message
        // therefore names the first bad word.
        auto flush = [&] {
            const std::string w = Trimmed(word);
            word.clear();
            if (w.empty() || !problem.empty()) return;
            std::string sjis;
            if (!ToSjis(w, sjis))
                problem = "予約語「" + w + "」には Shift_JIS で表せない文字があります。";
            else
                words.Add(sjis);
        };
        // Example: "if\r\n  else \n\nwhile" yields if, else and while. The CR and LF each flush,
        // and the empty pieces are skipped.
        for (std::size_t i = 0; i < Utf8.size(); ++i) {
            const char c = Utf8[i];
            if (c == '\n' || c == '\r') {
                flush();
            } else if (Utf8.substr(i, 3) == "\xE2\x80\xA8" || Utf8.substr(i, 3) == "\xE2\x80\xA9") {
                flush();  // the line and paragraph separators a pasted text may carry
                i += 2;
            } else {
                word += c;
            }
        }
        flush();
        // The stored list is replaced only when every word converted. Otherwise it keeps its
        // previous words.
        if (problem.empty()) p.SetReserveWordList(words);
    } else {
        std::string sjis;
        if (Utf8.find_first_of("\r\n") != std::string_view::npos)
            problem = std::string(info.Caption) + "に改行は使えません。";
        else if (!ToSjis(Utf8, sjis))
            problem = std::string(info.Caption) + "に Shift_JIS で表せない文字があります。";
        else {
            switch (Field) {
                case TStyleField::FollowStr: p.WrapOption().SetFollowStr(sjis); break;
                case TStyleField::LeadStr: p.WrapOption().SetLeadStr(sjis); break;
                case TStyleField::PunctuationStr: p.WrapOption().SetPunctuationStr(sjis); break;
                case TStyleField::Quotation: p.View().SetQuotation(sjis); break;
                case TStyleField::Commenter: p.View().SetCommenter(sjis); break;
                case TStyleField::HexPrefix: p.View().SetHexPrefix(sjis); break;
                default: break;
            }
        }
    }
    // The field's entry in FProblems always reflects the latest text. Changed runs even when the
    // text was refused, so listeners still see the typed text.
    if (problem.empty())
        FProblems.erase(Field);
    else
        FProblems[Field] = problem;
    Changed();
    return problem;
}

TColor TStyleEdit::ColorSetting(int Item) const {
    // An item out of range reads as clNone.
    return Item >= 0 && Item < int(std::size(kColorSettings)) ? kColorSettings[Item].Get(FWorking) : clNone;
}

void TStyleEdit::SetColorSetting(int Item, TColor Value) {
    if (Item < 0 || Item >= int(std::size(kColorSettings))) return;
    kColorSettings[Item].Set(FWorking, Value);
    Changed();
}

void TStyleEdit::ColorItemChanged() { Changed(); }

// Tab stops of 2, 4, 6 and 8 spaces map to indexes 0 to 3. Other counts are clamped: 3 gives 0,
// and 16 gives 3.
int TStyleEdit::TabIndex() const noexcept { return std::clamp(Prop().Caret().TabSpaceCount() / 2 - 1, 0, 3); }

void TStyleEdit::SetTabIndex(int Index) {
    // This is the inverse of TabIndex. Index 1 gives 4 spaces, and out-of-range indexes are
    // clamped first.
    Prop().Caret().SetTabSpaceCount(2 * std::clamp(Index, 0, 3) + 2);
    Changed();
}

bool TStyleEdit::Switch(int Item) const {
    // An item out of range reads as unchecked.
    return Item >= 0 && Item < int(std::size(kSwitchItems)) && kSwitchItems[Item].Get(FWorking);
}

void TStyleEdit::SetSwitch(int Item, bool Checked) {
    if (Item < 0 || Item >= int(std::size(kSwitchItems))) return;
    kSwitchItems[Item].Set(FWorking, Checked);
    Changed();
}

void TStyleEdit::SetRulerVisible(bool Visible) {
    Prop().Ruler().SetVisible(Visible);
    Changed();
}

void TStyleEdit::SetRulerGaugeRange(int Range) {
    // Any range other than 8 is stored as 10.
    Prop().Ruler().SetGaugeRange(Range == 8 ? 8 : 10);
    Changed();
}

void TStyleEdit::SetRulerColors(TColor Color, TColor BkColor) {
    // clNone leaves that colour as it was, yet the change is still announced.
    if (Color != clNone) Prop().Ruler().SetColor(Color);
    if (BkColor != clNone) Prop().Ruler().SetBkColor(BkColor);
    Changed();
}

void TStyleEdit::SetLeftbarVisible(bool Visible) {
    Prop().Leftbar().SetVisible(Visible);
    Changed();
}

void TStyleEdit::SetLeftbarColors(TColor Color, TColor BkColor) {
    if (Color != clNone) Prop().Leftbar().SetColor(Color);
    if (BkColor != clNone) Prop().Leftbar().SetBkColor(BkColor);
    Changed();
}

void TStyleEdit::SetShowNumberMode(TEditorShowNumberMode Mode) {
    // Any mode other than nmLine is stored as nmRow.
    Prop().Leftbar().SetShowNumberMode(Mode == nmLine ? nmLine : nmRow);
    Changed();
}

void TStyleEdit::SetWordWrap(bool Wrap) {
    Prop().SetWordWrap(Wrap);
    Changed();
}

void TStyleEdit::SetLeading(bool On) {
    Prop().WrapOption().SetLeading(On);
    Changed();
}

void TStyleEdit::SetFollowPunctuation(bool On) {
    Prop().WrapOption().SetFollowPunctuation(On);
    Changed();
}

void TStyleEdit::SetFollowRetMark(bool On) {
    Prop().WrapOption().SetFollowRetMark(On);
    Changed();
}

void TStyleEdit::SetWordBreak(bool On) {
    Prop().WrapOption().SetWordBreak(On);
    Changed();
}

void TStyleEdit::SetUrlMail(bool Url, bool Mail) {
    TEditorViewInfo& v = Prop().View();
    // Both flags change inside one BeginUpdate/EndUpdate pair, so they take effect as a single
    // update.
    v.BeginUpdate();
    v.SetUrl(Url);
    v.SetMail(Mail);
    v.EndUpdate();
    Changed();
}

std::vector<std::string> TStyleEdit::BracketRows() const {
    std::vector<std::string> rows;
    const TEditorBracketCollection& b = Prop().View().Brackets();
    for (int i = 0; i < b.Count(); ++i)
        rows.push_back(StyleTextToUtf8(b.Items(i)->LeftBracket()) + " ... " + StyleTextToUtf8(b.Items(i)->RightBracket()));
    return rows;
}

std::string TStyleEdit::BracketLeft(int Row) const {
    const TEditorBracketCollection& b = Prop().View().Brackets();
    return Row >= 0 && Row < b.Count() ? StyleTextToUtf8(b.Items(Row)->LeftBracket()) : std::string();
}

std::string TStyleEdit::BracketRight(int Row) const {
    const TEditorBracketCollection& b = Prop().View().Brackets();
    return Row >= 0 && Row < b.Count() ? StyleTextToUtf8(b.Items(Row)->RightBracket()) : std::string();
}

bool TStyleEdit::CanAddBracket(std::string_view Left, std::string_view Right) const {
    return !Trimmed(Left).empty() && !Trimmed(Right).empty();
}

std::string TStyleEdit::AddBracket(std::string_view LeftUtf8, std::string_view RightUtf8, TColor Color, TColor BkColor,
                                   TFontStyles Style) {
    // Blank brackets add nothing and return no message. Callers are expected to use CanAddBracket
    // to decide whether adding is offered.
    if (!CanAddBracket(LeftUtf8, RightUtf8)) return {};
    std::string left, right;
    // Checks run in order: line breaks, then conversion to the document code page, then the pair
    // limit. Only the first failure is reported, and nothing is added on failure.
    if (LeftUtf8.find_first_of("\r\n") != std::string_view::npos || RightUtf8.find_first_of("\r\n") != std::string_view::npos)
        return "括弧に改行は使えません。";
    if (!ToSjis(LeftUtf8, left) || !ToSjis(RightUtf8, right)) return "括弧に Shift_JIS で表せない文字があります。";
    TEditorBracketCollection& b = Prop().View().Brackets();
    if (b.Count() >= TFountainBracketCollection::kMaxBrackets)
        return "括弧は " + std::to_string(TFountainBracketCollection::kMaxBrackets) + " 組までです。";
    b.BeginUpdate();
    TFountainBracketItem* item = b.Add();
    item->SetLeftBracket(left);
    item->SetRightBracket(right);
    item->ItemColor().BeginUpdate();
    item->ItemColor().SetColor(Color);
    item->ItemColor().SetBkColor(BkColor);
    // The same low-four-bit mask as TColorItemEditor::SetStyle is applied here.
    item->ItemColor().SetStyle(TFontStyles(Style & 0x0F));
    item->ItemColor().EndUpdate();
    b.EndUpdate();
    Changed();
    return {};
}

void TStyleEdit::DeleteBracket(int Row) {
    TEditorBracketCollection& b = Prop().View().Brackets();
    // Rows out of range are ignored without notification. SetBracketLook does the same.
    if (Row < 0 || Row >= b.Count()) return;
    b.Delete(Row);
    Changed();
}

void TStyleEdit::SetBracketLook(int Row, TColor Color, TColor BkColor, TFontStyles Style) {
    TEditorBracketCollection& b = Prop().View().Brackets();
    if (Row < 0 || Row >= b.Count()) return;
    TFountainColor& c = b.Items(Row)->ItemColor();
    c.BeginUpdate();
    c.SetColor(Color);
    c.SetBkColor(BkColor);
    c.SetStyle(TFontStyles(Style & 0x0F));
    c.EndUpdate();
    Changed();
}

void TStyleEdit::UnifyBracketColor(TColor Color) {
    // Every bracket pair gets this colour, including clNone.
    Prop().View().Brackets().SetAllColor(Color);
    Changed();
}

void TStyleEdit::UnifyBracketBkColor(TColor BkColor) {
    Prop().View().Brackets().SetAllBkColor(BkColor);
    Changed();
}

std::optional<TStyleProblem> TStyleEdit::Problem() const {
    if (FProblems.empty()) return std::nullopt;
    // This reports only the first of possibly several problems, so fixing it may reveal the next.
    const auto& [field, message] = *FProblems.begin();  // the map keeps page order
    return TStyleProblem{field, message};
}

std::optional<TStyleProblem> TStyleEdit::Apply() {
    // Nothing is stored while any field holds a refused text. Otherwise the working copy
    // overwrites the list's style and the file's extension is mapped to it. Saving is left to the
    // caller.
    if (auto problem = Problem()) return problem;
    FList.Styles(FStyleIndex).Assign(FWorking);
    FList.SetExtStyle(FExtKey, FStyleIndex);
    return std::nullopt;
}

// ---- the style list dialog

std::string TStyleListEdit::Extensions(int Row) const {
    std::string out;
    // Example: if "c" and "h" both map to Row, the result is "c, h". A row with no extensions
    // gives an empty string.
    for (int i = 0; i < FList.ExtCount(); ++i) {
        if (FList.ExtStyleIndexes(i) != Row) continue;
        if (!out.empty()) out += ", ";
        out += FList.Exts(i);
    }
    return out;
}

std::string TStyleListEdit::CheckName(std::string_view Name) const {
    // Checks run in this order: blank, then line breaks, then a name already used. The duplicate
    // message puts the name and kStyleNameInUse on separate lines with "\r".
    if (Trimmed(Name).empty()) return "スタイル名を入力してください。";
    if (Name.find_first_of("\r\n") != std::string_view::npos) return "スタイル名に改行は使えません。";
    // The name is compared as typed, untrimmed, against every style. That includes the style being
    // renamed, so keeping a name unchanged is refused as in use.
    if (FList.IndexOfStyleName(Name) >= 0) return std::string(Name) + "\r" + kStyleNameInUse;
    return {};
}

// Every successful list change is written out at once and remembered for the caller's Changed
// flag.
void TStyleListEdit::Saved() {
    FChanged = true;
    FList.Save(sscStyles);
}

// A new style is a copy of style 0.
std::string TStyleListEdit::NewStyle(std::string_view Name, int& Row) { return CopyStyle(0, Name, Row); }

std::string TStyleListEdit::CopyStyle(int Source, std::string_view Name, int& Row) {
    // A source that cannot be copied returns no message and leaves Row untouched. Callers must not
    // treat an empty result alone as success.
    if (!CanCopy(Source)) return {};
    if (std::string problem = CheckName(Name); !problem.empty()) return problem;
    // Row receives the new style's index from AddStyle, then the new style takes the source's
    // settings.
    Row = FList.AddStyle(Name);
    FList.Styles(Row).Assign(FList.Styles(Source));
    Saved();
    return {};
}

std::string TStyleListEdit::NewFromTemplate(TStyleTemplate Template, std::string_view Name, int& Row) {
    // Unlike CopyStyle, no CanCopy check runs. Only the name is checked.
    if (std::string problem = CheckName(Name); !problem.empty()) return problem;
    Row = FList.AddStyle(Name);
    FList.Styles(Row).ApplyTemplate(Template);
    Saved();
    return {};
}

std::string TStyleListEdit::RenameStyle(int Row, std::string_view Name) {
    // A row that cannot be renamed returns no message and changes nothing.
    if (!CanRename(Row)) return {};
    if (std::string problem = CheckName(Name); !problem.empty()) return problem;
    FList.RenameStyle(Row, Name);
    Saved();
    return {};
}

std::string TStyleListEdit::DeletePrompt(int Row) const {
    // An empty prompt means the row cannot be deleted.
    return CanDelete(Row) ? FList.StyleNames(Row) + " を削除します。よろしいですか？" : std::string();
}

void TStyleListEdit::DeleteStyle(int Row) {
    // DeleteStyle repeats the CanDelete test, so a call without the prompt still refuses rows it
    // protects.
    if (!CanDelete(Row)) return;
    FList.DeleteStyle(Row);
    Saved();
}

std::string TStyleListEdit::TemplateTitle(TStyleTemplate Template) {
    // The proposed name is the template's default name followed by "のコピー".
    return std::string(StyleTemplateInfo(Template).DefaultName) + "のコピー";
}

}  // namespace orvane
