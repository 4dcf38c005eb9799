// The style list: templates, the extension table, deleting styles, the shared modes' defaults.
#include "styles/stylelist.h"

#include "base/exceptions.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each case starts from a new style that has already had the C++ template applied. Every template
// must then set its own mode, marks and switches and also clear what the C++ template set. The
// caret style, the scroll bars and the visible tab mark come out the same for every template.
TEST(StyleTemplates, EachTemplateSetsItsModeMarksAndSwitches) {
    struct Case {
        TStyleTemplate Template;
        int Mode;
        bool DByteSpace, AutoIndent, Ruler, Mail;
    };
    const Case cases[] = {
        {TStyleTemplate::Standard, smNone, false, false, false, false},
        {TStyleTemplate::Text, smNone, false, false, true, true},
        {TStyleTemplate::Dictionary, smNone, false, false, false, false},
        {TStyleTemplate::HTML, smHTML, false, true, false, false},
        {TStyleTemplate::Delphi, smDelphi, true, true, false, false},
        {TStyleTemplate::Cpp, smCpp, true, true, false, false},
        {TStyleTemplate::Perl, smPerl, true, true, false, false},
        {TStyleTemplate::Java, smJava, true, true, false, false},
    };
    TOrvaneStyleList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StyleTemplateInfo(c.Template).DefaultName));
        TOrvaneStyle& style = list.Styles(list.AddStyle(StyleTemplateInfo(c.Template).DefaultName));
        style.Prop().Font().SetName("IPAGothic");
        style.ApplyTemplate(TStyleTemplate::Cpp);  // a template replaces what another one set
        style.ApplyTemplate(c.Template);
        EXPECT_EQ(style.Fountain(), c.Mode);
        // A style does not own its fountain. It points at the list's single shared object for its
        // mode.
        EXPECT_EQ(style.FountainObject(), list.FountainOfMode(c.Mode));
        EXPECT_EQ(style.Marks().DByteSpace().Visible(), c.DByteSpace);
        EXPECT_TRUE(style.Marks().TabMark().Visible());
        EXPECT_EQ(style.Prop().Caret().AutoIndent(), c.AutoIndent);
        EXPECT_EQ(style.Prop().Caret().PrevSpaceIndent(), c.AutoIndent);
        EXPECT_EQ(style.Prop().Ruler().Visible(), c.Ruler);
        EXPECT_EQ(style.Prop().View().Mail(), c.Mail);
        EXPECT_EQ(style.Prop().Caret().Style(), csBrief);
        EXPECT_EQ(style.Prop().ScrollBars(), ssVertical);
        EXPECT_EQ(style.Prop().Font().Name(), "IPAGothic");  // templates leave the font's face alone
    }
    // This style, created in the loop, must also carry a two-word reserved list, a "//" commenter
    // and blue reserved words, which the loop does not check.
    TOrvaneStyle& dict = list.Styles(list.IndexOfStyleName("辞書ファイル"));
    EXPECT_EQ(dict.Prop().ReserveWordList().Count(), 2);
    EXPECT_EQ(dict.Prop().View().Commenter(), "//");
    EXPECT_EQ(dict.Prop().View().Colors().Reserve().Color(), clBlue);
}

// Index 0 is the default style, so "a", "b" and "c" become 1, 2 and 3. Deleting "b" (index 2)
// drops the count from 4 to 3. Extensions that pointed at it fall back to 0, and those above it
// move down by one.
TEST(StyleList, DeletingAStyleRenumbersTheExtensions) {
    TOrvaneStyleList list;
    for (const char* name : {"a", "b", "c"}) list.AddStyle(name);
    list.SetExtStyle("txt", 0);
    list.SetExtStyle("html", 1);
    list.SetExtStyle("pl", 2);
    list.SetExtStyle("cpp", 3);
    // Index 9 is past the last style, so "cpp" keeps index 3.
    list.SetExtStyle("cpp", 9);  // out of range: ignored
    list.DeleteStyle(2);
    ASSERT_EQ(list.StyleCount(), 3);
    EXPECT_EQ(list.StyleNames(2), "c");
    // Traced in order txt, html, pl, cpp: 0 stays 0, 1 stays 1, the deleted 2 becomes 0, and 3
    // becomes 2.
    const int expected[] = {0, 1, 0, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.ExtStyleIndexes(i), expected[i]) << list.Exts(i);
    // The default style cannot be deleted. Index 3 no longer exists once the count is 3.
    EXPECT_THROW(list.DeleteStyle(0), EListError);
    EXPECT_THROW(list.DeleteStyle(3), EListError);
    EXPECT_EQ(list.DefaultStyle().Prop().Caret().TabSpaceCount(), 8);
    EXPECT_EQ(list.StyleNames(0), "標準");
    // Name lookup ignores case, so "C" finds "c". An unknown name gives -1.
    EXPECT_EQ(list.IndexOfStyleName("C"), 2);
    EXPECT_EQ(list.IndexOfStyleName("d"), -1);
}

// Only the text after the last dot of the final path part counts, matched without regard to case.
// So "notes.txt.bak" and "/home/u.txt/readme" fall to style 0, while ".txt" alone counts as the
// extension "txt".
TEST(StyleList, StyleOfAFileByItsExtension) {
    TOrvaneStyleList list;
    list.AddStyle("html");
    list.AddStyle("text");
    list.SetExtStyle("html", 1);
    list.SetExtStyle("HTM", 1);
    list.SetExtStyle("txt", 2);
    const std::pair<const char*, int> cases[] = {
        {"/home/u/a.html", 1}, {"a.HTML", 1}, {"page.htm", 1}, {"notes.txt", 2}, {"notes.txt.bak", 0},
        {"/home/u.txt/readme", 0}, {"Makefile", 0}, {"a.", 0}, {"", 0}, {"無題", 0}, {"/x/.txt", 2},
    };
    for (const auto& [name, style] : cases) EXPECT_EQ(list.StyleIndexOfFile(name), style) << name;
}

// The starter styles map each listed extension to a style whose mode matches. Unmapped names like
// "Makefile" land on style 0, whose mode is 0.
TEST(StyleList, StarterStylesGiveScriptsAndPagesTheirModes) {
    TOrvaneStyleList list;
    list.AddStarterStyles();
    const std::pair<const char*, int> cases[] = {
        {"index.html", smHTML}, {"a.HTM", smHTML}, {"form.cgi", smPerl}, {"Lib.pm", smPerl},
        {"main.cpp", smCpp},    {"x.h", smCpp},    {"App.java", smJava}, {"unit1.pas", smDelphi},
        {"notes.txt", 0},       {"Makefile", 0},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(list.Styles(list.StyleIndexOfFile(name)).Fountain(), mode) << name;
}

TEST(StyleList, ResetGivesTheModesTheirDefaultColoursAndPerlItsWords) {
    TOrvaneStyleList list;
    THTMLFountain& html = list.HtmlMode();
    EXPECT_EQ(html.TagElement().Color(), clBlue);
    EXPECT_EQ(html.TagElement().Style(), fsBold);
    EXPECT_EQ(html.Url().Style(), fsUnderline);
    EXPECT_EQ(list.CppMode().PreProcessor().Color(), 0x008080);
    EXPECT_EQ(list.DelphiMode().Brackets().Items(1)->ItemColor().Color(), 0xFF00FF);
    EXPECT_EQ(list.JavaMode().DBCS().BkColor(), clRed);
    const TStringList& words = list.PerlMode().ReserveWordList();
    for (const char* word : {"my", "undef", "foreach", "cmp"}) EXPECT_GE(words.IndexOf(word), 0) << word;
    // the starter styles know the current keywords; the modes' own lists stay as they are
    for (const char* word : {"our", "no", "local", "last", "next", "goto", "push", "sprintf"})
        EXPECT_GE(words.IndexOf(word), 0) << word;
    for (const char* word : {"bool", "true", "nullptr", "namespace", "constexpr", "auto", "char8_t", "co_await"})
        EXPECT_GE(list.CppMode().ReserveWordList().IndexOf(word), 0) << word;
    for (const char* word : {"enum", "null", "var", "record", "assert", "class"})
        EXPECT_GE(list.JavaMode().ReserveWordList().IndexOf(word), 0) << word;
    // A fountain created on its own lacks "nullptr", so the newer C++ words live only in the
    // list's own C++ mode.
    EXPECT_EQ(TStoreComponent::Create<TCppFountain>()->ReserveWordList().IndexOf("nullptr"), -1);

    html.TagElement().SetColor(clRed);
    list.ResetStyles();
    // ResetStyles must reset the existing mode objects rather than replace them. Styles hold
    // pointers to these objects.
    EXPECT_EQ(html.TagElement().Color(), clBlue);  // the same object, reset in place
    EXPECT_EQ(&list.HtmlMode(), &html);
    EXPECT_EQ(list.FountainOfMode(0x80 | smHTML), &html);  // only the low seven bits count
    // A mode value with no fountain gives null, not a fallback.
    EXPECT_EQ(list.FountainOfMode(6), nullptr);
}

}  // namespace
}  // namespace orvane
