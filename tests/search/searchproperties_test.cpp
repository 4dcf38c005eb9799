// The search settings: histories, the settings file as written and read, refused and damaged files.
#include "search/searchproperties.h"

#include "base/exceptions.h"
#include "files/filewrite.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::sj;

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/orvane-search-XXXXXX";
        FPath = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(FPath); }
    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }
    std::string Path() const { return FPath.string(); }

private:
    fs::path FPath;
};

// Writes the bytes as given in binary mode, so line breaks and embedded zero bytes reach the file
// unchanged. An existing file is replaced.
void Put(const std::string& Path, std::string_view Bytes) {
    std::ofstream(Path, std::ios::binary).write(Bytes.data(), std::streamsize(Bytes.size()));
}

// Copies a list into a vector so that gtest can compare it whole and print it when the check
// fails.
std::vector<std::string> Items(const TStrings& List) {
    std::vector<std::string> out;
    for (int i = 0; i < List.Count(); ++i) out.push_back(List.Strings(i));
    return out;
}

void SetItems(TStrings& List, const std::vector<std::string>& Items) {
    List.Clear();
    for (const auto& s : Items) List.Add(s);
}

// Every field, for comparing two objects.
std::string Fields(const TSearchProperties& P) {
    // The four one-digit flags are packed without separators, in the order SelectedOnly,
    // FromCursor, Target, SubFolder. For example, "0110" reads SelectedOnly=0, FromCursor=1,
    // Target=1, SubFolder=0. The histories follow, tagged "s:" and "r:", so an item that moves
    // between lists changes the string.
    std::string out = P.SearchValue + "|" + P.ReplaceValue + "|" + std::to_string(P.Options) + "|" +
                      std::to_string(P.SelectedOnly) + std::to_string(P.FromCursor) + std::to_string(P.Target) +
                      std::to_string(P.SubFolder) + "|" + P.Folder + "|" + P.Mask;
    for (const auto& s : Items(P.SearchHistory())) out += "|s:" + s;
    for (const auto& s : Items(P.ReplaceHistory())) out += "|r:" + s;
    return out;
}

TEST(SearchProperties, FreshObjectAndFileDefaults) {
    TSearchProperties p;
    EXPECT_EQ(Fields(p), "||0|0000||");
    p.SearchHistory().Add("x");
    p.SetOption(OptionBit(soMatchCase), true);
    // The match-case bit is the only one that sticks. Index 16 and index -1 both leave Options as
    // it was, so it still equals 2.
    p.SetOption(16, true);  // ignored
    p.SetOption(-1, true);
    EXPECT_EQ(p.Options, 2);
    p.SetDefaults();
    EXPECT_EQ(Fields(p), "||0|0110||*.txt");

    // A missing file: the error of the file system, and the defaults hold.
    TempDir dir;
    p.SearchValue = "kept?";
    // "kept?" does not survive the failed load: the object is back at the defaults. The load
    // resets the fields before it touches the file.
    EXPECT_THROW(p.LoadFromFile(SearchSettingsFile(dir.Path())), Exception);
    EXPECT_EQ(Fields(p), "||0|0110||*.txt");
    // The folder already ends in a slash, and the result has no doubled separator.
    EXPECT_EQ(SearchSettingsFile("/a/b/"), "/a/b/orvane_search.xml");
}

TEST(SearchProperties, HistoryOrderAndLimit) {
    struct Case {
        std::vector<std::string> Before;
        std::string Value;
        std::vector<std::string> After;
    } cases[] = {
        {{"ABC", "x", "y"}, "abc", {"ABC", "x", "y"}},  // found first: swapped with itself
        {{"ABC", "x", "y"}, "y", {"y", "x", "ABC"}},    // found: swapped with the first
        {{"ABC", "x", "y"}, "", {"ABC", "x", "y"}},     // empty: not recorded
        {{"ABC", "x"}, "z", {"z", "ABC", "x"}},
        {{"x", sj("ＡＢＣ")}, sj("ａｂｃ"), {sj("ＡＢＣ"), "x"}},  // full-width letters fold too
        // ャ (83 61) and ア (83 41) differ only in a trail byte that looks like a letter.
        {{sj("ア")}, sj("ャ"), {sj("ャ"), sj("ア")}},
    };
    // Each case runs on both histories, because the search and replace histories are added to
    // through separate methods.
    for (const Case& c : cases) {
        TSearchProperties p;
        SetItems(p.SearchHistory(), c.Before);
        SetItems(p.ReplaceHistory(), c.Before);
        p.SearchValue = p.ReplaceValue = c.Value;
        p.AddSearchHistory();
        p.AddReplaceHistory();
        EXPECT_EQ(Items(p.SearchHistory()), c.After) << c.Value;
        EXPECT_EQ(Items(p.ReplaceHistory()), c.After) << c.Value;
    }

    TSearchProperties p;
    // 33 adds against a limit of 32. The newest is at index 0, and the first value added falls off
    // the end.
    for (int i = 0; i < 33; ++i) {
        p.SearchValue = 's' + std::to_string(i);
        p.AddSearchHistory();
    }
    ASSERT_EQ(p.SearchHistory().Count(), 32);
    EXPECT_EQ(p.SearchHistory().Strings(0), "s32");
    EXPECT_EQ(p.SearchHistory().Strings(31), "s1");  // s0, the oldest, went out

    // A file may bring more than the limit: kept as loaded, cut at the next add.
    TempDir dir;
    const std::string path = dir / "s.xml";
    std::string values;
    for (int i = 0; i < 40; ++i) {
        values += "<value>v";
        values += std::to_string(i);
        values += "</value>";
    }
    Put(path, "<orvane><searchproperties version=\"1.0\"><searchhistory>" + values + "</searchhistory></searchproperties></orvane>");
    p.LoadFromFile(path);
    EXPECT_EQ(p.SearchHistory().Count(), 40);
    p.SearchValue = "new";
    p.AddSearchHistory();
    ASSERT_EQ(p.SearchHistory().Count(), 32);
    // After the add, "new" is at 0 and v0..v30 fill indexes 1..31. That makes 32 items, and
    // v31..v39 are dropped.
    EXPECT_EQ(p.SearchHistory().Strings(31), "v30");
}

TEST(SearchProperties, GoldenFileWrittenAndReadBack) {
    TSearchProperties p;
    p.SetDefaults();
    p.SearchValue = "find";
    p.ReplaceValue = "";
    p.SetOption(OptionBit(soDown), true);
    p.SetOption(OptionBit(soMatchCase), true);
    p.SetOption(OptionBit(soWholeFile), true);
    p.SelectedOnly = true;
    SetItems(p.SearchHistory(), {"find", "b"});
    p.Target = stFolder;
    p.Folder = "/home/user";
    p.Mask = "*.txt;*.html";
    p.SubFolder = true;
    TempDir dir;
    const std::string path = SearchSettingsFile(dir.Path());
    p.SaveToFile(path);
    const std::string items = sj("個のアイテム");
    // The expected file shows several rules. Options are written in a fixed order (matchcase,
    // down, wholefile), not the order they were set. An empty ReplaceValue becomes a self-closing
    // element. fromcursor="true" comes from SetDefaults. stFolder is written as target="2". Each
    // history opens with a comment that starts with its item count. The file ends in CRLF.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><orvane><searchproperties version=\"1.0\">"
              "<searchvalue>find</searchvalue><replacevalue/>"
              "<flag selectedonly=\"true\" fromcursor=\"true\"/>"
              "<options><matchcase/><down/><wholefile/></options>"
              "<searchhistory><!--2" + items + "--><value>find</value><value>b</value></searchhistory>"
              "<replacehistory><!--0" + items + "--></replacehistory>"
              "<filesearch target=\"2\" subfolder=\"true\"><folder>/home/user</folder><mask>*.txt;*.html</mask></filesearch>"
              "</searchproperties></orvane>\r\n");
    TSearchProperties q;
    q.LoadFromFile(path);
    EXPECT_EQ(Fields(q), Fields(p));
    TSearchProperties copy;
    copy.Assign(q);
    EXPECT_EQ(Fields(copy), Fields(p));
    TStringList other;
    // Assign accepts only another TSearchProperties. A string list is refused with EConvertError.
    EXPECT_THROW(copy.Assign(other), EConvertError);
}

TEST(SearchProperties, TheRegularExpressionOptionIsAnElementOfItsOwnAndOffWhenAbsent) {
    TempDir dir;
    const std::string path = SearchSettingsFile(dir.Path());
    Put(path, "<orvane><searchproperties version=\"1.0\"><options><down/></options></searchproperties></orvane>");
    TSearchProperties p;
    p.LoadFromFile(path);
    // Options equals soDown exactly, so an options block without a regexp element leaves that
    // option off.
    EXPECT_EQ(p.Options, soDown);
    p.SetOption(OptionBit(soRegExp), true);
    p.SaveToFile(path);
    // On save, regexp is written as its own element after down.
    EXPECT_NE(ReadFileBytes(path).find("<options><down/><regexp/></options>"), std::string::npos);
    TSearchProperties q;
    q.LoadFromFile(path);
    EXPECT_EQ(q.Options, soDown | soRegExp);
}

// Strings with every character XML must escape, line breaks and Shift_JIS trail bytes come back
// as they were; so do paths outside code page 932.
TEST(SearchProperties, EveryCharacterRoundTrips) {
    const std::vector<std::string> values = {
        "href=\"", "<a title=\"x > y\">", "a & b &amp; &lt;", "'", "line\r\nbreak", "]]>", "-->",
        sj("ソ表能\\"), "  spaces  ", "\t",
    };
    TSearchProperties p;
    p.SearchValue = values[0];
    p.ReplaceValue = values[1];
    SetItems(p.SearchHistory(), values);
    // The replace history gets the same values in reverse, so a mix-up between the two lists would
    // show in Fields.
    SetItems(p.ReplaceHistory(), {values.rbegin(), values.rend()});
    p.Folder = "/tmp/検索/ñ😀";  // UTF-8, partly outside code page 932
    p.Mask = "*.txt;\xFF\xFE*";  // not even UTF-8: kept as bytes
    TempDir dir;
    const std::string path = dir / "s.xml";
    p.SaveToFile(path);
    TSearchProperties q;
    q.LoadFromFile(path);
    EXPECT_EQ(Fields(q), Fields(p));

    // A path that code page 932 holds is written in it.
    p.Folder = "/tmp/検索";
    p.SaveToFile(path);
    // The load turns the bytes back into the UTF-8 string, so Folder compares equal at the next
    // check.
    EXPECT_NE(ReadFileBytes(path).find("<folder>/tmp/" + sj("検索") + "</folder>"), std::string::npos);
    q.LoadFromFile(path);
    EXPECT_EQ(q.Folder, p.Folder);
}

TEST(SearchProperties, RefusedFilesAreKeptAside) {
    // Each case pairs the file's content with the reason expected in the error message. The PNG
    // case is built with an explicit length of 12 so that the embedded zero bytes stay in the
    // string.
    struct Case {
        std::string Text;
        const char* Reason;
    } cases[] = {
        {"<other><searchproperties version=\"1.0\"/></other>", "Orvane のファイルではありません"},
        {std::string("\x89PNG\r\n\x1A\n\0\0<", 12), "Orvane のファイルではありません"},
        {"<orvane><searchproperties><searchvalue>x</searchvalue></searchproperties></orvane>",
         "version1.0以外のファイルは読み込めません"},
        {"<orvane><searchproperties version=\"1.1\"/></orvane>", "version1.0以外のファイルは読み込めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TempDir dir;
        const std::string path = dir / "orvane_search.xml";
        // The plain .bak name is already taken, so the refused file has to go to .bak2. The older
        // backup must stay untouched.
        Put(dir / "orvane_search.xml.bak", "an older backup");
        Put(path, c.Text);
        TSearchProperties p;
        p.SearchValue = "before";
        try {
            p.LoadFromFile(path);
            ADD_FAILURE();
        } catch (const Exception& e) {
            // The message has three parts joined by carriage returns: the path, the reason, and
            // the name under which the file was kept.
            EXPECT_EQ(e.Message(), path + "\r" + c.Reason + "\r元のファイルは orvane_search.xml.bak2 という名前で残しました");
        }
        // "before" is gone, so a refused file still leaves the object at the defaults.
        EXPECT_EQ(Fields(p), "||0|0110||*.txt");
        EXPECT_EQ(ReadFileBytes(path + ".bak2"), c.Text);
        EXPECT_EQ(ReadFileBytes(path + ".bak"), "an older backup");
        // The refused file is moved, not copied, so no file is left at the settings path.
        EXPECT_FALSE(fs::exists(path));
        // The save at exit makes a new file and leaves the refused one alone.
        p.SaveToFile(path);
        TSearchProperties q;
        q.LoadFromFile(path);
        EXPECT_EQ(Fields(q), Fields(p));
        EXPECT_EQ(ReadFileBytes(path + ".bak2"), c.Text);
    }
}

TEST(SearchProperties, ASaveNeverOverwritesWhatItWouldRefuse) {
    TempDir dir;
    const std::string path = dir / "s.xml";
    const std::string foreign = "<orvane><searchproperties version=\"2.0\"><new/></searchproperties></orvane>";
    Put(path, foreign);
    TSearchProperties p;
    p.SetDefaults();
    // The file names a version this code would refuse to load, so the save throws instead of
    // replacing it, and the bytes stay as they were.
    EXPECT_THROW(p.SaveToFile(path), Exception);
    EXPECT_EQ(ReadFileBytes(path), foreign);
    // Nor a file it cannot read.
    fs::remove(path);
    fs::create_directory(path);
    // A directory at the path cannot be read as settings, so the save throws and the directory
    // survives.
    EXPECT_THROW(p.SaveToFile(path), Exception);
    EXPECT_TRUE(fs::is_directory(path));
    // A blank file is no settings at all: read as none, written over.
    fs::remove(path);
    Put(path, "\r\n  ");
    // Loading whitespace alone does not throw, and the save that follows writes a complete
    // settings element.
    p.LoadFromFile(path);
    p.SaveToFile(path);
    EXPECT_NE(ReadFileBytes(path).find("<searchproperties version=\"1.0\">"), std::string::npos);
}

TEST(SearchProperties, OtherContentOfTheFileStays) {
    TempDir dir;
    const std::string path = dir / "s.xml";
    const std::string head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!-- mine -->\r\n<orvane>\r\n  <Other a='1'>x</Other>\r\n  ";
    const std::string tail = "\r\n  <more/>\r\n</orvane>\r\n";
    Put(path, head + "<searchproperties version=\"1.0\"><searchvalue>old</searchvalue></searchproperties>" + tail);
    TSearchProperties p;
    p.LoadFromFile(path);
    EXPECT_EQ(p.SearchValue, "old");
    p.SearchValue = "new";
    p.SaveToFile(path);
    const std::string saved = ReadFileBytes(path);
    // Everything around the settings element is kept byte for byte, except that the single-quoted
    // attribute comes back double-quoted.
    EXPECT_EQ(saved.substr(0, head.size()), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!-- mine -->\r\n<orvane>\r\n  <Other a=\"1\">x</Other>\r\n  ");
    EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
    EXPECT_NE(saved.find("<searchvalue>new</searchvalue>"), std::string::npos);
}

TEST(SearchProperties, DamagedFilesReadAsFarAsTheyGo) {
    struct Case {
        std::string Text;
        std::string Expected;  // Fields after loading
    } cases[] = {
        // Cut off in the middle of the histories.
        {"<orvane><searchproperties version=\"1.0\"><searchvalue>a</searchvalue><flag selectedonly=\"true\"/>"
         "<searchhistory><value>h1</value><value>h2",
         "a||0|1110||*.txt|s:h1|s:h2\r\n"},
        // Values that are not what they should be keep the defaults; unknown options are ignored.
        {"<orvane><searchproperties version=\"1.0\"><flag fromcursor=\"TRUE\"/><options><down/><bogus/></options>"
         "<filesearch target=\"x\" subfolder=\"yes\"/></searchproperties></orvane>",
         "||1|0010||*.txt"},
        {"<orvane><searchproperties version=\"1.0\"><filesearch target=\"7\"/></searchproperties></orvane>",
         "||0|0110||*.txt"},
        {"<orvane><searchproperties version=\"1.0\"><filesearch target=\"0\"><folder/></filesearch></searchproperties></orvane>",
         "||0|0100||*.txt"},
        // No searchproperties: the defaults.
        {"<orvane/>", "||0|0110||*.txt"},
    };
    TempDir dir;
    const std::string path = dir / "s.xml";
    // One path serves every case, and each Put overwrites the previous content.
    for (const Case& c : cases) {
        Put(path, c.Text);
        TSearchProperties p;
        p.LoadFromFile(path);
        EXPECT_EQ(Fields(p), c.Expected) << c.Text;
    }
}

}  // namespace
}  // namespace orvane
