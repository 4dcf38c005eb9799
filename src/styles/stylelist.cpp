// The style objects, their templates, the style list and the default colours of the shared modes.
#include "styles/stylelist.h"

#include "base/exceptions.h"
#include "base/scope.h"

#include <algorithm>

namespace orvane {
namespace {

// Colours of the templates beyond those of base/graphics.h (system colours keep their numbers).
constexpr TColor kGrayText = clSystemColor | 0x11;
constexpr TColor kBtnText = clSystemColor | 0x12;
constexpr TColor kHighlight = clSystemColor | 0x0D;
constexpr TColor kHighlightText = clSystemColor | 0x0E;
constexpr TColor kPurple = 0x800080;
constexpr TColor kTeal = 0x808000;
constexpr TColor kOlive = 0x008080;
constexpr TColor kFuchsia = 0xFF00FF;

// Brackets the three setters in BeginUpdate/EndUpdate so the fountain colour takes colour,
// background and style as one update rather than three separate ones.
void SetColor(TFountainColor& C, TColor Color, TColor BkColor, TFontStyles Style) {
    C.BeginUpdate();
    C.SetColor(Color);
    C.SetBkColor(BkColor);
    C.SetStyle(Style);
    C.EndUpdate();
}

// Unlike SetColor this has no update bracket of its own; its callers wrap a run of calls in the
// marks object's BeginUpdate/EndUpdate instead.
void SetMark(TEditorMark& M, bool Visible, TColor Color) {
    M.SetVisible(Visible);
    M.SetColor(Color);
}

// StyleTemplateInfo picks an entry by int(Template) without searching, so the entries must stay in
// the enum's order and keep exactly kStyleTemplateCount rows.
constexpr TStyleTemplateInfo kTemplates[kStyleTemplateCount] = {
    {TStyleTemplate::Standard, "標準スタイル(&B)", "標準スタイル"},
    {TStyleTemplate::Text, "テキストファイル用(&T)", "テキストファイル"},
    {TStyleTemplate::Dictionary, "Orvane 辞書ファイル用(&I)", "辞書ファイル"},
    {TStyleTemplate::HTML, "HTMLファイル用(&H)", "HTMLファイル"},
    {TStyleTemplate::Delphi, "Delphiソース用(&D)", "Pascal言語ソース"},
    {TStyleTemplate::Cpp, "Cソース用(&C)", "C言語ソース"},
    {TStyleTemplate::Perl, "Perlソース用(&P)", "Perl言語ソース"},
    {TStyleTemplate::Java, "Javaソース用(&J)", "Java言語ソース"},
};

// Puts every setting a template can touch back to the standard look, so ApplyTemplate only has to
// add each template's differences. It also clears the reserve words and the bracket list, so
// applying a template to an existing style discards them.
void ApplyBaseTemplate(TEditorProp& P, TOrvaneEditorMarks& Marks) {
    TEditorCaret& c = P.Caret();
    c.BeginUpdate();
    c.SetAutoCursor(true);
    c.SetAutoIndent(false);
    c.SetBackSpaceUnIndent(false);
    c.SetFreeCaret(false);
    c.SetFreeRow(true);
    c.SetInTab(false);
    c.SetKeepCaret(true);
    c.SetLockScroll(false);
    c.SetNextLine(true);
    c.SetPrevSpaceIndent(false);
    c.SetRowSelect(true);
    c.SetSelDragMode(dmAutomatic);
    c.SetSelMove(false);
    c.SetSoftTab(false);
    c.SetStyle(csBrief);
    c.SetTabIndent(true);
    // Tab width 8; SetTabIndent(true) here is also why SourceCaret's own call to it changes
    // nothing.
    c.SetTabSpaceCount(8);
    c.EndUpdate();

    // Base text is window text on window colour; the ruler and the nine text colours below use the
    // same pair.
    P.SetColor(clWindow);
    P.Font().SetColor(clWindowText);
    P.SetHitStyle(hsDraw);
    P.Leftbar().SetBkColor(clBtnFace);
    // Same value as TStyleEdit::kBarColorDefault, so a freshly reset leftbar matches the dialog's
    // default colour entry.
    P.Leftbar().SetColor(kBtnText);

    // These are the editor's own marks, kept apart from the style's extra marks (FMarks) that are
    // set at the end.
    TEditorMarks& m = P.Marks();
    m.BeginUpdate();
    SetMark(m.EofMark(), true, kGrayText);
    SetMark(m.HideMark(), false, clWindowText);
    SetMark(m.RetMark(), false, clWindowText);
    SetMark(m.Underline(), false, clWindowText);
    SetMark(m.WrapMark(), true, kGrayText);
    m.EndUpdate();

    // Dictionary is the only template that sets reserve words again after this clear; the others
    // leave the list empty.
    P.ReserveWordList().Clear();

    TEditorRuler& r = P.Ruler();
    r.BeginUpdate();
    r.SetBkColor(clWindow);
    r.SetColor(kGrayText);
    r.SetEdge(false);
    r.SetGaugeRange(10);
    r.SetMarkColor(clWindowText);
    r.SetVisible(false);
    r.EndUpdate();

    P.SetScrollBars(ssVertical);

    TEditorViewInfo& v = P.View();
    v.BeginUpdate();
    v.Brackets().Clear();
    TEditorColors& colors = v.Colors();
    // The casts give the braced list one element type, which the range-for over an initializer
    // list needs; Reserve() already yields that pointer type.
    for (TFountainColor* color : {static_cast<TFountainColor*>(&colors.Ank()), static_cast<TFountainColor*>(&colors.Comment()),
                                  static_cast<TFountainColor*>(&colors.DBCS()), static_cast<TFountainColor*>(&colors.Int()),
                                  static_cast<TFountainColor*>(&colors.Mail()), &colors.Reserve(),
                                  static_cast<TFountainColor*>(&colors.Str()), static_cast<TFountainColor*>(&colors.Symbol()),
                                  static_cast<TFountainColor*>(&colors.Url())})
        SetColor(*color, clWindowText, clWindow, 0);
    // Hit is drawn inverted (window colour on window text), and Select uses the system highlight
    // pair.
    SetColor(colors.Hit(), clWindow, clWindowText, 0);
    SetColor(colors.Select(), kHighlightText, kHighlight, 0);
    v.SetCommenter("");
    v.SetHexPrefix("");
    v.SetQuotation("");
    v.SetControlCode(false);
    v.SetMail(false);
    v.SetUrl(false);
    v.EndUpdate();

    // Wrapping starts off, but the wrap options below are still filled (width 80, the stock
    // strings) so switching it on later finds known values.
    P.SetWordWrap(false);
    TEditorWrapOption& w = P.WrapOption();
    w.BeginUpdate();
    w.SetFollowPunctuation(false);
    w.SetFollowRetMark(true);
    w.SetFollowStr(TEditorWrapOption::DefaultFollowStr());
    w.SetLeading(false);
    w.SetLeadStr(TEditorWrapOption::DefaultLeadStr());
    w.SetPunctuationStr(TEditorWrapOption::DefaultPunctuationStr());
    w.SetWordBreak(false);
    w.SetWrapByte(80);
    w.EndUpdate();

    // The style's extra marks: double-byte space off, tab and vertical line shown, all in gray
    // text.
    Marks.BeginUpdate();
    SetMark(Marks.DByteSpace(), false, kGrayText);
    SetMark(Marks.TabMark(), true, kGrayText);
    SetMark(Marks.VertLine(), true, kGrayText);
    Marks.EndUpdate();
}

// The four caret switches of the source templates.
void SourceCaret(TEditorCaret& C) {
    C.SetAutoIndent(true);
    C.SetPrevSpaceIndent(true);
    C.SetBackSpaceUnIndent(true);
    C.SetTabIndent(true);
}

// Perl's own words beyond those of a fresh Perl mode.
constexpr const char* kPerlExtraWords[] = {"local", "my", "last", "next", "redo", "and", "xor", "or", "not", "undef",
    "our", "no", "goto", "print", "printf", "sprintf", "open", "close", "die", "warn", "eval", "exists", "delete",
    "defined", "push", "pop", "shift", "unshift", "splice", "join", "split", "map", "grep", "sort", "keys", "values",
    "each", "ref", "bless", "scalar", "wantarray", "chomp", "chop", "lc", "uc", "length", "substr", "index",
    "binmode", "exit", "require", "lock", "__PACKAGE__", "__END__", "__DATA__", "BEGIN", "END"};
// The keywords of the current languages beyond the lists the modes start with.
constexpr const char* kCppExtraWords[] = {"alignas", "alignof", "and", "and_eq", "bitand", "bitor", "bool", "char8_t",
    "char16_t", "char32_t", "compl", "concept", "consteval", "constexpr", "constinit", "const_cast", "co_await",
    "co_return", "co_yield", "decltype", "dynamic_cast", "explicit", "export", "false", "mutable", "namespace",
    "noexcept", "not", "not_eq", "nullptr", "or", "or_eq", "reinterpret_cast", "requires", "restrict",
    "static_assert", "static_cast", "thread_local", "true", "typeid", "typename", "using", "wchar_t", "xor",
    "xor_eq", "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local"};
constexpr const char* kJavaExtraWords[] = {"assert", "enum", "false", "null", "permits", "record", "sealed",
    "strictfp", "true", "var", "yield"};

}  // namespace

// Mode is used directly as an index; anything outside 0..kStyleModeCount-1 yields an empty view
// instead of throwing.
std::string_view StyleModeCaption(int Mode) noexcept {
    static constexpr std::string_view captions[kStyleModeCount] = {"（なし）", "HTML", "Perl", "Java", "Cpp",
                                                                   "Pascal/Delphi"};
    return Mode >= 0 && Mode < kStyleModeCount ? captions[Mode] : std::string_view();
}

// Clamping means an out-of-range value never reads past the table: a negative one gets the first
// entry, one past the end gets the last.
const TStyleTemplateInfo& StyleTemplateInfo(TStyleTemplate Template) noexcept {
    return kTemplates[std::clamp(int(Template), 0, kStyleTemplateCount - 1)];
}

// ---- TOrvaneStyle

TOrvaneStyle::TOrvaneStyle(TOrvaneStyleList* Owner) : FOwner(Owner), FProp(TStoreComponent::Create<TEditorProp>()) {
    // Every new style, whether made by the list or copied into later, starts with the standard
    // template and mode smNone.
    ApplyTemplate(TStyleTemplate::Standard);
}

// Null for a style without an owner list, and for a mode that has no shared fountain.
TFountain* TOrvaneStyle::FountainObject() const { return FOwner ? FOwner->FountainOfMode(FFountain) : nullptr; }

void TOrvaneStyle::ApplyTemplate(TStyleTemplate Template) {
    TEditorProp& p = *FProp;
    ApplyBaseTemplate(p, FMarks);
    // Reset before the switch so only the source templates end with a mode; Standard, Text and
    // Dictionary stay at smNone.
    FFountain = smNone;
    TEditorColors& colors = p.View().Colors();
    switch (Template) {
        case TStyleTemplate::Standard:
            break;
        case TStyleTemplate::Text:
            p.Ruler().SetVisible(true);
            // The background argument reads back the value the base template just set, so mail and
            // URL keep the window background and only gain a colour and underline.
            SetColor(colors.Mail(), clNavy, colors.Mail().BkColor(), fsUnderline);
            SetColor(colors.Url(), kPurple, colors.Url().BkColor(), fsUnderline);
            p.View().SetMail(true);
            p.View().SetUrl(true);
            break;
        case TStyleTemplate::Dictionary: {
            TStringList words;
            words.Add("||");
            words.Add("|");
            p.SetReserveWordList(words);
            // Unlike the base colours, these get clNone as background; the style argument keeps
            // the base value.
            SetColor(colors.Reserve(), clBlue, clNone, colors.Reserve().Style());
            SetColor(colors.Comment(), kFuchsia, clNone, colors.Comment().Style());
            p.View().SetCommenter("//");
            break;
        }
        case TStyleTemplate::HTML:
            FFountain = smHTML;
            SourceCaret(p.Caret());
            break;
        case TStyleTemplate::Delphi:
        case TStyleTemplate::Cpp:
        case TStyleTemplate::Perl:
        case TStyleTemplate::Java:
            // One case serves four templates; the chain maps each to its mode, and Java is what
            // remains.
            FFountain = Template == TStyleTemplate::Delphi ? smDelphi
                        : Template == TStyleTemplate::Cpp  ? smCpp
                        : Template == TStyleTemplate::Perl ? smPerl
                                                           : smJava;
            SourceCaret(p.Caret());
            // Only the four language templates show the double-byte space mark; HTML gets the
            // source caret but not this.
            FMarks.DByteSpace().SetVisible(true);
            break;
    }
}

// From another style it copies the settings, extra marks and mode but keeps its own owner;
// self-assignment returns early. From a bare TEditorProp only the settings change, leaving marks
// and mode. Any other source goes to TPersistent::Assign.
void TOrvaneStyle::Assign(const TPersistent& Source) {
    if (const auto* src = dynamic_cast<const TOrvaneStyle*>(&Source)) {
        if (src == this) return;
        FProp->Assign(*src->FProp);
        FMarks.Assign(src->FMarks);
        FFountain = src->FFountain;
        return;
    }
    if (const auto* prop = dynamic_cast<const TEditorProp*>(&Source)) {
        FProp->Assign(*prop);
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TOrvaneStyleList

TOrvaneStyleList::TOrvaneStyleList()
    : FHtmlMode(TStoreComponent::Create<THTMLFountain>()),
      FPerlMode(TStoreComponent::Create<TPerlFountain>()),
      FJavaMode(TStoreComponent::Create<TJavaFountain>()),
      FCppMode(TStoreComponent::Create<TCppFountain>()),
      FDelphiMode(TStoreComponent::Create<TDelphiFountain>()) {
    // A new list holds just the default style, and all five shared modes start from their reset
    // colours.
    ResetStyles();
}

TOrvaneStyleList::~TOrvaneStyleList() = default;

// FNames runs parallel to FStyles and FExtStyles to FExts, so they are always cleared together;
// afterwards even the default style is gone until ResetStyles pushes it back.
void TOrvaneStyleList::ClearStyles() {
    FStyles.clear();
    FNames.clear();
    FExts.clear();
    FExtStyles.clear();
}

void TOrvaneStyleList::ResetStyles() {
    ClearStyles();
    // Index 0 is the default style; DeleteStyle refuses it and RenameStyle leaves its name alone,
    // so it stays first.
    FStyles.push_back(std::make_unique<TOrvaneStyle>(this));
    FNames.emplace_back(kDefaultStyleName);
    // Every number from smHTML to smDelphi is passed; ResetMode's default case ignores any that
    // has no fountain.
    for (int mode = smHTML; mode <= smDelphi; ++mode) ResetMode(mode);
}

// Each case brackets its changes in the fountain's notify list BeginUpdate, and the TScopeExit
// guard calls EndUpdate when the block is left, also when a setter throws. Any other mode number
// does nothing.
void TOrvaneStyleList::ResetMode(int Mode) {
    switch (Mode) {
        case smHTML: {
            THTMLFountain& m = *FHtmlMode;
            m.NotifyEventList().BeginUpdate();
            TScopeExit end([&m] { m.NotifyEventList().EndUpdate(); });
            SetColor(m.Ampersand(), clGreen, clNone, 0);
            // Only the first bracket pair is coloured, and only when the fountain has one.
            if (m.Brackets().Count() > 0) SetColor(m.Brackets().Items(0)->ItemColor(), kFuchsia, clNone, 0);
            SetColor(m.Mail(), kPurple, clNone, fsUnderline);
            SetColor(m.Reserve(), clNone, clNone, 0);
            SetColor(m.Str(), clNone, clNone, 0);
            SetColor(m.TagAttribute(), clBlue, clNone, 0);
            SetColor(m.TagColor(), clBlue, clNone, 0);
            SetColor(m.TagAttributeValue(), clMaroon, clNone, 0);
            SetColor(m.TagElement(), clBlue, clNone, fsBold);
            SetColor(m.Url(), kTeal, clNone, fsUnderline);
            break;
        }
        case smPerl: {
            TPerlFountain& m = *FPerlMode;
            m.NotifyEventList().BeginUpdate();
            TScopeExit end([&m] { m.NotifyEventList().EndUpdate(); });
            for (TFountainColor* c : {&m.Ank(), &m.BackQuotation(), &m.PerlVar(), &m.Symbol()}) SetColor(*c, clNone, clNone, 0);
            SetColor(m.Comment(), kFuchsia, clNone, 0);
            SetColor(m.DBCS(), clBlack, clRed, 0);
            for (TFountainColor* c : {&m.DoubleQuotation(), &m.Here(), &m.LiteralQuotation(), &m.SingleQuotation()})
                SetColor(*c, clRed, clNone, 0);
            SetColor(m.Int(), clGreen, clNone, 0);
            SetColor(m.Ampersand(), clGreen, clNone, 0);
            SetColor(m.Pattern(), kTeal, clNone, 0);
            SetColor(m.Reserve(), clBlue, clNone, fsBold);
            SetColor(m.TagAttribute(), clBlue, clNone, 0);
            SetColor(m.TagColor(), clBlue, clNone, 0);
            SetColor(m.TagAttributeValue(), clMaroon, clNone, 0);
            SetColor(m.TagElement(), clBlue, clNone, fsBold);
            // A fresh fountain supplies the stock word list; the mode's list becomes stock plus
            // the extra words, replacing any words the user edited.
            const auto fresh = TStoreComponent::Create<TPerlFountain>();
            TStringList words;
            words.Assign(fresh->ReserveWordList());
            for (const char* word : kPerlExtraWords) words.Add(word);
            m.SetReserveWordList(words);
            break;
        }
        case smJava:
        case smCpp:
        case smDelphi: {
            TSourceFountain& m = Mode == smJava  ? static_cast<TSourceFountain&>(*FJavaMode)
                                 : Mode == smCpp ? static_cast<TSourceFountain&>(*FCppMode)
                                                 : static_cast<TSourceFountain&>(*FDelphiMode);
            m.NotifyEventList().BeginUpdate();
            TScopeExit end([&m] { m.NotifyEventList().EndUpdate(); });
            SetColor(m.Ank(), clNone, clNone, 0);
            SetColor(m.Symbol(), clNone, clNone, 0);
            // Delphi colours its first two bracket pairs, the others one; the count check stops at
            // the pairs that exist.
            const int pairs = Mode == smDelphi ? 2 : 1;
            for (int i = 0; i < pairs && i < m.Brackets().Count(); ++i)
                SetColor(m.Brackets().Items(i)->ItemColor(), kFuchsia, clNone, 0);
            SetColor(m.Comment(), kFuchsia, clNone, 0);
            SetColor(m.DBCS(), clBlack, clRed, 0);
            SetColor(m.Int(), clGreen, clNone, 0);
            SetColor(m.Reserve(), clBlue, clNone, fsBold);
            SetColor(m.Str(), clRed, clNone, 0);
            if (Mode == smCpp) SetColor(FCppMode->PreProcessor(), kOlive, clNone, 0);
            // Delphi's reserve words are left as they are; only C++ and Java get their lists
            // rebuilt from a fresh fountain plus their extra words.
            if (Mode == smCpp || Mode == smJava) {
                const auto fresh = Mode == smCpp ? std::unique_ptr<TSourceFountain>(TStoreComponent::Create<TCppFountain>())
                                                 : std::unique_ptr<TSourceFountain>(TStoreComponent::Create<TJavaFountain>());
                TStringList words;
                words.Assign(fresh->ReserveWordList());
                if (Mode == smCpp) for (const char* word : kCppExtraWords) words.Add(word);
                else for (const char* word : kJavaExtraWords) words.Add(word);
                m.SetReserveWordList(words);
            }
            if (Mode == smDelphi) SetColor(FDelphiMode->AsmBlock(), clNone, clNone, 0);
            break;
        }
        default:
            break;
    }
}

// The new style carries the standard template and no extension; the returned index is the new last
// row, and the list reports the change.
int TOrvaneStyleList::AddStyle(std::string_view Name) {
    FStyles.push_back(std::make_unique<TOrvaneStyle>(this));
    FNames.emplace_back(Name);
    ListChanged();
    return StyleCount() - 1;
}

// Each starter adds a style under its template's default name, applies the template, then maps its
// extensions; an extension already mapped (compared without case) is moved to the new style.
void TOrvaneStyleList::AddStarterStyles() {
    struct TStarter {
        TStyleTemplate Template;
        std::vector<std::string_view> Exts;
    };
    static const TStarter starters[] = {
        {TStyleTemplate::HTML, {"htm", "html", "shtml", "xhtml"}},
        {TStyleTemplate::Perl, {"pl", "pm", "cgi"}},
        {TStyleTemplate::Cpp, {"c", "cc", "cpp", "cxx", "h", "hh", "hpp"}},
        {TStyleTemplate::Java, {"java"}},
        {TStyleTemplate::Delphi, {"pas", "dpr"}},
    };
    for (const TStarter& starter : starters) {
        const int index = AddStyle(StyleTemplateInfo(starter.Template).DefaultName);
        Styles(index).ApplyTemplate(starter.Template);
        for (std::string_view ext : starter.Exts) SetExtStyle(ext, index);
    }
}

// Runs after the starters so the change reaches them too; every style, the default one included,
// gets leading and follow-punctuation switched on, which the base template leaves off.
void TOrvaneStyleList::PrepareFirstStart() {
    AddStarterStyles();
    for (const auto& style : FStyles) {
        TEditorWrapOption& w = style->Prop().WrapOption();
        w.BeginUpdate();
        w.SetLeading(true);
        w.SetFollowPunctuation(true);
        w.EndUpdate();
    }
}

// Later extension entries are shifted to keep pointing at the same style. Example with four
// styles, deleting 2: entries for 2 become 0, entries for 3 become 2, entries for 1 stay, and an
// entry of 7 stays too.
void TOrvaneStyleList::DeleteStyle(int Index) {
    if (Index <= 0 || Index >= StyleCount()) throw EListError(kListIndexError);
    const int oldCount = StyleCount();
    FStyles.erase(FStyles.begin() + Index);
    FNames.erase(FNames.begin() + Index);
    // Entries that pointed beyond the list (read from a hand-edited file) stay as they were.
    for (int& style : FExtStyles) {
        if (style >= oldCount) continue;
        if (style == Index)
            style = 0;
        else if (style > Index)
            --style;
    }
    ListChanged();
}

void TOrvaneStyleList::RenameStyle(int Index, std::string_view Name) {
    if (Index < 0 || Index >= StyleCount()) throw EListError(kListIndexError);
    // An in-range index 0 is accepted silently without renaming; only out-of-range indexes throw.
    if (Index == 0) return;  // the default style keeps its name: the file stores none for it
    FNames[std::size_t(Index)] = std::string(Name);
    ListChanged();
}

// The comparison ignores case, so "html" finds "HTML"; the first match wins and -1 means none.
int TOrvaneStyleList::IndexOfStyleName(std::string_view Name) const {
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (SameText(FNames[i], Name)) return int(i);
    return -1;
}

const std::string& TOrvaneStyleList::StyleNames(int Index) const {
    if (Index < 0 || Index >= StyleCount()) throw EListError(kListIndexError);
    return FNames[std::size_t(Index)];
}

TOrvaneStyle& TOrvaneStyleList::Styles(int Index) const {
    if (Index < 0 || Index >= StyleCount()) throw EListError(kListIndexError);
    return *FStyles[std::size_t(Index)];
}

const std::string& TOrvaneStyleList::Exts(int Index) const {
    if (Index < 0 || Index >= ExtCount()) throw EListError(kListIndexError);
    return FExts[std::size_t(Index)];
}

int TOrvaneStyleList::ExtStyleIndexes(int Index) const {
    if (Index < 0 || Index >= ExtCount()) throw EListError(kListIndexError);
    return FExtStyles[std::size_t(Index)];
}

// A case-insensitive match updates the existing entry and keeps its stored spelling; ListChanged
// fires only when the index actually changes.
void TOrvaneStyleList::SetExtStyle(std::string_view Ext, int Index) {
    // A file without an extension always has the default style; an entry for "" would be lost
    // on reading anyway.
    if (Index < 0 || Index >= StyleCount() || Ext.empty()) return;
    for (std::size_t i = 0; i < FExts.size(); ++i) {
        if (!SameText(FExts[i], Ext)) continue;
        if (FExtStyles[i] != Index) {
            FExtStyles[i] = Index;
            ListChanged();
        }
        return;
    }
    FExts.emplace_back(Ext);
    FExtStyles.push_back(Index);
    ListChanged();
}

// Only the text after the last '/' is searched for a dot. "readme", "notes." and "dir.x/readme"
// all give 0; "Page.HTML" matches a "html" entry; a mapped index outside the list also gives 0.
int TOrvaneStyleList::StyleIndexOfFile(std::string_view FileName) const {
    const std::size_t slash = FileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return 0;
    const std::string_view ext = name.substr(dot + 1);
    for (std::size_t i = 0; i < FExts.size(); ++i) {
        if (!SameText(FExts[i], ext)) continue;
        const int style = FExtStyles[i];
        return style >= 0 && style < StyleCount() ? style : 0;
    }
    return 0;
}

TFountain* TOrvaneStyleList::FountainOfMode(int Mode) const {
    // Masking with 0x7F drops any bits above the mode number, as TStyleEdit::Mode() does; a mode
    // without a shared fountain returns null.
    switch (Mode & 0x7F) {
        case smHTML: return FHtmlMode.get();
        case smPerl: return FPerlMode.get();
        case smJava: return FJavaMode.get();
        case smCpp: return FCppMode.get();
        case smDelphi: return FDelphiMode.get();
        default: return nullptr;
    }
}

}  // namespace orvane
