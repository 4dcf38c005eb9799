// The style dialogs without windows: the working copy and what OK stores, typed values that
// cannot be stored, the colour items, the brackets and the style list's commands.
#include "styles/styleedit.h"

#include "files/filewrite.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::sj;

// The ruler colour the base template is expected to carry. The ruler test compares its values
// against this constant directly.
constexpr TColor kGrayText = clSystemColor | 0x11;

// Each test gets a fresh temporary directory and the path of the style settings file inside it.
// TearDown removes the whole directory, so no test reads a file another one wrote.
class StyleEditFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a literal. A null return means no directory was made, and the assertion ends
        // the test there.
        char pattern[] = "/tmp/orvane-styleedit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
        // Nothing is written at this path yet, so a list opened on it starts with no saved styles.
        Path = (Dir / kStyleSettingsFile).string();
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Dir;
    std::string Path;
};

// "Index.HTML" shows that the key is the lowercased extension. A file with no extension, or no
// name at all, disables the style box on style 0. An unknown extension such as "xyz" enables the
// box but still starts on style 0.
TEST(StyleEdit, OpensOnTheStyleOfTheFilesExtension) {
    TOrvaneStyleList list;
    list.AddStarterStyles();
    // The HTML style must be above 0, so the table can tell a style found by extension from the
    // default style.
    const int html = list.StyleIndexOfFile("a.html");
    ASSERT_GT(html, 0);
    struct Case {
        const char* FileName;
        const char* Ext;
        const char* Label;
        bool Enabled;
        int Style;
    };
    const Case cases[] = {
        {"/home/u/Index.HTML", "html", ".html の設定(&S):", true, html},
        {"/home/u/Makefile", "", "共通設定:", false, 0},
        {"", "", "共通設定:", false, 0},
        {"/home/u/notes.xyz", "xyz", ".xyz の設定(&S):", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        TStyleEdit edit(list, c.FileName);
        EXPECT_EQ(edit.ExtKey(), c.Ext);
        EXPECT_EQ(edit.StyleLabel(), c.Label);
        EXPECT_EQ(edit.StyleBoxEnabled(), c.Enabled);
        EXPECT_EQ(edit.StyleIndex(), c.Style);
        // The working copy starts with the mode of the style it was opened on.
        EXPECT_EQ(edit.Mode(), list.Styles(c.Style).Fountain());
    }
    // Without an extension only the default style can be shown, and OK maps no empty extension.
    TStyleEdit untitled(list, "");
    // With no extension the edit is expected to stay on style 0, even when asked for another
    // style.
    untitled.LoadStyle(html);
    EXPECT_EQ(untitled.StyleIndex(), 0);
    const int exts = list.ExtCount();
    // Apply returns an optional problem, and an empty one means everything was stored. The
    // unchanged ExtCount shows that no mapping was made for an empty extension.
    ASSERT_FALSE(untitled.Apply());
    EXPECT_EQ(list.ExtCount(), exts);
}

// The edit works on a copy: setters fire OnChange but leave the list alone until Apply.
TEST(StyleEdit, NothingReachesTheStyleBeforeOk) {
    TOrvaneStyleList list;
    list.AddStarterStyles();
    const int perl = list.StyleIndexOfFile("x.pl");
    {
        TStyleEdit edit(list, "x.pl");
        int changes = 0;
        edit.OnChange = [&] { ++changes; };
        edit.SetMode(smJava);
        edit.SetWordWrap(true);
        EXPECT_EQ(edit.SetFieldText(TStyleField::WrapByte, "60"), "");
        edit.SetSwitch(0, false);
        // Each of the four setters above fires OnChange once, the accepted field text included.
        EXPECT_EQ(changes, 4);
        // Cancel: the copy is dropped, the mode choice with it.
    }
    EXPECT_EQ(list.Styles(perl).Fountain(), smPerl);
    EXPECT_FALSE(list.Styles(perl).Prop().WordWrap());
    // The Perl style still holds its old mode, no wrapping and a width of 80, because the edit
    // went out of scope without Apply.
    EXPECT_EQ(list.Styles(perl).Prop().WrapOption().WrapByte(), 80);

    // Picking another style drops the edits made for the first one.
    TStyleEdit edit(list, "x.pl");
    edit.SetWordWrap(true);
    // LoadStyle reloads the copy from the list, so going to style 0 and back to Perl discards the
    // word-wrap change.
    edit.LoadStyle(0);
    edit.LoadStyle(perl);
    EXPECT_FALSE(edit.Prop().WordWrap());

    // OK stores the copy into the style shown and maps the extension to it.
    edit.SetMode(smCpp);
    edit.SetWordWrap(true);
    // Loading style 0 here also drops the smCpp mode choice and the wrap made for Perl. Only the
    // wrap set on the next line reaches Apply.
    edit.LoadStyle(0);
    edit.SetWordWrap(true);
    ASSERT_FALSE(edit.Apply());
    EXPECT_TRUE(list.Styles(0).Prop().WordWrap());
    // The "pl" extension now maps to style 0, because Apply maps the extension to whichever style
    // the edit shows.
    EXPECT_EQ(list.StyleIndexOfFile("y.pl"), 0);
    EXPECT_EQ(list.Styles(perl).Fountain(), smPerl);
}

// From the cases: the wrap width must be a plain decimal from 20 to 250 (surrounding blanks
// allowed, "0x40" refused). The left margin takes 0 but neither -1 nor 101. A font size of 3 is
// refused and 14 taken. FollowStr refuses a line break. An emoji is refused in FollowStr and in
// reserved words.
TEST(StyleEdit, TypedValuesThatCannotBeStoredAreRefusedUntilMended) {
    struct Case {
        TStyleField Field;
        const char* Text;
        bool Taken;
    };
    const Case cases[] = {
        {TStyleField::WrapByte, "0", false},
        {TStyleField::WrapByte, "100000", false},
        {TStyleField::WrapByte, "abc", false},
        {TStyleField::WrapByte, "", false},
        {TStyleField::WrapByte, "0x40", false},
        {TStyleField::WrapByte, "19", false},
        {TStyleField::WrapByte, "20", true},
        {TStyleField::WrapByte, " 250 ", true},
        {TStyleField::MarginLeft, "101", false},
        {TStyleField::MarginLeft, "-1", false},
        {TStyleField::MarginLeft, "0", true},
        {TStyleField::FontSize, "十二", false},
        {TStyleField::FontSize, "3", false},
        {TStyleField::FontSize, "14", true},
        {TStyleField::FollowStr, "。、\xF0\x9F\x98\x80", false},  // an emoji has no Shift_JIS code
        {TStyleField::FollowStr, "。\n、", false},
        {TStyleField::Commenter, "#", true},
        {TStyleField::ReserveWords, "if\n\xF0\x9F\x98\x80\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A fresh list for each case, so an Apply made in one case cannot change the starting
        // values of the next.
        TOrvaneStyleList list;
        TStyleEdit edit(list, "a.txt");
        // The text the field shows on opening; it is typed back later to mend a refused value.
        const std::string before = edit.FieldText(c.Field);
        const std::string message = edit.SetFieldText(c.Field, c.Text);
        EXPECT_EQ(message.empty(), c.Taken) << message;
        EXPECT_EQ(edit.FieldText(c.Field), c.Text);  // the field keeps what was typed
        // Apply reports the same field and the same message that SetFieldText returned when the
        // value was refused.
        const auto problem = edit.Apply();
        ASSERT_EQ(problem.has_value(), !c.Taken);
        if (problem) {
            EXPECT_EQ(problem->Field, c.Field);
            EXPECT_EQ(problem->Message, message);
            // Nothing was stored: not the field, not the extension mapping.
            EXPECT_EQ(list.ExtCount(), 0);
            TStyleEdit fresh(list, "a.txt");
            EXPECT_EQ(fresh.FieldText(c.Field), before);
            // Mending the field lets OK store.
            EXPECT_EQ(edit.SetFieldText(c.Field, before), "");
            EXPECT_FALSE(edit.Apply());
        }
    }
    TOrvaneStyleList list;
    TStyleEdit edit(list, "a.txt");
    // The refused width leaves the property at 80 while Problem() keeps the message for it.
    edit.SetFieldText(TStyleField::WrapByte, "0");
    EXPECT_EQ(edit.Prop().WrapOption().WrapByte(), 80);  // the preview keeps the last good width
    EXPECT_EQ(edit.Problem()->Message, "折り返し文字数は 20 から 250 までの数で指定してください。");
}

// Reserved words are split at CR LF, a lone CR, LF and U+2028. Blanks around words are trimmed and
// empty lines dropped, so the text gives exactly begin, end, もし and while.
TEST(StyleEdit, ReservedWordsOneALineWhateverTheLineBreaks) {
    TOrvaneStyleList list;
    TStyleEdit edit(list, "a.txt");
    // Pasted text may carry CR LF, a lone CR or the Unicode line separator.
    EXPECT_EQ(edit.SetFieldText(TStyleField::ReserveWords, "begin\r\n  end  \rもし\xE2\x80\xA8" "while\n\n"), "");
    const TStringList& words = edit.Prop().ReserveWordList();
    ASSERT_EQ(words.Count(), 4);
    // No stored word keeps a CR, an LF or a space.
    for (int i = 0; i < words.Count(); ++i) EXPECT_EQ(words.Get(i).find_first_of("\r\n "), std::string::npos);
    EXPECT_GE(words.IndexOf("end"), 0);
    EXPECT_GE(words.IndexOf(sj("もし")), 0);
    ASSERT_FALSE(edit.Apply());
    // Apply carries all four words into style 0.
    EXPECT_EQ(list.Styles(0).Prop().ReserveWordList().Count(), 4);
}

TEST(StyleEdit, ARulerBoxShowingNoEntryLeavesItsColour) {
    TOrvaneStyleList list;  // the base template's ruler draws its scale in clGrayText
    TStyleEdit edit(list, "a.txt");
    const TEditorRuler& ruler = edit.Prop().Ruler();
    ASSERT_EQ(ruler.Color(), kGrayText);
    // ColorBoxIndex returns -1 because the ruler colour matches neither the default nor any named
    // colour.
    EXPECT_EQ(ColorBoxIndex(ruler.Color(), TStyleEdit::kBarColorDefault), -1);  // the box shows nothing
    const TColor mark = ruler.MarkColor();
    // Index -1 gives clNone, and the ruler keeps its colour for that. Index 16 gives the last
    // named colour, which the test expects to be clWhite.
    edit.SetRulerColors(ColorBoxValue(-1, TStyleEdit::kBarColorDefault), ColorBoxValue(16, TStyleEdit::kBarBkColorDefault));
    EXPECT_EQ(ruler.Color(), kGrayText);
    EXPECT_EQ(ruler.BkColor(), clWhite);
    // Only the scale and background colours are touched; the mark colour is left as it was.
    EXPECT_EQ(ruler.MarkColor(), mark);  // the caret-column block stays visible on the scale
    // Index 0 gives the default passed in. clNone for the background leaves the left bar's
    // background at clBtnFace.
    edit.SetLeftbarColors(ColorBoxValue(0, TStyleEdit::kBarColorDefault), clNone);
    EXPECT_EQ(edit.Prop().Leftbar().Color(), TStyleEdit::kBarColorDefault);
    EXPECT_EQ(edit.Prop().Leftbar().BkColor(), clBtnFace);
}

// The box lists the default as entry 0, then the 16 named colours at 1 to 16. A value equal to the
// default maps to entry 0 even when a named colour matches it too.
TEST(ColorBoxes, EntriesAndValues) {
    ASSERT_EQ(NamedColors().size(), 16u);
    EXPECT_EQ(ColorBoxIndex(clWindow, clWindow), 0);
    EXPECT_EQ(ColorBoxIndex(0x000000, clWindow), 1);
    EXPECT_EQ(ColorBoxIndex(0xFFFFFF, clWindow), 16);
    EXPECT_EQ(ColorBoxIndex(0xFFFFFF, 0xFFFFFF), 0);  // "標準" comes first when it carries the value
    EXPECT_EQ(ColorBoxIndex(0x123456, clWindow), -1);
    // clNone never maps to an entry, not even when it is the default.
    EXPECT_EQ(ColorBoxIndex(clNone, clNone), -1);
    EXPECT_EQ(ColorBoxValue(3, clWindow), 0x008000);
    EXPECT_EQ(ColorBoxValue(0, clWindow), clWindow);
    EXPECT_EQ(ColorBoxValue(-1, clWindow), clNone);
    // Any index outside 0..16 gives clNone.
    EXPECT_EQ(ColorBoxValue(17, clWindow), clNone);
}

// Nine colour items, with item 0 selected at first.
TEST(ColorItems, SwitchingAColourOffAndOnGivesTheFallback) {
    TOrvaneStyleList list;
    TStyleEdit edit(list, "a.txt");
    TColorItemEditor& items = edit.ColorItems();
    ASSERT_EQ(items.Items().size(), 9u);
    EXPECT_EQ(items.Current(), 0);
    items.Select(3);  // 数値
    ASSERT_EQ(ColorItemName(items.Items()[3].Text), "数値");
    items.ChooseColor(clRed);
    EXPECT_TRUE(items.ColorChecked());
    // Unchecking sets the item's colour to clNone, and the shown colour falls back to the font
    // colour.
    items.SetColorChecked(false);
    EXPECT_EQ(items.CurrentColor()->Color(), clNone);
    EXPECT_EQ(items.ShownColor(), edit.Prop().Font().Color());
    // Checking it again takes the fallback, so the earlier red is lost.
    items.SetColorChecked(true);
    EXPECT_EQ(items.CurrentColor()->Color(), edit.Prop().Font().Color());  // not the red of before
    items.SetBkColorChecked(false);
    items.SetBkColorChecked(true);
    EXPECT_EQ(items.CurrentColor()->BkColor(), edit.Prop().Color());
    // The 0x30 bits are not kept; only fsBold and fsStrikeOut come back.
    items.SetStyle(fsBold | fsStrikeOut | 0x30);
    EXPECT_EQ(items.Style(), fsBold | fsStrikeOut);

    // The style dialog names the item, the mode dialog gives its whole text.
    EXPECT_EQ(items.UnifyColorPrompt(), "すべての色を「数値」の色に統一します。よろしいですか？");
    items.ChooseColor(clBlue);
    // Every item's colour becomes the selected item's blue.
    items.UnifyColor();
    for (const TColorItem& item : items.Items()) EXPECT_EQ(item.Color->Color(), clBlue);
    TColorItemEditor modes(clWindowText, clWindow, true);
    modes.SetItems(ModeColorItems(list, smHTML));
    modes.Select(1);
    EXPECT_EQ(modes.UnifyColorPrompt(), "すべての色を「特殊文字,&amp;」の色に統一します。よろしいですか？");
    EXPECT_EQ(modes.UnifyBkColorPrompt(), "すべての背景色を「特殊文字,&amp;」の背景色に統一します。よろしいですか？");

    // Nothing selected: nothing happens.
    items.Select(-1);
    items.ChooseColor(clGreen);
    items.UnifyBkColor();
    EXPECT_EQ(items.UnifyColorPrompt(), "");
    // Until OK the style keeps its colours.
    EXPECT_EQ(list.Styles(0).Prop().View().Colors().Int().Color(), clWindowText);
}

TEST(ColorItems, ModeListsStandForTheSharedModesColours) {
    TOrvaneStyleList list;
    // Item counts per mode: HTML 9, Perl 18, Java, C++ and Delphi 8 each.
    const std::pair<int, std::size_t> counts[] = {{smHTML, 9}, {smPerl, 18}, {smJava, 8}, {smCpp, 8}, {smDelphi, 8}};
    for (const auto& [mode, count] : counts) {
        const std::vector<TColorItem> items = ModeColorItems(list, mode);
        EXPECT_EQ(items.size(), count) << ModeTabCaption(mode);
    }
    const std::vector<TColorItem> html = ModeColorItems(list, smHTML);
    EXPECT_EQ(html[4].Text, "タグ全体,<element attribute=\"value\">");
    // Items hold the address of the list's shared mode colours, so a change made through an item
    // lands in the list's mode object itself.
    EXPECT_EQ(html[4].Color, &list.HtmlMode().TagColor());
    EXPECT_EQ(html[8].Color, &list.HtmlMode().Brackets().Items(0)->ItemColor());
    // The sample is everything after the first comma, later commas included. Text with no comma
    // gives an empty sample.
    EXPECT_EQ(ColorItemSample("アセンブラ,xor eax,eax"), "xor eax,eax");
    EXPECT_EQ(ColorItemSample("予約語"), "");
}

// Bracket text keeps its blanks. A pair whose left text is only blanks is skipped without a
// message.
TEST(StyleEdit, BracketsKeepTheirBlanksAndStopAtFourteen) {
    TOrvaneStyleList list;
    TStyleEdit edit(list, "a.txt");
    EXPECT_EQ(edit.AddBracket(" <b ", " </b>", clRed, clNone, fsBold), "");
    EXPECT_EQ(edit.AddBracket("   ", "x", clRed, clNone, 0), "");  // only blanks: nothing
    EXPECT_EQ(edit.AddBracket("「", "」", clBlue, clNone, 0), "");
    // Each row is the left text, " ... ", then the right text.
    ASSERT_EQ(edit.BracketRows(), (std::vector<std::string>{" <b  ...  </b>", "「 ... 」"}));
    EXPECT_EQ(edit.Prop().View().Brackets().Items(1)->LeftBracket(), sj("「"));
    EXPECT_EQ(edit.BracketLeft(0), " <b ");
    // Two pairs are already in, so the loop adds twelve more and reaches kMaxBrackets of 14. The
    // fifteenth pair is refused.
    for (int i = 2; i < TFountainBracketCollection::kMaxBrackets; ++i) EXPECT_EQ(edit.AddBracket("(", ")", 0, 0, 0), "");
    EXPECT_EQ(edit.AddBracket("[", "]", 0, 0, 0), "括弧は 14 組までです。");
    EXPECT_EQ(edit.BracketRows().size(), 14u);
    edit.SetBracketLook(1, clGreen, clWhite, fsItalic);
    edit.UnifyBracketBkColor(clSilver);
    // Deleting pair 0 moves the pair styled on the previous line down to index 0. Index 99 is out
    // of range and changes nothing.
    edit.DeleteBracket(0);
    edit.DeleteBracket(99);
    const TFountainColor& c = edit.Prop().View().Brackets().Items(0)->ItemColor();
    EXPECT_EQ(c.Color(), clGreen);
    EXPECT_EQ(c.BkColor(), clSilver);
    EXPECT_EQ(c.Style(), fsItalic);
    // None of this reaches style 0 without Apply.
    EXPECT_EQ(list.Styles(0).Prop().View().Brackets().Count(), 0);
}

TEST(StyleEdit, EachSwitchWritesItsOwnSetting) {
    ASSERT_EQ(SwitchItems().size(), 19u);
    TOrvaneStyleList list;
    // Each switch is tested on a fresh edit over the unapplied list, so every round starts from
    // the same values.
    for (int i = 0; i < int(SwitchItems().size()); ++i) {
        SCOPED_TRACE(std::string(SwitchItems()[std::size_t(i)].Caption));
        TStyleEdit edit(list, "a.txt");
        std::vector<bool> before;
        for (int j = 0; j < int(SwitchItems().size()); ++j) before.push_back(edit.Switch(j));
        // Flipping one switch must leave the other eighteen as they were.
        edit.SetSwitch(i, !before[std::size_t(i)]);
        for (int j = 0; j < int(SwitchItems().size()); ++j)
            EXPECT_EQ(edit.Switch(j), j == i ? !before[std::size_t(j)] : before[std::size_t(j)]) << j;
    }
}

// Every page's settings survive OK, the save and a new start.
TEST_F(StyleEditFile, EveryPageRoundTripsThroughTheStyleFile) {
    struct Page {
        const char* Name;
        std::function<void(TStyleEdit&)> Change;
        std::function<bool(TOrvaneStyle&)> Check;
    };
    const Page pages[] = {
        {"全般",
         [](TStyleEdit& E) {
             E.SetFontName("IPAGothic");
             E.SetFieldText(TStyleField::FontSize, "14");
             // Tab choice 1 is expected to store four spaces.
             E.SetTabIndex(1);
             E.SetFieldText(TStyleField::MarginLine, "3");
         },
         [](const TOrvaneStyle& S) {
             return S.Prop().Font().Name() == "IPAGothic" && S.Prop().Font().Size() == 14 &&
                    S.Prop().Caret().TabSpaceCount() == 4 && S.Prop().Margin().Line() == 3;
         }},
        {"カラー",
         [](TStyleEdit& E) {
             E.Prop().Font().SetColor(clNavy);
             // Working() reaches the whole style, its marks included; Prop() covers the editor
             // properties.
             E.Working().Marks().TabMark().SetColor(clRed);
         },
         [](const TOrvaneStyle& S) { return S.Prop().Font().Color() == clNavy && S.Marks().TabMark().Color() == clRed; }},
        {"スイッチ", [](TStyleEdit& E) { E.SetSwitch(12, false); },
         [](const TOrvaneStyle& S) { return S.Prop().Caret().Style() == csDefault; }},
        {"ルーラーと行番号",
         [](TStyleEdit& E) {
             E.SetRulerVisible(true);
             E.SetRulerGaugeRange(8);
             E.SetLeftbarVisible(true);
             E.SetShowNumberMode(nmLine);
         },
         [](const TOrvaneStyle& S) {
             return S.Prop().Ruler().Visible() && S.Prop().Ruler().GaugeRange() == 8 && S.Prop().Leftbar().Visible() &&
                    S.Prop().Leftbar().ShowNumberMode() == nmLine;
         }},
        {"折り返し",
         [](TStyleEdit& E) {
             E.SetWordWrap(true);
             E.SetFieldText(TStyleField::WrapByte, "40");
             E.SetLeading(false);
             E.SetFollowPunctuation(false);
             E.SetFieldText(TStyleField::FollowStr, "。");
         },
         [](const TOrvaneStyle& S) {
             const TEditorWrapOption& w = S.Prop().WrapOption();
             return S.Prop().WordWrap() && w.WrapByte() == 40 && !w.Leading() && !w.FollowPunctuation() &&
                    w.FollowStr() == sj("。");
         }},
        {"文字の色",
         [](TStyleEdit& E) {
             // Colour item 1 is the comment colour.
             E.ColorItems().Select(1);
             E.ColorItems().ChooseColor(clGreen);
         },
         [](TOrvaneStyle& S) { return S.Prop().View().Colors().Comment().Color() == clGreen; }},
        {"予約語",
         [](TStyleEdit& E) {
             E.SetFieldText(TStyleField::ReserveWords, "alpha\nベータ\n");
             E.SetFieldText(TStyleField::Commenter, "#");
             // The first argument sets the URL flag and the second the mail flag.
             E.SetUrlMail(false, true);
         },
         [](const TOrvaneStyle& S) {
             return S.Prop().ReserveWordList().Count() == 2 && S.Prop().View().Commenter() == "#" &&
                    S.Prop().View().Mail() && !S.Prop().View().Url();
         }},
        {"括弧", [](TStyleEdit& E) { E.AddBracket(" <b ", "</b>", clRed, clNone, fsBold); },
         [](const TOrvaneStyle& S) {
             const TEditorBracketCollection& b = S.Prop().View().Brackets();
             return b.Count() == 1 && b.Items(0)->LeftBracket() == " <b " && b.Items(0)->ItemColor().Color() == clRed;
         }},
        {"モード", [](TStyleEdit& E) { E.SetMode(smPerl); }, [](const TOrvaneStyle& S) { return S.Fountain() == smPerl; }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.Name);
        // Removing the file makes each page start from a first start rather than from the previous
        // page's save.
        fs::remove(Path);
        {
            TOrvaneStyleList list(Path);
            list.PrepareFirstStart();
            TStyleEdit edit(list, "/tmp/page.txt");
            page.Change(edit);
            ASSERT_FALSE(edit.Apply());
            list.Save(sscStyles);
        }
        TOrvaneStyleList again(Path);
        // "b.TXT" maps to style 0, so the saved mapping for "txt" matches regardless of case.
        const int style = again.StyleIndexOfFile("b.TXT");
        EXPECT_EQ(style, 0);
        EXPECT_TRUE(page.Check(again.Styles(style)));
        // A page cancelled: the file holds nothing of it.
        {
            TStyleEdit edit(again, "/tmp/page.txt");
            edit.LoadStyle(0);
            // The edit goes out of scope without Apply, so the margin of 77 must not reach the
            // file.
            edit.SetFieldText(TStyleField::MarginTop, "77");
        }
        again.Save(sscStyles);
        EXPECT_NE(TOrvaneStyleList(Path).Styles(0).Prop().Margin().Top(), 77);
    }
}

// The first start turns on both Japanese line-breaking options for every style. A value saved in
// the file is not reset by a later load.
TEST_F(StyleEditFile, JapaneseLineBreakingOnAtFirstStartButTheFileWins) {
    {
        TOrvaneStyleList list(Path);
        list.PrepareFirstStart();
        ASSERT_GT(list.StyleCount(), 1);
        for (int i = 0; i < list.StyleCount(); ++i) {
            // More than one style is required, so the loop checks templates beyond the default
            // style.
            EXPECT_TRUE(list.Styles(i).Prop().WrapOption().Leading()) << list.StyleNames(i);
            EXPECT_TRUE(list.Styles(i).Prop().WrapOption().FollowPunctuation()) << list.StyleNames(i);
        }
        list.Styles(0).Prop().WrapOption().SetLeading(false);
        list.Save(sscStyles);
    }
    TOrvaneStyleList again(Path);
    EXPECT_FALSE(again.Styles(0).Prop().WrapOption().Leading());
    EXPECT_TRUE(again.Styles(0).Prop().WrapOption().FollowPunctuation());
}

// Names are compared without regard to case, style 0's name "標準" counts as taken, and blank names
// and line breaks are refused. Each duplicate message gives the name, then CR, then the text.
TEST(StyleListEdit, NamesInUseAndEmptyNamesAreRefused) {
    TOrvaneStyleList list;
    TStyleListEdit edit(list);
    int row = -1;
    ASSERT_EQ(edit.NewFromTemplate(TStyleTemplate::Perl, "Perl言語ソース", row), "");
    // row receives the index of the new style.
    ASSERT_EQ(row, 1);
    const struct {
        const char* Name;
        const char* Message;
    } refused[] = {
        {"perl言語ソース", "perl言語ソース\rこのスタイル名は既に使われています。他の名前を指定して下さい。"},
        {"標準", "標準\rこのスタイル名は既に使われています。他の名前を指定して下さい。"},
        {"", "スタイル名を入力してください。"},
        {"  ", "スタイル名を入力してください。"},
        {"a\nb", "スタイル名に改行は使えません。"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.Name);
        // Style 1 is refused a different-case spelling of its own name.
        EXPECT_EQ(edit.RenameStyle(1, r.Name), r.Message);  // the name in use may be the style's own
        EXPECT_EQ(edit.NewStyle(r.Name, row), r.Message);
        EXPECT_EQ(list.StyleCount(), 2);
        EXPECT_EQ(list.StyleNames(1), "Perl言語ソース");
    }
    // Style 0 can only be copied. RenameStyle on it returns no message, but the name stays "標準".
    EXPECT_FALSE(edit.CanRename(0));
    EXPECT_FALSE(edit.CanDelete(0));
    EXPECT_TRUE(edit.CanCopy(0));
    EXPECT_EQ(edit.RenameStyle(0, "既定"), "");
    EXPECT_EQ(list.StyleNames(0), "標準");
}

TEST(StyleListEdit, NewCopyTemplateAndDelete) {
    TOrvaneStyleList list;
    TStyleListEdit edit(list);
    list.Styles(0).Prop().SetWordWrap(true);
    list.Styles(0).SetFountain(smJava);
    int row = -1;
    // A new style copies style 0 in full, its mode included.
    ASSERT_EQ(edit.NewStyle("新しい", row), "");
    EXPECT_TRUE(list.Styles(row).Prop().WordWrap());  // everything of the default style, the mode too
    EXPECT_EQ(list.Styles(row).Fountain(), smJava);
    // A template style takes the template's settings rather than style 0's, so its wrap stays off.
    ASSERT_EQ(edit.NewFromTemplate(TStyleTemplate::HTML, "HTMLファイル", row), "");
    EXPECT_EQ(TStyleListEdit::TemplateTitle(TStyleTemplate::HTML), "HTMLファイルのコピー");
    EXPECT_EQ(list.Styles(row).Fountain(), smHTML);
    EXPECT_FALSE(list.Styles(row).Prop().WordWrap());
    list.Styles(row).Prop().Font().SetSize(20);
    // The copy goes in at row 3 and keeps the font size of 20. Rows are now 標準, 新しい, HTMLファイル and
    // HTML2.
    ASSERT_EQ(edit.CopyStyle(row, "HTML2", row), "");
    EXPECT_EQ(list.Styles(row).Prop().Font().Size(), 20);
    list.SetExtStyle("html", 2);
    list.SetExtStyle("htm", 2);
    list.SetExtStyle("xhtml", 3);
    // Extensions are listed in the order they were mapped, separated by ", ".
    EXPECT_EQ(edit.Extensions(2), "html, htm");
    EXPECT_EQ(edit.DeletePrompt(2), "HTMLファイル を削除します。よろしいですか？");
    // The deleted style's extensions fall back to style 0. xhtml follows HTML2 as it moves from 3
    // down to 2.
    edit.DeleteStyle(2);
    EXPECT_EQ(list.StyleIndexOfFile("a.html"), 0);
    EXPECT_EQ(list.StyleIndexOfFile("a.xhtml"), 2);
    EXPECT_EQ(edit.Extensions(0), "html, htm");
    EXPECT_TRUE(edit.Changed());
}

// A structural change is saved at once with every key of every style, so a later save of one
// key (the word-wrap toggle) cannot leave one style's settings under another's number.
TEST_F(StyleEditFile, StructuralChangesAreSavedAtOnceWithEveryStyle) {
    {
        TOrvaneStyleList list(Path);
        const char* names[] = {"s1", "s2", "s3", "s4"};
        const char* exts[] = {"e1", "e2", "e3", "e4"};
        // Styles s1 to s4 land at 1 to 4 with wrap widths of 30, 40, 50 and 60, each mapped from
        // its own extension.
        for (int i = 1; i <= 4; ++i) {
            const int s = list.AddStyle(names[i - 1]);
            list.Styles(s).Prop().WrapOption().SetWrapByte(20 + 10 * i);
            list.SetExtStyle(exts[i - 1], s);
        }
        list.Save(sscStyles);
    }
    {
        TOrvaneStyleList list(Path);
        TStyleListEdit edit(list);
        // Deleting s2 saves every style at once. e2 falls back to style 0, and s3 and s4 move down
        // to 2 and 3.
        edit.DeleteStyle(2);
        TStyleEdit style(list, "a.e4");  // now style 3
        style.SetWordWrap(true);
        ASSERT_FALSE(style.Apply());
        // Only the word-wrap key is saved here. It must land on s4 at its new number 3.
        list.Save(sscWordWrap);
    }
    TOrvaneStyleList again(Path);
    ASSERT_EQ(again.StyleCount(), 4);
    // e2 now shows style 0's width of 80, and the other styles keep theirs after being renumbered.
    const std::pair<const char*, int> expected[] = {{"a.e1", 30}, {"a.e3", 50}, {"a.e4", 60}, {"a.e2", 80}};
    for (const auto& [file, wrap] : expected) {
        SCOPED_TRACE(file);
        EXPECT_EQ(again.Styles(again.StyleIndexOfFile(file)).Prop().WrapOption().WrapByte(), wrap);
    }
    EXPECT_TRUE(again.Styles(again.StyleIndexOfFile("a.e4")).Prop().WordWrap());
    EXPECT_EQ(again.StyleNames(3), "s4");
}

}  // namespace
}  // namespace orvane
