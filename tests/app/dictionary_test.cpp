// Dictionary conversion: parsing, both modes, the index against the plain list order, hostile
// dictionaries, finding dictionary files and the dialog's working copy.
#include "app/dictionary.h"
#include "app/dictionaryfiles.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace orvane {
namespace {

using test::sj;
namespace fs = std::filesystem;

std::string Convert(const std::vector<std::string>& Dictionary, const std::string& Text, bool OnceOnly) {
    const TJisyoWordList words = LoadDictionaryWords(Dictionary);
    const std::string indexed = ConvertText(Text, words, OnceOnly);
    EXPECT_EQ(indexed, ConvertTextInListOrder(Text, words, OnceOnly)) << "index and list order differ on " << Text;
    return indexed;
}

TEST(Dictionary, EntriesAndHeader) {
    const std::vector<std::string> lines = {"//題名", "no header line", "//comment", "ab||c",  "aa|a||X",
                                            "abc",    "|x||y",          "//note",    "x|||y", "",
                                            "k||r|s||t"};
    const TDictionaryHeader h = ReadDictionaryHeader(lines);
    EXPECT_EQ(h.Title, "題名");
    EXPECT_EQ(h.Author, "");  // line 2 is no "//" line: it is an entry
    EXPECT_EQ(h.Comment, "comment");

    const TJisyoWordList expected = {{"no header line", ""}, {"abc", ""}, {"ab", "c"}, {"aa", "X"},
                                     {"a", "X"},            {"k", "r|s||t"}};
    EXPECT_EQ(LoadDictionaryWords(lines), expected);
    EXPECT_EQ(ReadDictionaryHeader({"first||entry"}).Title, "");

    // ポ is 83 7C: its second byte is "|", which neither splits keys nor makes "||" or "|||".
    const TJisyoWordList katakana = {{sj("ポスト"), sj("ポ")}, {sj("ボポ"), sj("ポ")}};
    EXPECT_EQ(LoadDictionaryWords({sj("ポスト|ボポ||ポ")}), katakana);
    EXPECT_EQ(LoadDictionaryWords({sj("ポ")}), (TJisyoWordList{{sj("ポ"), ""}}));
}

TEST(Dictionary, ConversionTable) {
    struct {
        std::vector<std::string> Dictionary;
        std::string Text, OnceOnly, Repeated;
    } cases[] = {
        // The longer key is tried first; only the repeated mode works on what it made.
        {{"ab||c", "c||d"}, "abc", "cd", "dd"},
        {{"aa|a||X"}, "aaa", "XX", "XX"},
        {{"abc"}, "xabcyabc\r\n", "xy\r\n", "xy\r\n"},
        // Two-byte keys and characters that no key matches are kept whole.
        {{sj("カタ||かた")}, sj("カタカナ漢字"), sj("かたカナ漢字"), sj("かたカナ漢字")},
        // Trail-byte traps: "\" is the second byte of ソ (83 5C), "A" that of ア (83 41).
        {{"\\||/"}, sj("ソ\\"), sj("ソ/"), sj("ソ/")},
        {{"A||B"}, sj("アA"), sj("アB"), sj("アB")},
        // A key that ends inside a character never matches it.
        {{"\x83||?"}, sj("ソ"), sj("ソ"), sj("ソ")},
        // A key that is its own replacement, or part of it, ends after one pass.
        {{"a||a"}, "aaa", "aaa", "aaa"},
        {{"a||aa"}, "aba", "aabaa", "aabaa"},
        // A deletion joins text that a later (shorter) key then matches in the repeated mode.
        {{"xyz", "ab||Q"}, "axyzb", "ab", "Q"},
        // No entries: the text stays.
        {{"//title", "|x"}, "abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.Dictionary, c.Text, true), c.OnceOnly) << c.Text;
        EXPECT_EQ(Convert(c.Dictionary, c.Text, false), c.Repeated) << c.Text;
    }
}

// The index must give what trying the words in list order gives, on texts and keys made of
// bytes that form traps: lead bytes, trail bytes that are ASCII, deletions, equal keys.
TEST(Dictionary, IndexAgreesWithListOrderOnRandomDictionaries) {
    std::mt19937 rng(33);
    const char alphabet[] = {'a', 'b', 'A', '\\', '\x83', '\x82', '\xA0', '\n'};
    auto random = [&](std::size_t MaxLength) {
        std::string s(rng() % (MaxLength + 1), ' ');
        for (char& c : s) c = alphabet[rng() % sizeof alphabet];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> dictionary;
        for (int i = int(rng() % 8); i >= 0; --i) {
            std::string key = random(3);
            if (key.empty() || key.find('|') != std::string::npos) continue;
            dictionary.push_back(key + "||" + random(4));
        }
        const std::string text = random(60);
        Convert(dictionary, text, true);
        Convert(dictionary, text, false);
    }
}

TEST(Dictionary, ShippedDictionaryMakesHalfWidthKatakanaFullWidth) {
    const std::vector<std::string> lines = ReadDictionaryFile(ORVANE_SHIPPED_DICTIONARY);
    EXPECT_EQ(ReadDictionaryHeader(lines).Title, sj("半角カナを全角カナに"));
    // Voiced and semi-voiced pairs become one character; the rest stays.
    for (bool onceOnly : {true, false})
        EXPECT_EQ(Convert(lines, sj("ﾃﾞｨｽﾌﾟﾚｲ, ﾊﾞｰｼﾞｮﾝ｡ 漢字\r\n"), onceOnly), sj("ディスプレイ, バージョン。 漢字\r\n"));
}

TEST(Dictionary, ApplyKeepsLinesAndEndsEveryLine) {
    std::vector<std::string> lines = {"abc", "cab"};
    ApplyDictionary(lines, {"//t", "ab||X"}, true);
    EXPECT_EQ(lines, (std::vector<std::string>{"Xc", "cX"}));
    std::vector<std::string> same = {"abc"};
    ApplyDictionary(same, {"//only a title"}, true);
    EXPECT_EQ(same, std::vector<std::string>{"abc"});
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
}

TEST(Dictionary, GrowingWithoutEndIsStoppedAndChangesNothing) {
    // Each word doubles the text: 24 of them would make 16 M times the text.
    std::vector<std::string> dictionary;
    for (char c = 'a'; c < 'a' + 24; ++c) dictionary.push_back(std::string(1, c) + "||" + std::string(2, char(c + 1)));
    const TJisyoWordList words = LoadDictionaryWords(dictionary);
    const std::string text(64, 'a');
    EXPECT_THROW(ConvertText(text, words, false, 1 << 20), EDictionaryTooLarge);
    EXPECT_THROW(ConvertText(text, {{"a", std::string(1 << 15, 'x')}}, true, 1 << 20), EDictionaryTooLarge);
}

struct TempDir {
    fs::path Path = fs::temp_directory_path() / ("orvane-dict-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(Path); }
    ~TempDir() { fs::remove_all(Path); }
    void Write(const fs::path& Rel, const std::string& Bytes) const {
        fs::create_directories((Path / Rel).parent_path());
        std::ofstream(Path / Rel, std::ios::binary) << Bytes;
    }
};

TEST(DictionaryFiles, HostileFilesLoadOrAreRefused) {
    TempDir dir;
    // Damaged bytes (a lone lead byte, a zero byte, bare CRs) load; their keys are used as written.
    const char damaged[] = "//t\rab\x83||x\r\0||zero\ny||z";
    dir.Write("damaged.jis", std::string(damaged, sizeof damaged - 1));
    const std::vector<std::string> lines = ReadDictionaryFile((dir.Path / "damaged.jis").string());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(LoadDictionaryWords(lines).size(), 3u);

    // Too large: refused with a message before anything is read.
    {
        std::ofstream big(dir.Path / "big.jis", std::ios::binary);
    }
    fs::resize_file(dir.Path / "big.jis", kMaxDictionarySize + 1);
    EXPECT_THROW(ReadDictionaryFile((dir.Path / "big.jis").string()), std::runtime_error);
    // A FIFO would block a read for ever.
    ASSERT_EQ(::mkfifo((dir.Path / "fifo.jis").c_str(), 0600), 0);
    EXPECT_THROW(ReadDictionaryFile((dir.Path / "fifo.jis").string()), std::runtime_error);
    EXPECT_THROW(ReadDictionaryFile((dir.Path / "missing.jis").string()), std::runtime_error);
}

TEST(DictionaryFiles, TenMegabyteDictionaryLoadsAndConverts) {
    // 10 MB of entries: parsed and indexed, then used on a text in both modes.
    std::vector<std::string> lines;
    std::size_t bytes = 0;
    for (int i = 0; bytes < (10u << 20); ++i) {
        lines.push_back(std::string("w").append(std::to_string(i)).append("||W").append(std::to_string(i)));
        bytes += lines.back().size() + 2;
    }
    const TJisyoWordList words = LoadDictionaryWords(lines);
    EXPECT_EQ(ConvertText("w1 w99 w123456 x", words, true), "W1 W99 W123456 x");
    EXPECT_EQ(ConvertText("w1 w99 x", words, false), "W1 W99 x");
}

TEST(DictionaryFiles, FoundInEveryFolderInOrder) {
    TempDir dir;
    dir.Write("settings/z.jis", "//Zeta\r\n//someone\r\n//about it\r\na||b\r\n");
    dir.Write("settings/a.jis", "x||y\r\n");
    dir.Write("settings/sub/b.JIS", "//Beta\r\n");
    dir.Write("settings/notes.txt", "");
    dir.Write("program/c.jis", "//gamma\r\n");
    fs::create_directory_symlink(dir.Path / "settings", dir.Path / "program" / "link");
    const auto found = FindDictionaries({(dir.Path / "settings").string(), (dir.Path / "program").string(),
                                         (dir.Path / "missing").string()});
    std::vector<std::string> names;
    for (const auto& d : found) names.push_back(d.FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"a.jis", "z.jis", "b.JIS", "c.jis"}));
    EXPECT_EQ(found[1].Title, "Zeta");
    EXPECT_EQ(found[1].Author, "someone");
    EXPECT_EQ(found[1].Comment, "about it");
    ASSERT_EQ(found[1].Date.size(), 19u);  // yyyy/mm/dd hh:nn:ss
    EXPECT_EQ(found[1].ShortDate(), found[1].Date.substr(2, 8));
}

TEST(DictionaryFiles, DialogModelSortsSelectsAndEnables) {
    std::vector<TDictionaryInfo> rows = {{"/p/b.jis", "b.jis", "beta", "", "", "2024/01/02 00:00:00"},
                                         {"/p/a.jis", "a.jis", "Gamma", "", "", "2023/05/06 00:00:00"},
                                         {"/p/c.jis", "c.jis", "ALPHA", "", "", "2025/01/01 00:00:00"}};
    TConvertDialogModel m(rows, true);
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_TRUE(m.OnceOnly);
    EXPECT_TRUE(m.OkEnabled());
    m.SortBy(TConvertDialogModel::colTitle);  // letter case does not count
    EXPECT_EQ(m.CellText(0, TConvertDialogModel::colTitle), "ALPHA");
    EXPECT_EQ(m.SelectedDictionary()->FileName, "b.jis");  // the selection stays with its dictionary
    m.SortBy(TConvertDialogModel::colDate);
    EXPECT_EQ(m.CellText(0, TConvertDialogModel::colDate), "23/05/06");

    EXPECT_FALSE(TConvertDialogModel(rows, false).OkEnabled());  // no document to convert
    TConvertDialogModel none({}, true);
    EXPECT_TRUE(none.NoDictionaries());
    EXPECT_FALSE(none.OkEnabled());
    EXPECT_FALSE(none.EditEnabled());
}

}  // namespace
}  // namespace orvane
