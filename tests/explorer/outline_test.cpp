// The outline rules: the built-in groups against small sources, the extension table, moving
// rules, the rules file, and the scan's errors and limits.
#include "explorer/outlinerules.h"
#include "explorer/outlinescan.h"

#include "files/unicode.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orvane {
namespace {

using test::sj;

// Creates a unique directory under /tmp and deletes it, with everything in it, when the object
// goes out of scope.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/orvane-explorer-XXXXXX";
        FPath = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(FPath); }
    // Joins a name to the directory and returns the path as a string, the form the config calls
    // take.
    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }

private:
    fs::path FPath;
};

// Writes in binary mode so the bytes, line endings included, reach the file exactly as given.
void Put(const std::string& Path, std::string_view Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
// Reads the whole file back byte for byte, for comparisons of file contents.
std::string Read(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The outline as "rule: line text, line text | rule: ..." in UTF-8, rules without hits left out.
std::string Outline(const std::string& FileName, const char* SourceUtf8) {
    // Builds the default config on every call, so one case cannot affect another. A file whose
    // extension maps to no group gives "(no rules)".
    TCodeExplorerConfig config;
    config.SetDefaults();
    const TFindRegExpList* rules = config.RulesOfFile(FileName);
    if (!rules) return "(no rules)";
    const std::string text = sj(SourceUtf8);
    std::string source = text;
    // The editor hands its text over with CR LF.
    std::string crlf;
    // Each LF becomes CR LF. Line numbers in the result start at 0, as the "0/1" of a first-line
    // hit shows.
    for (char c : source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const TOutline o = ScanOutline(*rules, SplitCrLfLines(crlf));
    EXPECT_EQ(o.Error, "");
    std::string r;
    // Hits are listed rule by rule in rule order, so a later rule's hits on earlier lines come
    // after an earlier rule's hits.
    for (const TOutlineRuleHits& rule : o.Rules) {
        if (rule.Hits.empty()) continue;
        if (!r.empty()) r += " | ";
        r.append(SjisToUtf8(rule.RuleName, nullptr, nullptr)).append(":");
        for (const TOutlineHit& h : rule.Hits)
            r.append(" ").append(std::to_string(h.Line)).append("/").append(std::to_string(h.Pos)).append("=").append(
                SjisToUtf8(h.Text, nullptr, nullptr));
    }
    return r;
}

TEST(OutlineTest, DefaultRulesOnRealSources) {
    const struct {
        const char* File;
        const char* Source;
        const char* Expected;
    } cases[] = {
        {"Foo.java",
         "public class Foo {\n"
         "    private int count;\n"
         "    public static void main(String[] args) {\n"
         "    private String[] 名前一覧(int a) {\n"
         "    PUBLIC void shout() {\n"  // the Java rules regard case
         "#define MAX_表示 10\n",
         "Java Private メソッド: 3/1=名前一覧 | Java Public メソッド: 2/1=main | #define: 5/1=MAX_表示"},
        {"w.cpp",
         "class Widget : public Base {\n"
         "struct Point;\n"
         "int main(int argc, char** argv)\n"
         "static const char *name(void) {\n"
         "Foo::~Foo()\n"
         "    return f(x);\n"
         "void declared(int);\n"
         "#define SQUARE(x) ((x)*(x))\n",
         "C++ クラス: 0/1=Widget | C++ 関数: 2/1=main 3/1=name 4/1=Foo::~Foo | #define: 7/1=SQUARE(x)"},
        {"a.cgi",
         "sub foo {\n"
         "my $s = sub { 1 };\n"
         "  sub 表示 {\n"             // 表 ends in the byte of a backslash
         "sub a { 1 } sub b { 2 }\n"  // one entry per line: the greedy start takes the last
         "# a subroutine\n",
         "Perl サブルーチン: 0/1=foo 2/1=表示 3/1=b"},
        {"i.HTML",
         "<A HREF=\"x.html\">リンク</A>\n"
         "<a name=\"top\">\n"
         "<!-- コメント -->\n"
         "<hr size=1><HR size=2>\n"
         "<HR>\n",
         "HTML リンク: 0/1=HREF=\"x.html\" | HTML アンカー: 1/1=top\" | HMTL コメント: 2/1=コメント  | HTML HR: 3/1=<hr size=1>"},
        {"u.pas",
         "  TForm1 = class(TForm)\n"
         "procedure TForm1.Button1Click(Sender: TObject);\n"
         "FUNCTION Calc: Integer;\n",
         "Delphi クラス: 0/1=TForm1 | Delphi 手続き・関数: 1/1=TForm1.Button1Click 2/1=Calc"},
        {"memo.txt",
         "■はじめに\n"
         "本文です。\n"
         "第1章　概要\n"
         "1.2 使い方\n"
         "ソ■\n",
         "見出し（記号）: 0/1=■はじめに | 見出し（章・節）: 2/1=第1章　概要 | 見出し（番号）: 3/1=1.2 使い方"},
    };
    // SCOPED_TRACE adds the file name to any failure, since every case shares one assertion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(Outline(c.File, c.Source), c.Expected);
    }
}

TEST(OutlineTest, RulesOfFileByExtension) {
    TCodeExplorerConfig config;
    config.SetDefaults();
    const TFindRegExpList* java = &config.GroupRules(0);
    // Extensions are compared without regard to case.
    EXPECT_EQ(config.RulesOfFile("/src/a.JAVA"), java);
    EXPECT_EQ(config.RulesOfFile("/src/noext"), nullptr);
    // Only a dot in the last path component counts, and a name that ends in a dot has no
    // extension.
    EXPECT_EQ(config.RulesOfFile("/src.java/noext"), nullptr);
    EXPECT_EQ(config.RulesOfFile("/src/a."), nullptr);
    EXPECT_EQ(config.RulesOfFile(""), nullptr);

    const int g = config.AddGroup("other");
    config.AddExt(".java", g);                // a dot typed in never matches
    config.AddExt("HTM", g);                  // the default htm comes first and wins
    // The added extension is stored in lower case at the end of the table. Lookup takes the first
    // matching entry, so htm still leads to group 2.
    EXPECT_EQ(config.ExtNames(config.ExtCount() - 1), "htm");
    EXPECT_EQ(config.RulesOfFile("x.htm"), &config.GroupRules(2));
    // 99 is not a group index, so the table refuses it with an exception.
    EXPECT_THROW(config.AddExt("x", 99), EListError);

    // Deleting a group takes its extensions and renumbers the later ones.
    config.DeleteGroup(1);
    EXPECT_EQ(config.RulesOfFile("a.pl"), nullptr);
    // HTML moved from index 2 to index 1, and its extensions still resolve to it.
    EXPECT_EQ(config.RulesOfFile("a.html")->Get(0).Name, sj("HTML リンク"));
}

// Move takes the rule out at From and inserts it before the rule that stood at To; a To equal to
// the count appends it. Traced: {0,2} lifts a and puts it before c, giving bacd, and {1,3} and
// {2,1} both give acbd.
TEST(OutlineTest, MovePutsTheRuleBeforeTheTarget) {
    const struct {
        int From, To;
        const char* Expected;
    } cases[] = {{0, 2, "bacd"}, {0, 4, "bcda"}, {3, 0, "dabc"}, {2, 2, "abcd"}, {1, 3, "acbd"}, {2, 1, "acbd"}};
    for (const auto& c : cases) {
        TFindRegExpList list;
        for (char n : std::string("abcd")) list.Add({std::string(1, n), "x", true, 0});
        list.Move(c.From, c.To);
        std::string order;
        for (const auto& r : list.Items()) order += r.Name;
        EXPECT_EQ(order, c.Expected) << c.From << "->" << c.To;
    }
    TFindRegExpList list;
    list.Insert(5, {"a", "x", true, 0});  // past the end: appended
    EXPECT_EQ(list.Count(), 1);
    // With a single rule, 5 lies beyond the end, and Move throws instead of appending the way
    // Insert does.
    EXPECT_THROW(list.Move(0, 5), EStringListError);
}

TEST(OutlineFileTest, DefaultsRoundTripWithTheirCaseFlags) {
    TempDir dir;
    const std::string file = dir / "orvane_codeexplorer.ini";
    TCodeExplorerConfig a;
    a.SetDefaults();
    a.SaveToFile(file);
    TCodeExplorerConfig b;
    // An empty problem list means the load found nothing to report.
    EXPECT_TRUE(b.LoadFromFile(file).empty());
    ASSERT_EQ(b.GroupCount(), a.GroupCount());
    for (int g = 0; g < a.GroupCount(); ++g) {
        EXPECT_EQ(b.GroupNames(g), a.GroupNames(g));
        EXPECT_EQ(b.GroupRules(g).Items(), a.GroupRules(g).Items());
    }
    ASSERT_EQ(b.ExtCount(), a.ExtCount());
    for (int e = 0; e < a.ExtCount(); ++e) {
        EXPECT_EQ(b.ExtNames(e), a.ExtNames(e));
        EXPECT_EQ(b.ExtGroupIndex(e), a.ExtGroupIndex(e));
    }
    // Written again, the file is the same bytes.
    b.SaveToFile(file + "2");
    EXPECT_EQ(Read(file), Read(file + "2"));
}

TEST(OutlineFileTest, OlderAndDamagedFilesLoadAsFarAsTheyGo) {
    TempDir dir;
    const std::string file = dir / "r.ini";
    const std::string longName(300, 'n');
    // An older file (no case keys, Shift_JIS text), a rule without expression, a group count far
    // beyond the file, an extension naming a missing group, and lines that are no keys at all.
    Put(file, sj("[Group]\nCount=2000000000\n"
                 "[Group0]\nName=Perl用\nCount=3\n"
                 "RegExp[0].Name=サブ\nRegExp[0].RegExp=^sub\\s+(\\w+)\nRegExp[0].Index=1\n"
                 "RegExp[1].Name=空\nRegExp[1].RegExp=\n"
                 "RegExp[2].Name=") + longName + "\nRegExp[2].RegExp=x\nRegExp[2].Index=abc\n"
                 "garbage without equals\n\x82\n" + sj("[Ext]\nCount=3\nExt[0]=pl\nGroup[0]=0\nExt[1]=java\nGroup[1]=7\nExt[2]=cgi\nGroup[2]=0\n"));
    TCodeExplorerConfig c;
    const std::vector<std::string> problems = c.LoadFromFile(file);
    // The only problem reported is the java extension pointing at group 7. The huge group count,
    // the lines without '=' and the stray byte are passed over without a report.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("java"), std::string::npos);
    // Only Group0 exists in the file, so a single group is loaded whatever Count says.
    ASSERT_EQ(c.GroupCount(), 1);
    EXPECT_EQ(c.GroupNames(0), "Perl用");
    const TFindRegExpList& rules = c.GroupRules(0);
    // The rule with an empty expression is dropped, so the rule with the 300-byte name moves up to
    // index 1.
    ASSERT_EQ(rules.Count(), 2);
    // With no case key in the file, the case flag loads as false.
    EXPECT_EQ(rules.Get(0), (TCodeExplorerRule{sj("サブ"), "^sub\\s+(\\w+)", false, 1}));
    EXPECT_EQ(rules.Get(1).Name.size(), 255u);
    // An Index of "abc" is not a number and loads as 0.
    EXPECT_EQ(rules.Get(1).Index, 0);
    // The java entry is skipped, so only pl and cgi remain.
    EXPECT_EQ(c.ExtCount(), 2);
    EXPECT_EQ(c.RulesOfFile("a.cgi"), &c.GroupRules(0));

    // A missing file is no error; a folder where the file should be is one.
    EXPECT_TRUE(c.LoadFromFile(dir / "missing.ini").empty());
    // Loading a missing file also leaves the config empty.
    EXPECT_EQ(c.GroupCount(), 0);
    fs::create_directory(dir / "folder.ini");
    EXPECT_THROW(c.LoadFromFile(dir / "folder.ini"), Exception);
}

TEST(OutlineFileTest, CutsLongTextsAtCharacterBoundaries) {
    const std::string kanji = sj("表");
    std::string s = "a";
    while (s.size() < 300) s += kanji;
    const std::string cut = CutToBytes(s);
    EXPECT_EQ(cut.size(), 255u);  // 'a' + 127 whole characters
    // With "aa" in front, 2 + 126 * 2 = 254 bytes fit. The next character would end at byte 256,
    // past 255, so the cut falls at 254 rather than splitting that character.
    EXPECT_EQ(CutToBytes("a" + s), ("a" + s).substr(0, 254));
}

TEST(OutlineFileTest, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string file = dir / "r.ini";
    Put(file, "[Group]\nCount=0\n");
    // This writer fails every write with ENOSPC, as a full disk would.
    struct TFailing : TFileWriter {
        ssize_t Write(int, const char*, std::size_t) const override {
            errno = ENOSPC;
            return -1;
        }
    } failing;
    TCodeExplorerConfig c;
    c.SetDefaults();
    EXPECT_THROW(c.SaveToFile(file, &failing), Exception);
    // The old content of the file is left as it was.
    EXPECT_EQ(Read(file), "[Group]\nCount=0\n");
    // Only r.ini remains in the directory, so the failed save leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / ""), fs::directory_iterator()), 1);
}

TEST(OutlineScanTest, AnErrorEndsTheScanAndKeepsWhatWasFound) {
    TFindRegExpList rules;
    rules.Add({"good", "^sub (\\w+)", true, 1});
    rules.Add({"bad index", "^sub (\\w+)", true, 2});
    rules.Add({"never", "x", true, 0});
    const std::vector<std::string_view> lines = {"sub a", "x", "sub b"};
    TOutline o = ScanOutline(rules, lines);
    // The results stop at the failing rule, which is included, and "never" does not run.
    ASSERT_EQ(o.Rules.size(), 2u);
    EXPECT_EQ(o.Rules[0].Hits.size(), 2u);
    EXPECT_EQ(o.ErrorRule, "bad index");
    EXPECT_EQ(o.Error, "index out of range");

    // A pattern that does not compile ends the scan the same way, after the first rule's hits are
    // kept.
    rules.Put(1, {"bad pattern", "(sub", true, 0});
    o = ScanOutline(rules, lines);
    EXPECT_EQ(o.Error, "end pattern with unmatched parenthesis");
    EXPECT_EQ(o.Rules.size(), 2u);
}

TEST(OutlineScanTest, HostileRuleCountsLinesOverTheLimit) {
    TFindRegExpList rules;
    rules.Add({"hostile", "(a+)+$", true, 0});
    rules.Add({"words", "^(\\w)", true, 1});
    // Each long line is 300 KiB of a's followed by '!', which makes the nested quantifier
    // backtrack. The scan counts such lines in LimitOverLines instead of failing.
    const std::string row = std::string(300 * 1024, 'a') + "!";
    const std::vector<std::string_view> lines = {"aaaa", row, "b", row};
    const TOutline o = ScanOutline(rules, lines);
    EXPECT_EQ(o.Error, "");
    EXPECT_EQ(o.LimitOverLines, 2);
    ASSERT_EQ(o.Rules.size(), 2u);
    ASSERT_EQ(o.Rules[0].Hits.size(), 1u);  // the short line still matched
    EXPECT_EQ(o.Rules[1].Hits.size(), 4u);  // and the next rule ran over every line

    // A cancel flag that is already set makes the scan report Cancelled.
    std::atomic<bool> cancel = true;
    EXPECT_TRUE(ScanOutline(rules, lines, &cancel).Cancelled);
}

TEST(OutlineScanTest, SplitLinesAsTheEditorHandsThemOver) {
    // Only CR LF ends a line. A final CR LF adds no empty line, a CR LF pair in the middle gives
    // an empty line, and a lone CR or LF stays part of the text.
    EXPECT_EQ(SplitCrLfLines("a\r\nb\r\n"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(SplitCrLfLines("a\r\n\r\nb"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(SplitCrLfLines("a\rb\nc"), (std::vector<std::string_view>{"a\rb\nc"}));
    EXPECT_TRUE(SplitCrLfLines("").empty());
}

}  // namespace
}  // namespace orvane
