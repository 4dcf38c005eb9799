// The text transformations as pure functions over Shift_JIS bytes: two-byte characters, a lone
// lead byte at the end, CR-only and LF-only text, and characters kept outside code page 932.
#include "app/transform.h"
#include "files/charmap.h"
#include "files/unicode.h"
#include "support/sj.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::sj;

// The bytes of a character that the map keeps outside the code page.
std::string Kept(TCharMap& Map, char32_t C) {
    const std::uint16_t code = Map.CodeFor(C);
    return {char(code >> 8), char(code & 0xFF)};
}

TEST(TransformTest, CaseConversionStepsOverTwoByteCharacters) {
    struct Case {
        const char* name;
        std::string text, asciiUpper, asciiLower, upper, lower;
    };
    const std::string ha = sj("ハ");  // 83 6E: its trail byte is an "n"
    const Case cases[] = {
        {"trail byte n", ha + "ab", ha + "AB", ha + "ab", ha + "AB", ha + "ab"},
        {"full width", sj("ａＢ"), sj("ａＢ"), sj("ａＢ"), sj("ＡＢ"), sj("ａｂ")},
        {"greek, cyrillic", sj("αΒжЁ"), sj("αΒжЁ"), sj("αΒжЁ"), sj("ΑΒЖЁ"), sj("αβжё")},
        {"one-byte kana", "\xB1x", "\xB1X", "\xB1x", "\xB1X", "\xB1x"},
        {"lone lead byte at the end", "a\x83", "A\x83", "a\x83", "A\x83", "a\x83"},
        {"CR-only and LF-only", "a\rB\nc", "A\rB\nC", "a\rb\nc", "A\rB\nC", "a\rb\nc"},
        // IBM duplicates without case (∵ FA5B beside 81E6) keep their code; ⅰ FA40 becomes Ⅰ.
        {"duplicate codes", "\xFA\x5B\xFA\x40", "\xFA\x5B\xFA\x40", "\xFA\x5B\xFA\x40", "\xFA\x5B" + sj("Ⅰ"),
         "\xFA\x5B\xFA\x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsciiUpperCase(c.text), c.asciiUpper);
        EXPECT_EQ(AsciiLowerCase(c.text), c.asciiLower);
        EXPECT_EQ(LocaleUpperCase(c.text, nullptr), c.upper);
        EXPECT_EQ(LocaleLowerCase(c.text, nullptr), c.lower);
    }
}

TEST(TransformTest, CaseConversionKeepsCharactersOutsideTheCodePage) {
    TCharMap map;
    const std::string text = Kept(map, U'é') + Kept(map, U'😀') + "x";
    const std::string upper = LocaleUpperCase(text, &map);
    EXPECT_EQ(SjisToUtf8(upper, &map, nullptr), "É😀X");
    EXPECT_EQ(SjisToUtf8(LocaleLowerCase(upper, &map), &map, nullptr), "é😀x");
    // Without a map to keep É in, é stays as it was.
    EXPECT_EQ(LocaleUpperCase(Kept(map, U'é'), nullptr), Kept(map, U'é'));
}

TEST(TransformTest, TrimsEachLineAndEndsWithALineBreak) {
    struct Case {
        const char* name;
        std::string text, right, left, both;
    };
    const std::string fw = sj("　");  // the full-width space stays
    const Case cases[] = {
        {"blanks and tabs", "  a \t\r\n\tb", "  a\r\n\tb\r\n", "a \t\r\nb\r\n", "a\r\nb\r\n"},
        {"control characters", std::string("\x01x\x00", 3), "\x01x\r\n", std::string("x\x00\r\n", 4), "x\r\n"},
        {"full-width space", fw + "a" + fw, fw + "a" + fw + "\r\n", fw + "a" + fw + "\r\n", fw + "a" + fw + "\r\n"},
        {"blank after a lead byte", "a\x81 ", "a\x81 \r\n", "a\x81 \r\n", "a\x81 \r\n"},
        {"lone lead byte at the end", " \x83", " \x83\r\n", "\x83\r\n", "\x83\r\n"},
        {"CR-only", "a \rb \r", "a\r\nb\r\n", "a \r\nb \r\n", "a\r\nb\r\n"},
        {"LF-only, empty lines", "\n a\n\n", "\r\n a\r\n\r\n", "\r\na\r\n\r\n", "\r\na\r\n\r\n"},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrimLines(c.text, TTrimSide::Right), c.right);
        EXPECT_EQ(TrimLines(c.text, TTrimSide::Left), c.left);
        EXPECT_EQ(TrimLines(c.text, TTrimSide::Both), c.both);
    }
}

TEST(TransformTest, LineCommandsKeepEveryLineBreak) {
    // Perl comments keep each line break as it was; the empty line after a final break is a line.
    EXPECT_EQ(PerlUncomment("#a\r\n##b\r\nc"), "a\r\n#b\r\nc");
    EXPECT_EQ(PerlCommentOut("a\rb\n"), "#a\r#b\n#");
    EXPECT_EQ(PerlUncomment("\r\n#"), "\r\n");
    // Quoting ends with a line break; lines of any kind become CR LF.
    EXPECT_EQ(QuoteLines("a\rb\n" + sj("ソ"), "> "), "> a\r\n> b\r\n> " + sj("ソ") + "\r\n");
    EXPECT_EQ(QuoteLines("", "> "), "");
    EXPECT_EQ(DeleteLineBreaks("a\r\nb\rc\n" + sj("ア")), "abc" + sj("ア"));
    EXPECT_EQ(RepeatText("-", 3, TRepeatBreak::None), "---");
    EXPECT_EQ(RepeatText("-", 3, TRepeatBreak::AtEnd), "---\r\n");
    EXPECT_EQ(RepeatText(sj("あ"), 2, TRepeatBreak::EachOne), sj("あ") + "\r\n" + sj("あ") + "\r\n");
}

TEST(TransformTest, SortKeepsTheNumberOfLines) {
    const TLineOrder byCodeUnits = CodeUnitOrder;
    EXPECT_EQ(SortLines("b\r\nA\r\nc", nullptr, byCodeUnits), "A\r\nb\r\nc");
    // The empty line after a final break is sorted too, so no line break is lost or added.
    EXPECT_EQ(SortLines("b\r\na\r\n", nullptr, byCodeUnits), "\r\na\r\nb");
    EXPECT_EQ(SortLines("b\ra\n", nullptr, byCodeUnits), "\r\na\r\nb");
    // An order that repeats a line leaves them as they were.
    const TLineOrder broken = [](std::span<const std::u16string> L) { return std::vector<std::size_t>(L.size(), 0); };
    EXPECT_EQ(SortLines("b\r\na", nullptr, broken), "b\r\na");
    // The order sees characters kept outside the code page as themselves.
    TCharMap map;
    std::vector<std::u16string> seen;
    const TLineOrder record = [&](std::span<const std::u16string> L) {
        seen.assign(L.begin(), L.end());
        return CodeUnitOrder(L);
    };
    SortLines(Kept(map, U'é') + "\r\n" + sj("あ") + Kept(map, U'😀') + "\r\n\x83", &map, record);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"é", u"あ😀", u"\uFFFD"}));
}

TEST(TransformTest, BreakAtStringMatchesWholeCharacters) {
    const std::string so = sj("ソ");  // 83 5C: its trail byte is a backslash
    struct Case {
        const char* name;
        std::string text, needle;
        TBreakAt where;
        std::string expected;
    };
    const Case cases[] = {
        {"replace", so + "\\x\\", "\\", TBreakAt::Replace, so + "\rx\r"},
        {"before", "a,b", ",", TBreakAt::Before, "a\r,b"},
        {"after", "a,b,", ",", TBreakAt::After, "a,\rb,\r"},
        {"two-byte needle", sj("あいあ"), sj("い"), TBreakAt::Replace, sj("あ") + "\r" + sj("あ")},
        {"lead byte needle inside a character", so, "\x83", TBreakAt::Replace, so},
        {"empty needle", "abc", "", TBreakAt::Replace, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakAtString(c.text, c.needle, c.where), c.expected);
    }
}

TEST(TransformTest, CountsCharactersNotBytes) {
    TCharMap map;
    struct Case {
        const char* name;
        std::string text;
        TCharCount expected;  // spaces, tabs, breaks, half, full-width spaces, full
    };
    const Case cases[] = {
        {"mixed", "ab\r\n" + sj("　あ"), {0, 0, 1, 2, 1, 1}},
        {"CR-only and LF-only", "a\rb\n \t\r\n", {1, 1, 3, 2, 0, 0}},
        {"lone lead byte", "\x83", {0, 0, 0, 1, 0, 0}},
        {"kept characters", Kept(map, U'😀') + Kept(map, U'é'), {0, 0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountChars(c.text, &map), c.expected);
    }
    EXPECT_EQ(CountChars("ab\r\n" + sj("　あ"), nullptr).Total(), 5u);
    EXPECT_EQ(CountMessage({0, 0, 1, 2, 1, 1}),
              "総文字数: 5\r\r半角スペース: 0\rタブ: 0\r改行: 1\rその他の半角文字: 2\r\r全角スペース: 1\r全角文字: 1");
}

}  // namespace
}  // namespace orvane
