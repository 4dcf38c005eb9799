// The regular-expression service: Shift_JIS matching, groups, ranges, limits and errors.
#include "explorer/regexp.h"

#include "support/sj.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using test::sj;

struct TFindCase {
    const char* Pattern;  // UTF-8, converted
    const char* Text;     // UTF-8, converted
    bool IgnoreCase;
    int Position;  // -1: no match
};

// Two-byte characters whose second byte is '\', '@', 'A' or 'a' are the traps: no match may
// start or end inside them.
TEST(RegExpTest, MatchesWholeCharactersOnly) {
    const TFindCase cases[] = {
        {R"(\\)", "表示", false, -1},                  // 表 = 95 5C
        {R"(\\)", "ソ\\", false, 2},                     // ソ = 83 5C, then a real backslash
        {"@", "全角　スペース", false, -1},             // 　 = 81 40
        {"A", "アイウ", true, -1},                       // ア = 83 41
        {"a", "ヂ", false, -1},                          // ヂ = 83 61
        {"ソース", "ソースコード", false, 0},
        {"[表ソ]+", "x表ソx", false, 1},
        {"^.{3}$", "表示a", false, 0},                   // "." is one character
        {"abc", "xABCx", true, 1},
        {"abc", "xABCx", false, -1},
        {"ａｂｃ", "ＡＢＣ", true, -1},                  // full-width Latin is not folded
        {R"(\w+)", "  関数名(", false, 2},               // kanji are word characters
    };
    for (const TFindCase& c : cases) {
        SCOPED_TRACE(c.Pattern + std::string(" in ") + c.Text);
        const TRegExp re(sj(c.Pattern), {.IgnoreCase = c.IgnoreCase});
        const std::string text = sj(c.Text);
        const TRegExpMatch m = re.Search(text);
        if (c.Position < 0) {
            EXPECT_EQ(m.Status, TMatchStatus::NoMatch);
        } else {
            ASSERT_TRUE(m.Found());
            EXPECT_EQ(m.Position(), std::size_t(c.Position));
        }
    }
}

TEST(RegExpTest, GroupsAndUnmatchedGroups) {
    const TRegExp re(R"(^\s*private\s+(\w+(\[\])?\s+)*(\w+)\((.*)\))");
    EXPECT_EQ(re.GroupCount(), 5);
    const std::string text = "  private void doIt(int a)";
    const TRegExpMatch m = re.Search(text);
    ASSERT_TRUE(m.Found());
    EXPECT_EQ(m.Group(text, 3), "doIt");
    EXPECT_EQ(m.Group(text, 4), "int a");
    EXPECT_FALSE(m.Groups[2].Matched());  // the optional [] took no part
    EXPECT_EQ(m.Group(text, 2), "");
    EXPECT_EQ(m.Group(text, 9), "");
}

TEST(RegExpTest, StartOffsetsRangesAndDirections) {
    const TRegExp re("ab");
    const std::string text = "ab-ab-ab";
    EXPECT_EQ(re.Search(text, 1).Position(), 3u);
    EXPECT_EQ(re.Search(text, 7).Status, TMatchStatus::NoMatch);
    EXPECT_EQ(re.Search(text, 99).Status, TMatchStatus::NoMatch);
    EXPECT_EQ(re.SearchBackward(text).Position(), 6u);
    EXPECT_EQ(re.SearchBackward(text, 5).Position(), 3u);
    EXPECT_EQ(re.SearchBackward(text, 2).Position(), 0u);
    EXPECT_EQ(re.SearchBackward(text, 0).Position(), 0u);
    EXPECT_EQ(re.SearchBackward("xab", 0).Status, TMatchStatus::NoMatch);
    EXPECT_TRUE(re.MatchAt(text, 3).Found());
    EXPECT_FALSE(re.MatchAt(text, 2).Found());

    // A range of a larger text: "^" and "$" see the range's ends unless told otherwise.
    const std::string whole = "xx\nab\nyy";
    const std::string_view line = std::string_view(whole).substr(3, 2);
    const TRegExp anchored("^ab$");
    EXPECT_TRUE(anchored.Search(line).Found());
    EXPECT_FALSE(anchored.Search(line, 0, {.NotBol = true}).Found());
    EXPECT_FALSE(anchored.Search(line, 0, {.NotEol = true}).Found());

    // A start on the second byte of 表 (95 5C) moves on to the next character.
    const std::string kanji = sj("表\\");
    const TRegExp backslash(R"(\\)");
    EXPECT_EQ(backslash.Search(kanji, 1).Position(), 2u);
    EXPECT_FALSE(backslash.MatchAt(kanji, 1).Found());
    EXPECT_EQ(backslash.SearchBackward(kanji, 1).Status, TMatchStatus::NoMatch);

    // Empty texts and empty matches.
    EXPECT_TRUE(TRegExp("^$").Search("").Found());
    EXPECT_EQ(TRegExp("$").Search("abc").Position(), 3u);
    EXPECT_EQ(TRegExp("$").Search("abc", 3).Position(), 3u);
}

TEST(RegExpTest, HostilePatternsStopAtTheRetryLimit) {
    const std::string row(300 * 1024, 'a');
    const TRegExp re("(a+)+$");
    EXPECT_TRUE(re.Search(row).Found());  // matches at once
    const std::string bad = row + "!";
    EXPECT_EQ(re.Search(bad).Status, TMatchStatus::LimitOver);
    EXPECT_EQ(TRegExp(R"(^(\w+\s?)*$)").Search(std::string(40, 'a') + "!", 0, {}, 10'000).Status,
              TMatchStatus::LimitOver);
}

TEST(RegExpTest, BadPatternsGiveTheLibraryMessage) {
    const struct {
        const char* Pattern;
        const char* Message;
    } cases[] = {
        {"(abc", "end pattern with unmatched parenthesis"},
        {"[a-", "premature end of char-class"},
        {"a{2,1}", "upper is smaller than lower in repeat range"},
        {"*a", "target of repeat operator is not specified"},
        {"ab\x82", "invalid code point value"},  // cut inside a two-byte character
    };
    for (const auto& c : cases) {
        try {
            TRegExp re(c.Pattern);
            ADD_FAILURE() << c.Pattern << " compiled";
        } catch (const EBRegExpError& e) {
            EXPECT_STREQ(e.what(), c.Message) << c.Pattern;
        }
    }
    // A text that ends with a lone lead byte is read, never read past.
    EXPECT_FALSE(TRegExp("c.").Search("abc\x82").Found());
}

TEST(RegExpTest, CacheKeepsCompiledPatterns) {
    TRegExpCache cache(2);
    const TRegExp* a = &cache.Get("a");
    EXPECT_EQ(&cache.Get("a"), a);
    EXPECT_NE(&cache.Get("a", {.IgnoreCase = true}), a);
    EXPECT_THROW(cache.Get("("), EBRegExpError);
}

TEST(RegExpTest, PerlFormParsedAndMade) {
    const TPerlPattern p = ParsePerlPattern("m/a\\/b/i");
    EXPECT_EQ(p.Expression, "a\\/b");
    EXPECT_TRUE(p.Options.IgnoreCase);
    EXPECT_THROW(ParsePerlPattern("m/abc/c"), EBRegExpError);
    EXPECT_THROW(ParsePerlPattern("abc"), EBRegExpError);
    EXPECT_THROW(ParsePerlPattern("m/abc"), EBRegExpError);

    EXPECT_EQ(MakePerlPattern("a/b", true), "m/a\\/b/");
    EXPECT_EQ(MakePerlPattern("a\\/b", false), "m/a\\/b/i");  // already escaped: left alone
    EXPECT_EQ(MakePerlPattern("a\\\\/b", true), "m/a\\\\\\/b/");
    // ソ ends in 5C: it is a character, not an escape of the "/" after it.
    EXPECT_EQ(MakePerlPattern(sj("ソ/"), true), "m/" + sj("ソ") + "\\//");
}

TEST(BRegExpTest, MatchPosStringsAndErrors) {
    TBRegExp re;
    EXPECT_EQ(re.GroupCount(), 0);
    EXPECT_THROW(re.MatchPos(), EBRegExpError);
    EXPECT_THROW(re.Strings(0), EBRegExpError);

    const std::string text = sj("x a/b 表 y");
    ASSERT_TRUE(re.Match("m/a\\/b\\s(\\S+)/", text));
    EXPECT_EQ(re.MatchPos(), 3);
    EXPECT_EQ(re.GroupCount(), 2);
    EXPECT_EQ(re.Strings(0), sj("a/b 表"));
    EXPECT_EQ(re.Strings(1), sj("表"));
    try {
        re.Strings(2);
        ADD_FAILURE();
    } catch (const EBRegExpError& e) {
        EXPECT_STREQ(e.what(), "index out of range");
    }
    EXPECT_FALSE(re.Match("m/a\\/b\\s(\\S+)/", "nothing"));
    EXPECT_THROW(re.MatchPos(), EBRegExpError);

    EXPECT_THROW(re.Match("m/(/", "x"), EBRegExpError);
    EXPECT_EQ(re.GroupCount(), 0);
    EXPECT_TRUE(re.Match("m/X/i", "x"));

    TBRegExp limited(10'000);
    EXPECT_FALSE(limited.Match("m/(a+)+$/", std::string(5000, 'a') + "!"));
    EXPECT_TRUE(limited.LimitOver());
}

}  // namespace
}  // namespace orvane
