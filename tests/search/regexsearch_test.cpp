// Regular-expression search over Shift_JIS text line by line: trail-byte traps, line anchors,
// case folding of full-width letters, whole words, empty hits, the retry limit, replacement
// texts with group references and a replace-all that can be abandoned.
#include "search/regexsearch.h"

#include "search/foldersearch.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::sj;

// Every hit of Pattern in Text as "line:text" (1-based line, the hit's bytes). The scan that
// skips lines with the whole-text finder and the one going line by line must agree.
std::vector<std::string> Hits(const std::string& Pattern, const std::string& Text, TSearchOptions Options = soMatchCase) {
    const std::string text = sj(Text);
    std::vector<std::string> result[2];
    for (bool finder : {true, false}) {
        const TLineRegExp r(sj(Pattern), Options, finder);
        std::vector<std::string>& out = result[finder];
        const TScanResult end = ScanRegExp(text, r, 0, text.size(), [&](const TRegExpHit& H) {
            out.push_back(std::to_string(H.Line + 1) + ":" + text.substr(H.Start, H.End - H.Start));
            return true;
        });
        EXPECT_EQ(end.End, TScanEnd::Done);
    }
    EXPECT_EQ(result[true], result[false]) << "the finder and the lines disagree";
    return result[true];
}

std::vector<std::string> L(std::initializer_list<const char*> Items) {
    std::vector<std::string> out;
    for (const char* i : Items) out.push_back(sj(i));
    return out;
}

struct TCase {
    const char* Pattern;
    const char* Text;
    TSearchOptions Options;
    std::vector<std::string> Expected;
};

TEST(LineRegExp, PatternsOnShiftJisText) {
    const TCase cases[] = {
        // Trail bytes: 表 ソ are 95 5C / 83 5C, the full-width space 81 40, ペ 83 79, ア 83 41.
        {R"(\\)", "表示\r\nソ\\", soMatchCase, L({"2:\\"})},
        {R"(\\n)", "ソn 表n\r\n表\\n", soMatchCase, L({"2:\\n"})},
        {"[@-~]+", "全角　スペース@x", soMatchCase, L({"1:@x"})},
        {"A", "アイウ", 0, {}},
        {"a.b", "a表b aab", soMatchCase, L({"1:a表b", "1:aab"})},
        {".x", "表x", soMatchCase, L({"1:表x"})},
        {"^..$", "表示\r\n表示a", soMatchCase, L({"1:表示"})},
        {"[^a]", "表", soMatchCase, L({"1:表"})},
        // Line by line: ^ and $ at each line's ends, "." never takes a line break.
        {R"(^\w+$)", "abc\r\n表示 x\r\nやあ", soMatchCase, L({"1:abc", "3:やあ"})},
        {"c$", "abc\r\nd", soMatchCase, L({"1:c"})},
        {"c$", "abc\nd\rc", soMatchCase, L({"1:c", "2:c"})},  // a lone CR is no line break here
        {R"(\d$)", "a1\r\n\r\nb2\nc3", soMatchCase, L({"1:1", "3:2", "4:3"})},
        {"[^x]+$", "ab\r\n\r\ncd", soMatchCase, L({"1:ab", "3:cd"})},
        {"[^x]*y", "ab\r\ncd\r\nexy y", soMatchCase, L({"3:y y"})},  // the finder's match runs over lines
        {"c.d", "abc\r\ndef", soMatchCase, {}},
        {R"(c\s*d)", "abc\r\ndef", soMatchCase, {}},
        // Japanese classes.
        {"[ア-ン]+", "カタカナとひらがな", soMatchCase, L({"1:カタカナ"})},
        {R"(\p{Katakana}+)", "漢字カタカナひらがな", soMatchCase, L({"1:カタカナ"})},
        {R"(\p{Hiragana}+)", "漢字カタカナひらがな", soMatchCase, L({"1:ひらがな"})},
        // Case: ASCII and full-width Latin letters both fold, in and outside classes.
        {"ａｂｃ", "abc ＡＢＣ ａｂｃ", 0, L({"1:ＡＢＣ", "1:ａｂｃ"})},
        {"ａｂｃ", "abc ＡＢＣ ａｂｃ", soMatchCase, L({"1:ａｂｃ"})},
        {"[ａ-ｃ]+", "ＡＢＣＤ", 0, L({"1:ＡＢＣ"})},
        {"[^ｘ]", "Ｘｘy", 0, L({"1:y"})},
        {R"(\Qａ.\E)", "Ａ. Ａx", 0, L({"1:Ａ."})},
        {"ABC", "abc", 0, L({"1:abc"})},
        // Whole words as the plain search has them.
        {"ab", "ab abc xab _ab", soWholeWord | soMatchCase, L({"1:ab"})},  // "_" belongs to a word, as digits do
        {R"(\d+)", "12 a34 5", soWholeWord | soMatchCase, L({"1:12", "1:5"})},
        // Empty hits: one per place, never right after a hit.
        {"^", "a\r\nb\r\n", soMatchCase, L({"1:", "2:"})},
        {"x*", "axx", soMatchCase, L({"1:", "1:xx"})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " in " + c.Text);
        EXPECT_EQ(Hits(c.Pattern, c.Text, c.Options), c.Expected);
    }
}

TEST(LineRegExp, BadPatternsThrowTheLibrarysMessage) {
    for (const char* p : {"(abc", "[a-", "a{2,1}", "*a"}) {
        SCOPED_TRACE(p);
        EXPECT_THROW(TLineRegExp(p, 0), EBRegExpError);
    }
    // A pattern cut inside a two-byte character.
    EXPECT_THROW(TLineRegExp(sj("表").substr(0, 1), 0), EBRegExpError);
}

TEST(LineRegExp, TheFinderOnlyForPatternsItCannotMisread) {
    EXPECT_EQ(FinderPattern(R"(a$|[$]\$)"), R"((?m)a(?=\r?$)|[$]\$)");
    for (const char* p : {R"(\Aab)", R"(ab\z)", "(?i)ab", "(?<=a)b", R"(\Qa$\E)"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(FinderPattern(p), "");
    }
}

TEST(LineRegExp, BackwardMeetsTheForwardHitsInReverse) {
    const std::string text = sj("1 表22\r\n\r\nx333 4\r\n55");
    const TLineRegExp r(R"(\d+|^)", soMatchCase);
    std::vector<std::pair<std::size_t, std::size_t>> forward, backward;
    ScanRegExp(text, r, 0, text.size(), [&](const TRegExpHit& H) {
        forward.emplace_back(H.Start, H.End);
        return true;
    });
    ASSERT_EQ(forward.size(), 7u);  // 1, 22, empty hits at the starts of lines 2 and 3, 333, 4, 55
    for (std::size_t before = text.size() + 1;;) {
        std::optional<std::pair<std::size_t, std::size_t>> hit;
        LastRegExpHit(text, r, 0, before, [&](const TRegExpHit& H) { hit.emplace(H.Start, H.End); });
        if (!hit) break;
        backward.insert(backward.begin(), *hit);
        before = hit->first;
    }
    // Going back stops before a hit's start, so an empty hit at a line's start that a
    // non-empty one also starts at is passed: compare the non-empty hits.
    auto nonEmpty = [](auto V) {
        std::erase_if(V, [](const auto& P) { return P.first == P.second; });
        return V;
    };
    EXPECT_EQ(nonEmpty(backward), nonEmpty(forward));
}

TEST(LineRegExp, ACatastrophicPatternEndsAtTheLimitOnItsLine) {
    // Nested repeats on a long row that does not match take exponential time unbounded.
    const std::string text = "ok\r\n" + std::string(4000, 'a') + "!\r\nok";
    const TLineRegExp r(R"(^(\w+\s?)*$)", soMatchCase);
    std::size_t hits = 0;
    const TScanResult end = ScanRegExp(text, r, 0, text.size(), [&](const TRegExpHit&) { return ++hits, true; });
    EXPECT_EQ(end.End, TScanEnd::LimitOver);
    EXPECT_EQ(end.Line, 1u);
    EXPECT_EQ(hits, 1u);  // the first line only: the scan stops there
    // The same in a folder search's collection, and a replace plan that gave up changes nothing.
    TTextHits collected;
    EXPECT_EQ(CollectRegExpHits(text, r, collected).End, TScanEnd::LimitOver);
    EXPECT_EQ(collected.Hits.size(), 1u);
    const TReplacePlan plan = PlanRegExpReplace(text, r, "x", 0, text.size());
    EXPECT_EQ(plan.Result.End, TScanEnd::LimitOver);
    EXPECT_EQ(plan.Count, 0u);
    // The classic nested repeat on a long row ends too, whatever it finds.
    const std::string row(20000, 'a');
    EXPECT_NE(ScanRegExp(row, TLineRegExp("(a*)*b", soMatchCase), 0, row.size(), [](const TRegExpHit&) { return true; }).End,
              TScanEnd::Cancelled);
}

// The literal a folder search looks for in a file's bytes before decoding it: only what every
// hit holds, nothing when that cannot be told.
TEST(RequiredLiteral, OnlyWhatEveryHitHolds) {
    const struct {
        const char* Pattern;
        const char* Literal;
    } cases[] = {
        {"表needle", "表needle"},   {"^abc$", "abc"},       {"colou?r", "colo"},   {R"(x\d+yz)", "yz"},
        {"ab+c", "ab"},             {"a{2}bc", "bc"},       {"[abc]def", "def"},   {"(ab)*cd", "cd"},
        {R"(表\\n)", "表\\n"},      {R"(a\.b)", "a.b"},      {"ab|cd", ""},         {"(?i)abc", ""},
        {R"(\x41bc)", ""},          {R"(\p{Han}xy)", ""},    {"(ab", ""},           {R"(\Qa.b\E)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pattern);
        EXPECT_EQ(RequiredLiteral(sj(c.Pattern)), sj(c.Literal));
    }
}

TEST(Replacement, GroupReferencesAndEscapes) {
    const struct {
        const char* Template;
        const char* Expected;
    } cases[] = {
        {R"(\2=\1)", "42=key"},
        {"$2-$1", "42-key"},
        {"<$&>", "<key=42>"},
        {R"(\0|$0)", "key=42|key=42"},
        {"${1}s", "keys"},
        {R"(\\1 \$1 $$1)", R"(\1 $1 $1)"},
        {R"(a\tb\nc)", "a\tb\r\nc"},
        {R"(\3[\q]$x$)", "[\\q]$x$"},  // group 3 took no part; other escapes stay
        {"表1ソ2", "表1ソ2"},          // second bytes 5C before a digit are no references
        {R"(表\1)", "表key"},
    };
    const TLineRegExp r(R"((\w+)=(\d+)(x)?)", soMatchCase);
    const std::string line = "a key=42 b";
    TRegExpMatch m;
    ScanRegExp(line, r, 0, line.size(), [&](const TRegExpHit& H) {
        m = *H.Match;
        return false;
    });
    ASSERT_TRUE(m.Found());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Template);
        EXPECT_NO_THROW(CheckReplacement(sj(c.Template), r.GroupCount()));
        EXPECT_EQ(ExpandReplacement(sj(c.Template), line, m), sj(c.Expected));
    }
    // A group the pattern lacks is refused before anything is replaced.
    for (const char* t : {R"(\4)", "${12}", "$9"}) {
        SCOPED_TRACE(t);
        EXPECT_THROW(CheckReplacement(t, r.GroupCount()), Exception);
    }
}

TEST(ReplacePlan, ReplacesInsideTheRangeAndACancelChangesNothing) {
    const std::string text = sj("a=1\r\nbb=22\r\n表=3\r\n");
    const TLineRegExp r(R"(^(\S+)=(\d+)$)", soMatchCase);
    TReplacePlan plan = PlanRegExpReplace(text, r, sj(R"(\2:\1)"), 0, text.size());
    EXPECT_EQ(plan.Result.End, TScanEnd::Done);
    EXPECT_EQ(plan.Count, 3u);
    EXPECT_EQ(text.substr(0, plan.Start) + plan.Text + text.substr(plan.End), sj("1:a\r\n22:bb\r\n3:表\r\n"));
    // A prefix on every line: none after the last line break.
    plan = PlanRegExpReplace(text, TLineRegExp("^", 0), "> ", 0, text.size());
    EXPECT_EQ(text.substr(0, plan.Start) + plan.Text + text.substr(plan.End), sj("> a=1\r\n> bb=22\r\n> 表=3\r\n"));
    // Only hits wholly inside From .. To.
    plan = PlanRegExpReplace(text, TLineRegExp(R"(\d+)", 0), "#", 4, 11);
    EXPECT_EQ(plan.Count, 1u);
    EXPECT_EQ(text.substr(0, plan.Start) + plan.Text + text.substr(plan.End), sj("a=1\r\nbb=#\r\n表=3\r\n"));
    // Cancelled: no plan.
    std::atomic<bool> cancel{true};
    plan = PlanRegExpReplace(text, r, "x", 0, text.size(), &cancel);
    EXPECT_EQ(plan.Result.End, TScanEnd::Cancelled);
    EXPECT_EQ(plan.Count, 0u);
    EXPECT_TRUE(plan.Text.empty());
}

TEST(CollectRegExpHits, LinesColumnsAndOneCopyOfEachLine) {
    const std::string text = sj("ab\r\n表示 x1 x2\r\nx3");
    TTextHits out;
    EXPECT_EQ(CollectRegExpHits(text, TLineRegExp(R"(x\d)", soMatchCase), out).End, TScanEnd::Done);
    ASSERT_EQ(out.Hits.size(), 3u);
    EXPECT_EQ(out.Hits[0].Offset, 4 + 5);
    EXPECT_EQ(out.Hits[0].Line, 1);
    EXPECT_EQ(out.Hits[0].Column, 6);
    EXPECT_EQ(out.Hits[1].LineSlot, out.Hits[0].LineSlot);
    EXPECT_EQ(out.LineText(out.Hits[1]), sj("表示 x1 x2"));
    EXPECT_EQ(out.Hits[2].Line, 2);
    EXPECT_EQ(out.LineText(out.Hits[2]), "x3");
}

}  // namespace
}  // namespace orvane
