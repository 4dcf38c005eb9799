// The style dialogs without their windows: the working copy of a style with its page values,
// enabling rules and checks, the colour item lists and their editing, the colour boxes' entries,
// and the style list's commands with their name checks.
#pragma once

#include "styles/stylelist.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// ---- colour boxes

struct TNamedColor {
    std::string_view Name;  // "黒"
    TColor Color;
};
// The sixteen named colours the colour boxes offer after their "標準" entry.
std::span<const TNamedColor> NamedColors() noexcept;
inline constexpr const char* kDefaultColorName = "標準";
// The entry a colour box shows for Value: 0 is "標準" (carrying Default), 1..16 the named colours
// (the first with exactly that value); -1 for none, and always for clNone.
int ColorBoxIndex(TColor Value, TColor Default) noexcept;
// The colour of an entry; clNone for -1 (or any index outside the box).
TColor ColorBoxValue(int Index, TColor Default) noexcept;

// ---- colour item lists

// One line of a colour item list: "name,sample" and the colour it stands for.
struct TColorItem {
    std::string Text;
    TFountainColor* Color = nullptr;
};
// The part of an item text before its first comma, and the rest (empty without a comma).
std::string_view ColorItemName(std::string_view Text) noexcept;
std::string_view ColorItemSample(std::string_view Text) noexcept;
// The text colours of the default mode the style dialog offers (Hit and Select are not).
std::vector<TColorItem> ViewColorItems(TEditorColors& Colors);
// The colours of a shared mode (1..5) the mode dialog offers, in its order.
std::vector<TColorItem> ModeColorItems(TOrvaneStyleList& List, int Mode);
// The caption of the mode dialog's tab for a mode (1..5).
std::string_view ModeTabCaption(int Mode) noexcept;

// Edits the items of one colour item list: the current item's colour, background and style,
// with fallback colours for a colour that is switched on again.
class TColorItemEditor {
public:
    // WholeTextInPrompt: the "統一" questions name the item by its whole text, else by its name.
    TColorItemEditor(TColor TextFallback, TColor BkFallback, bool WholeTextInPrompt);

    void SetItems(std::vector<TColorItem> Items);
    const std::vector<TColorItem>& Items() const noexcept { return FItems; }
    void SetFallbacks(TColor Text, TColor Bk) noexcept { FTextFallback = Text, FBkFallback = Bk; }
    TColor TextFallback() const noexcept { return FTextFallback; }
    TColor BkFallback() const noexcept { return FBkFallback; }

    // -1 when no item is selected; then every change below does nothing.
    int Current() const noexcept { return FCurrent; }
    void Select(int Index) noexcept;
    TFountainColor* CurrentColor() const noexcept;

    bool ColorChecked() const noexcept;
    bool BkColorChecked() const noexcept;
    // The colour shown in the swatch: the value, or the fallback when it is not set.
    TColor ShownColor() const noexcept;
    TColor ShownBkColor() const noexcept;
    TFontStyles Style() const noexcept;

    // Unchecked: the colour becomes "not set"; checked while not set: the fallback colour.
    void SetColorChecked(bool Checked);
    void SetBkColorChecked(bool Checked);
    // A colour chosen in the colour dialog.
    void ChooseColor(TColor Value);
    void ChooseBkColor(TColor Value);
    void SetStyle(TFontStyles Style);

    // The questions of the two "統一" buttons; empty without a current item.
    std::string UnifyColorPrompt() const;
    std::string UnifyBkColorPrompt() const;
    // Every item takes the current item's colour (background).
    void UnifyColor();
    void UnifyBkColor();

private:
    std::vector<TColorItem> FItems;
    int FCurrent = -1;
    TColor FTextFallback;
    TColor FBkFallback;
    bool FWholeTextInPrompt;
};

// ---- the style dialog's working copy

// The fields whose typed text is checked before anything is stored.
enum class TStyleField {
    FontSize,
    MarginLine,
    MarginLeft,
    MarginTop,
    MarginCharacter,
    WrapByte,
    FollowStr,
    LeadStr,
    PunctuationStr,
    ReserveWords,
    Quotation,
    Commenter,
    HexPrefix,
};

// A field whose text cannot be stored, and why.
struct TStyleProblem {
    TStyleField Field;
    std::string Message;
};

// One item of the switch page's check list.
struct TSwitchItem {
    std::string_view Caption;
    bool (*Get)(const TOrvaneStyle&);
    void (*Set)(TOrvaneStyle&, bool);
};
std::span<const TSwitchItem> SwitchItems() noexcept;

// One colour of the colour page (text, background, the marks).
struct TColorSetting {
    std::string_view Caption;
    TColor (*Get)(const TOrvaneStyle&);
    void (*Set)(TOrvaneStyle&, TColor);
};
std::span<const TColorSetting> ColorSettings() noexcept;

// The pages of the style dialog.
inline constexpr int kFontSizes[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 36, 48, 60, 72};

// One style of the list edited on a copy: nothing reaches the list before Apply. Texts that
// cannot be stored (a wrap width of 0, a character Shift_JIS lacks) leave the copy as it was
// and are reported by Problem(); Apply refuses while there is one.
class TStyleEdit {
public:
    static constexpr int kMinFontSize = 4, kMaxFontSize = 200;

    // FileName: the file the dialog is for; empty for an untitled document or none.
    TStyleEdit(TOrvaneStyleList& List, std::string_view FileName);
    TStyleEdit(const TStyleEdit&) = delete;
    TStyleEdit& operator=(const TStyleEdit&) = delete;

    TOrvaneStyleList& List() const noexcept { return FList; }
    // The file's extension, lower case, without the dot; empty when it has none.
    const std::string& ExtKey() const noexcept { return FExtKey; }
    // ".html の設定(&S):", or "共通設定:" without an extension.
    std::string StyleLabel() const;
    // The style can be chosen only for a file with an extension; otherwise it is the default.
    bool StyleBoxEnabled() const noexcept { return !FExtKey.empty(); }
    int StyleIndex() const noexcept { return FStyleIndex; }

    // Drops the edits and loads style Index (out of range: the default style).
    void LoadStyle(int Index);
    // After the style list changed under the dialog: shows the style Wanted when it is given
    // and can be chosen, else the style shown before when it still exists by its name, else the
    // default style; the copy is loaded from it.
    void ReloadAfterListChange(int Wanted, const std::string& ShownName);

    // The copy: settings, extra marks and mode number.
    TOrvaneStyle& Working() noexcept { return FWorking; }
    const TOrvaneStyle& Working() const noexcept { return FWorking; }
    TEditorProp& Prop() noexcept { return FWorking.Prop(); }
    const TEditorProp& Prop() const noexcept { return FWorking.Prop(); }

    // Called after every change of the copy (the preview follows it).
    std::function<void()> OnChange;

    // Mode: the pages of the default mode's colours, words and brackets show only for mode 0.
    int Mode() const noexcept { return FWorking.Fountain() & 0x7F; }
    void SetMode(int Mode);
    bool DefaultModePagesShown() const noexcept { return Mode() < smHTML || Mode() > smDelphi; }

    // Page 全般.
    void SetFontName(std::string_view Name);
    std::string FieldText(TStyleField Field) const;
    // Stores the value when the text can be taken and returns ""; otherwise the copy keeps its
    // value and the message is returned (and kept for Problem()).
    std::string SetFieldText(TStyleField Field, std::string_view Utf8);
    // "タブの文字数": 0..3 for 2, 4, 6, 8.
    int TabIndex() const noexcept;
    void SetTabIndex(int Index);

    // Page カラー.
    TColor ColorSetting(int Item) const;
    void SetColorSetting(int Item, TColor Value);

    // Page スイッチ.
    bool Switch(int Item) const;
    void SetSwitch(int Item, bool Checked);

    // Page ルーラーと行番号: a box showing no entry (clNone) leaves its colour as it is.
    void SetRulerVisible(bool Visible);
    void SetRulerGaugeRange(int Range);
    void SetRulerColors(TColor Color, TColor BkColor);
    void SetLeftbarVisible(bool Visible);
    void SetLeftbarColors(TColor Color, TColor BkColor);
    void SetShowNumberMode(TEditorShowNumberMode Mode);
    bool RulerPanelEnabled() const noexcept { return Prop().Ruler().Visible(); }
    bool LeftbarPanelEnabled() const noexcept { return Prop().Leftbar().Visible(); }
    static constexpr TColor kBarColorDefault = clSystemColor | 0x12;  // clBtnText
    static constexpr TColor kBarBkColorDefault = clBtnFace;

    // Page 折り返し.
    void SetWordWrap(bool Wrap);
    bool WrapPanelEnabled() const noexcept { return Prop().WordWrap(); }
    void SetLeading(bool On);
    void SetFollowPunctuation(bool On);
    void SetFollowRetMark(bool On);
    void SetWordBreak(bool On);

    // Page 予約語: the words one per line.
    void SetUrlMail(bool Url, bool Mail);

    // Page 括弧: rows "left ... right".
    std::vector<std::string> BracketRows() const;
    bool CanAddBracket(std::string_view Left, std::string_view Right) const;
    // Appends a pair as typed; "" when added, else why not (blank edits: nothing, no message).
    std::string AddBracket(std::string_view LeftUtf8, std::string_view RightUtf8, TColor Color, TColor BkColor,
                           TFontStyles Style);
    void DeleteBracket(int Row);
    void SetBracketLook(int Row, TColor Color, TColor BkColor, TFontStyles Style);
    std::string BracketLeft(int Row) const;
    std::string BracketRight(int Row) const;
    static constexpr const char* kUnifyBracketColorPrompt = "すべての括弧の文字色を現在の文字色で統一します。\rよろしいですか？";
    static constexpr const char* kUnifyBracketBkColorPrompt = "すべての括弧の背景色を現在の背景色で統一します。\rよろしいですか？";
    void UnifyBracketColor(TColor Color);
    void UnifyBracketBkColor(TColor BkColor);

    // Page 文字の色: the colour items of the copy's default mode.
    TColorItemEditor& ColorItems() noexcept { return FColorItems; }
    // To be called after a change through ColorItems(), so the preview follows.
    void ColorItemChanged();

    // The first field (in page order) whose text cannot be stored.
    std::optional<TStyleProblem> Problem() const;
    // Stores the copy into the style shown and maps the file's extension to it. Returns the
    // problem instead, storing nothing, while a field cannot be stored.
    std::optional<TStyleProblem> Apply();

    // Any change of the style list made while the dialog was open (other styles, extensions).
    bool ListChanged() const noexcept { return FListChanged; }
    void NoteListChanged() noexcept { FListChanged = true; }

private:
    void Changed();
    void ResetFieldTexts();
    void SetColorFallbacks();

    TOrvaneStyleList& FList;
    std::string FExtKey;
    int FStyleIndex = 0;
    TOrvaneStyle FWorking;
    TColorItemEditor FColorItems;
    std::map<TStyleField, std::string> FTexts;     // texts typed that differ from the copy
    std::map<TStyleField, std::string> FProblems;  // fields whose text cannot be stored
    bool FListChanged = false;
};

// The text of a stored style string (Shift_JIS) as the dialog shows it (UTF-8).
std::string StyleTextToUtf8(std::string_view Sjis);

// ---- the style list dialog

inline constexpr const char* kStyleNamePrompt = "新しいスタイルの名前を入力してください";
inline constexpr const char* kStyleNameInUse = "このスタイル名は既に使われています。他の名前を指定して下さい。";

// The style list dialog's commands. Every change is made in the list at once and saved with
// the styles' whole settings, so the file never holds one style's keys under another's number.
class TStyleListEdit {
public:
    explicit TStyleListEdit(TOrvaneStyleList& List) : FList(List) {}

    // Column texts: the name, and the extensions mapped to the style joined with ", ".
    int RowCount() const noexcept { return FList.StyleCount(); }
    std::string Name(int Row) const { return FList.StyleNames(Row); }
    std::string Extensions(int Row) const;

    bool CanCopy(int Row) const noexcept { return Row >= 0 && Row < RowCount(); }
    // The default style can be neither deleted nor renamed.
    bool CanDelete(int Row) const noexcept { return Row > 0 && Row < RowCount(); }
    bool CanRename(int Row) const noexcept { return CanDelete(Row); }

    // "" when Name can name a new style (or style Row, renamed), else the message to show.
    std::string CheckName(std::string_view Name) const;

    // Each returns "" and the new row, or the message and leaves the list as it was.
    std::string NewStyle(std::string_view Name, int& Row);
    std::string CopyStyle(int Source, std::string_view Name, int& Row);
    std::string NewFromTemplate(TStyleTemplate Template, std::string_view Name, int& Row);
    std::string RenameStyle(int Row, std::string_view Name);
    std::string DeletePrompt(int Row) const;
    void DeleteStyle(int Row);

    // The question and proposal of the name box for a template.
    static std::string TemplateTitle(TStyleTemplate Template);

    bool Changed() const noexcept { return FChanged; }

private:
    void Saved();

    TOrvaneStyleList& FList;
    bool FChanged = false;
};

// ---- the mode dialog

inline constexpr const char* kResetModePromptTail = "の設定を標準に戻します。よろしいですか？";

}  // namespace orvane
