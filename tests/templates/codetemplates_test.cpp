// The template store: the built-in set, the expansion (alone and into an editor, with
// characters outside the code page), the file with its hand-written shapes and refusals, and the
// pop-up's choosing and placing rules.
#include "templates/codetemplates.h"

#include "base/exceptions.h"
#include "editor/controller.h"
#include "editor/fakesurface.h"
#include "files/unicode.h"
#include "support/sj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvane {
namespace {

using test::sj;
namespace fs = std::filesystem;

// Reads the whole file as raw bytes so that line breaks and non-ASCII bytes are compared exactly.
std::string ReadBytes(const fs::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it closes, and the bytes are flushed, before the function returns.
void WriteBytes(const fs::path& Path, std::string_view Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
}

// Each test gets its own new folder under /tmp. The destructor removes the folder and everything
// in it, including any .bak file or FIFO a test left behind.
struct TempFolder {
    fs::path Path;
    TempFolder() {
        // mkdtemp replaces the trailing X's in this writable buffer with a unique name and creates
        // the folder.
        char name[] = "/tmp/orvane-templates-XXXXXX";
        Path = ::mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(Path); }
    // The template file's path inside this folder, as the code under test names it.
    std::string File() const { return CodeTemplatesFile(Path.string()); }
};

// Turns every lone CR, lone LF and CR LF into CR LF. For example, "a\rb\r\nc\n" becomes
// "a\r\nb\r\nc\r\n": the CR of a CR LF pair is skipped and its LF is written as the pair.
std::string WithCrLf(std::string S) {
    std::string out;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') continue;
        out += S[i] == '\r' || S[i] == '\n' ? std::string("\r\n") : std::string(1, S[i]);
    }
    return out;
}

// The built-in set has 28 templates: HTML at indexes 0 to 5 and Delphi from 6 on. Groups are
// listed in order of first appearance.
TEST(CodeTemplateList, BuiltInSetAndListOperations) {
    TCodeTemplateList2 list;
    ASSERT_EQ(list.Count(), 28);
    EXPECT_EQ(list.Groups(), (std::vector<std::string>{"HTML", "Delphi"}));
    EXPECT_EQ(list.Get(1), (TCodeTemplate2{"HTML", "a", "リンク", "<a href=\"|\">#SELECTION</a>"}));
    EXPECT_EQ(list.Get(5).Name, "comment");
    EXPECT_EQ(list.Get(6).Name, "arrayd");
    EXPECT_EQ(list.Get(27), (TCodeTemplate2{"Delphi", "withs", "with 文（begin なし）", "with | do"}));

    // A template without a name is refused with -1. An empty caption and empty code are accepted,
    // and the template is appended at the end.
    EXPECT_EQ(list.Add({"G", "", "no name", "x"}), -1);
    EXPECT_EQ(list.Add({"G", "n", "", ""}), 28);
    // Removes the first built-in, "b", so "a" moves to index 0. The count is back to 28 because
    // one template was added.
    list.Delete(0);
    EXPECT_EQ(list.Get(0).Name, "a");
    EXPECT_EQ(list.Groups(), (std::vector<std::string>{"HTML", "Delphi", "G"}));
    EXPECT_THROW(list.Get(28), EStringListError);
    EXPECT_THROW(list.Put(-1, {}), EStringListError);
    EXPECT_THROW(list.Delete(28), EStringListError);

    // Clear empties the new list first, so the count of 28 afterwards comes from Assign alone.
    // LoadDefaults then replaces the copy with the built-in set.
    TCodeTemplateList2 copy;
    copy.Clear();
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 28);
    copy.LoadDefaults();
    EXPECT_EQ(copy.Get(0).Name, "b");
}

// ---- expansion

struct ExpandCase {
    const char* name;
    std::string code, selection, text;
    int caret;
};

// The first '|' marks the caret and is removed. The first #SELECTION is replaced by the selection.
// Every line break in the code becomes CR LF, and the caret is a byte offset into the result.
// Example: "<a href=\"" is 9 bytes, so the caret is at 9. In "#SELECTION=|;" with "x|y", the
// marker is found in the code, not in the inserted text, so the caret is 4, just after "x|y=".
TEST(ExpandTemplateText, Table) {
    const ExpandCase cases[] = {
        {"link around the selection", "<a href=\"|\">#SELECTION</a>", "link", "<a href=\"\">link</a>", 9},
        {"no marker: caret after the text", "<b>#SELECTION</b>", "x", "<b>x</b>", 8},
        {"no #SELECTION drops the selection", "<!--|-->", "gone", "<!---->", 4},
        {"the second #SELECTION stays", "#SELECTION|#SELECTION", "ab", "ab#SELECTION", 2},
        {"the second '|' stays", "a|b|c", "", "ab|c", 1},
        {"marker after CR", "try\r  |\rend;", "", "try\r\n  \r\nend;", 7},
        {"marker after LF", "try\n  |\nend;", "", "try\r\n  \r\nend;", 7},
        {"marker after CR LF", "try\r\n  |\r\nend;", "", "try\r\n  \r\nend;", 7},
        {"marker right after a break", "x\r|", "", "x\r\n", 3},
        {"selection with a break before the marker", "<p>#SELECTION|</p>", "a\r\nb", "<p>a\r\nb</p>", 7},
        {"a '|' in the selection is text", "<b>#SELECTION</b>", "a|b", "<b>a|b</b>", 10},
        {"a '|' in the selection before the marker", "#SELECTION=|;", "x|y", "x|y=;", 4},
        // ポ is 83 7C: its trail byte is no marker, and the character stays whole.
        {"two-byte text around the marker", sj("ポ|ポ"), "", sj("ポポ"), 2},
        {"a trail byte that looks like '|'", sj("ポ"), "", sj("ポ"), 2},
        {"two-byte selection", "<b>#SELECTION</b>|", sj("日本"), "<b>" + sj("日本") + "</b>", 11},
        {"empty code", "", "sel", "", 0},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TTemplateExpansion x = ExpandTemplateText(c.code, c.selection);
        EXPECT_EQ(x.Text, c.text);
        EXPECT_EQ(x.CaretOffset, c.caret);
    }
}

// An editor shown on a fake drawing surface, 60 columns by 18 rows, so that no real window is
// needed.
struct ExpandEditor : testing::Test {
    test::TFakeSurface Surface;
    TEditorController Editor{&Surface};
    ExpandEditor() { test::ShowEditor(Editor, Surface, 60, 18, true); }
    // Converts the editor's text back to UTF-8 through the editor's own character map. This
    // recovers characters that have no code-page form.
    std::string Utf8Text() { return SjisToUtf8(Editor.Lines().GetTextStr(), Editor.CharMap(), nullptr); }
};

// The selected "link" starts at 4, and the marker sits 9 bytes into the expansion, so the caret
// lands at 13 with nothing selected. The whole expansion is undone in one step.
TEST_F(ExpandEditor, SelectionReplacedCaretPlacedOneUndoStep) {
    Editor.Lines().SetTextStr("see link now");
    Editor.SetSelStart(4);
    Editor.SetSelLength(4);
    ExpandCodeTemplate(Editor, "<a href=\"|\">#SELECTION</a>");
    EXPECT_EQ(Editor.Lines().GetTextStr(), "see <a href=\"\">link</a> now");
    EXPECT_EQ(Editor.SelStart(), 13);
    EXPECT_FALSE(Editor.Selected());
    Editor.Undo();
    EXPECT_EQ(Editor.Lines().GetTextStr(), "see link now");

    // A built-in with lone CRs: the caret after the two blanks of the second line.
    Editor.Lines().SetTextStr("");
    // Index 6 is the first Delphi template, so this picks the sixteenth Delphi entry.
    ExpandCodeTemplate(Editor, TCodeTemplateList2().Get(6 + 15).Code);  // trye
    EXPECT_EQ(Editor.Row(), 1);
    EXPECT_EQ(Editor.Col(), 2);
    Editor.InsertText("Run;");
    // The built-in's lone CRs arrive in the editor as CR LF.
    EXPECT_EQ(Editor.Lines().GetTextStr(), "try\r\n  Run;\r\nexcept\r\n\r\nend;");
}

TEST_F(ExpandEditor, CharactersOutsideTheCodePageComeBack) {
    // Taken from one document, through its map, and given to another that keeps them.
    test::TFakeSurface otherSurface;
    TEditorController source{&otherSurface};
    test::ShowEditor(source, otherSurface, 60, 18, true);
    // These characters come from a first editor, are converted through its map, and become
    // template code. They must survive the file and expansion into a second editor.
    source.InputUtf8("é😀表");
    source.SelectAll();
    const std::string code = "<p>" + SjisToUtf8(source.SelText(), source.CharMap(), nullptr) + "|</p>";
    EXPECT_EQ(code, "<p>é😀表|</p>");

    TCodeTemplateList2 list;
    list.Clear();
    // Every field holds non-ASCII text, so the round trip covers the group, name and caption as
    // well as the code.
    list.Add({"Ü群", "ñame", "😀 caption", code});
    TempFolder folder;
    list.SaveToFile(folder.File());
    TCodeTemplateList2 back;
    back.LoadFromFile(folder.File());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Get(0), list.Get(0));

    ExpandCodeTemplate(Editor, back.Get(0).Code);
    EXPECT_EQ(Utf8Text(), "<p>é😀表</p>");
    EXPECT_EQ(Editor.SelStart(), 3 + 6);  // é and 😀 take a two-byte code each
}

// Expanding into a read-only editor leaves its text unchanged.
TEST_F(ExpandEditor, WriteProtectedEditorIsLeftAlone) {
    Editor.Lines().SetTextStr("x");
    Editor.SetReadOnly(true);
    ExpandCodeTemplate(Editor, "abc|");
    EXPECT_EQ(Editor.Lines().GetTextStr(), "x");
}

// ---- the file

TEST(CodeTemplateFile, WrittenShapeAndRoundTrip) {
    TempFolder folder;
    TCodeTemplateList2 list;
    list.Clear();
    list.Add({"HTML", "q", "引用", "<q title=\"a & b\">#SELECTION|</q>"});
    list.Add({"C", "main", "", "int main()\r{\r\t|\r}"});
    list.SaveToFile(folder.File());
    EXPECT_EQ(ReadBytes(folder.File()),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><orvane><codetemplates version=\"1.0\"><!--2" + sj("個のテンプレートがあります") + "-->"
              "<template><name>q</name><group>HTML</group><caption>" + sj("引用") + "</caption>"
              "<code>&lt;q title=&quot;a &amp; b&quot;&gt;#SELECTION|&lt;/q&gt;</code></template>"
              "<template><name>main</name><group>C</group><caption/>"
              "<code>int main()\r\n{\r\n\t|\r\n}</code></template></codetemplates></orvane>\r\n");

    TCodeTemplateList2 back;
    back.LoadFromFile(folder.File());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(0), list.Get(0));
    // The lone CRs written as CR LF read back as CR LF.
    EXPECT_EQ(back.Get(1).Code, "int main()\r\n{\r\n\t|\r\n}");

    // The built-in set comes back whole (its lone CRs as CR LF, which expand alike).
    TCodeTemplateList2 defaults;
    defaults.SaveToFile(folder.File());
    back.LoadFromFile(folder.File());
    ASSERT_EQ(back.Count(), defaults.Count());
    for (int i = 0; i < back.Count(); ++i) {
        TCodeTemplate2 expected = defaults.Get(i);
        expected.Code = WithCrLf(expected.Code);
        EXPECT_EQ(back.Get(i), expected) << i;
    }
}

// A reader of hand-written files must accept any element order and skip unknown elements. It
// leaves out templates whose name is empty or missing, decodes entities, and reads a lone LF in
// code as CR LF.
TEST(CodeTemplateFile, HandWrittenShapes) {
    TempFolder folder;
    WriteBytes(folder.File(),
               "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
               "<!-- written by hand -->\n"
               "<orvane>\n"
               "  <codetemplates version=\"1.0\">\n"
               "    <template>\n"
               "      <group>Perl</group><name>sub</name>\n"  // another order
               "      <code>sub | {\n}</code>\n"               // no caption
               "      <note>ignored</note>\n"
               "    </template>\n"
               "    <template><name></name><code>no name: skipped</code></template>\n"
               "    <template><group>x</group></template>\n"  // no name element: skipped
               "    <template><name>" + sj("日本") + "</name><caption>&lt;&amp;&gt;&quot;</caption></template>\n"
               "    <other>kept aside</other>\n"
               "  </codetemplates>\n"
               "</orvane>\n");
    TCodeTemplateList2 list;
    list.LoadFromFile(folder.File());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), (TCodeTemplate2{"Perl", "sub", "", "sub | {\r\n}"}));
    // A template without group or code elements keeps empty strings for both.
    EXPECT_EQ(list.Get(1), (TCodeTemplate2{"", "日本", "<&>\"", ""}));

    // A file cut short: what was whole is read, nothing raises.
    WriteBytes(folder.File(), "<orvane><codetemplates version=\"1.0\"><template><name>whole</name><code>x|</code>"
                              "</template><template><name>cut</name><code>abc");
    list.LoadFromFile(folder.File());
    // Only the complete first template is certain to be read. Whether the cut one is kept is left
    // open.
    ASSERT_GE(list.Count(), 1);
    EXPECT_EQ(list.Get(0), (TCodeTemplate2{"", "whole", "", "x|"}));

    // Without "codetemplates": an empty list, no error. A blank file: the built-in set.
    WriteBytes(folder.File(), "<orvane><searchproperties version=\"1.0\"/></orvane>");
    list.LoadFromFile(folder.File());
    EXPECT_EQ(list.Count(), 0);
    WriteBytes(folder.File(), " \r\n");
    list.LoadFromFile(folder.File());
    // A file with only blank space loads the 28 built-ins, unlike the file above that has no
    // template section and gives an empty list.
    EXPECT_EQ(list.Count(), 28);
}

// A save replaces only the template section. Elements before and after it, the section's other
// attributes and their order all stay as they are.
TEST(CodeTemplateFile, SaveKeepsTheRestOfTheFile) {
    TempFolder folder;
    const std::string search = "<searchproperties version=\"1.0\"><searchvalue>" + sj("検索") +
                               "</searchvalue></searchproperties>";
    WriteBytes(folder.File(), "<orvane>" + search +
                                  "<codetemplates version=\"0.9\" owner=\"me\"><template><name>old</name></template>"
                                  "</codetemplates><tail/></orvane>");
    TCodeTemplateList2 list;
    list.Clear();
    list.Add({"G", "new", "", "x"});
    // A file of another version is refused when read, never rewritten by a save.
    EXPECT_THROW(list.SaveToFile(folder.File()), Exception);

    WriteBytes(folder.File(), "<orvane>" + search +
                                  "<codetemplates owner=\"me\" version=\"1.0\"><template><name>old</name></template>"
                                  "</codetemplates><tail/></orvane>");
    list.SaveToFile(folder.File());
    list.SaveToFile(folder.File());  // twice: one version attribute, still
    const std::string bytes = ReadBytes(folder.File());
    // The search section stays ahead of the template section, and the attribute order owner,
    // version is kept. The count comment reads 1.
    EXPECT_NE(bytes.find("<orvane>" + search + "<codetemplates owner=\"me\" version=\"1.0\"><!--1"), std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("old"), std::string::npos);
    EXPECT_NE(bytes.find("</codetemplates><tail/></orvane>"), std::string::npos);
}

// Each refused file raises one message: the path, a CR, the reason, a CR, and the note about the
// .bak copy. The list stays empty afterwards.
TEST(CodeTemplateFile, RefusedFilesAreKeptAside) {
    struct Case {
        const char* name;
        std::string bytes, message;
    };
    const Case cases[] = {
        {"another program's root", "<settings><codetemplates version=\"1.0\"/></settings>", "Orvane のファイルではありません"},
        {"another version", "<orvane><codetemplates version=\"1.1\"/></orvane>", "version1.0以外のファイルは読み込めません"},
        {"no version", "<orvane><codetemplates/></orvane>", "version1.0以外のファイルは読み込めません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteBytes(folder.File(), c.bytes);
        TCodeTemplateList2 list;
        try {
            list.LoadFromFile(folder.File());
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), folder.File() + "\r" + c.message + "\r" +
                                                 "元のファイルは orvane_codetemplates.xml.bak という名前で残しました");
        }
        EXPECT_EQ(list.Count(), 0);
        // The first save after it makes a new file; the refused one stays as it was.
        list.Add({"G", "n", "", ""});
        list.SaveToFile(folder.File());
        // After the first save, the .bak copy still holds the refused bytes exactly, and the new
        // file reads back.
        EXPECT_EQ(ReadBytes(folder.File() + ".bak"), c.bytes);
        TCodeTemplateList2 back;
        back.LoadFromFile(folder.File());
        EXPECT_EQ(back.Count(), 1);
    }
}

// The list starts with the 28 built-ins. A failed load leaves it empty, not at the defaults. A
// failed save leaves the folder in place and makes no .bak copy.
TEST(CodeTemplateFile, UnreadablePlacesRaiseAndStayAsTheyWere) {
    TempFolder folder;
    fs::create_directory(folder.File());  // a folder where the file was expected
    TCodeTemplateList2 list;
    EXPECT_THROW(list.LoadFromFile(folder.File()), Exception);
    EXPECT_EQ(list.Count(), 0);
    list.LoadDefaults();
    EXPECT_THROW(list.SaveToFile(folder.File()), Exception);
    EXPECT_TRUE(fs::is_directory(folder.File()));
    EXPECT_FALSE(fs::exists(folder.File() + ".bak"));

    fs::remove(folder.File());
    // A FIFO is neither a regular file nor a folder. Both the load and the save must raise and
    // leave the FIFO in place.
    ASSERT_EQ(::mkfifo(folder.File().c_str(), 0600), 0);
    EXPECT_THROW(list.LoadFromFile(folder.File()), Exception);
    EXPECT_THROW(list.SaveToFile(folder.File()), Exception);
    EXPECT_TRUE(fs::is_fifo(folder.File()));
}

// ---- the pop-up's rules

TEST(TemplatePopupRules, ChoosingByTypedLetters) {
    const std::vector<std::string> names = {"whileb", "whiles", "withb", "withs", "With"};
    EXPECT_EQ(FindTemplateByPrefix(names, "w"), 0);
    EXPECT_EQ(FindTemplateByPrefix(names, "WI"), 2);
    EXPECT_EQ(FindTemplateByPrefix(names, "withs"), 3);
    EXPECT_EQ(FindTemplateByPrefix(names, "x"), -1);
    EXPECT_EQ(FindTemplateByPrefix(names, "withbx"), -1);
}

// Traced values: below the row, y is the caret y plus 16 (200 becomes 216). If the pop-up's bottom
// would pass the editor's bottom, 500+16+144 = 660 > 650, so it goes above: 500-144 = 356. Moving
// left keeps the right end inside the editor: 592+300 = 892 ≤ 900. Clamping raises a negative
// result to 0. For example, 30-144 becomes 0.
TEST(TemplatePopupRules, Placement) {
    struct Case {
        const char* name;
        int caretX, caretY, editorRight, editorBottom;
        TPopupPlace place;
    };
    // Row height 16, pop-up 300 x 144, window 1000 x 700.
    const Case cases[] = {
        {"below the caret row", 100, 200, 900, 650, {100, 216}},
        {"moved left near the editor's right edge", 700, 200, 900, 650, {592, 216}},
        {"above the row near the editor's bottom", 100, 500, 900, 650, {100, 356}},
        {"both", 700, 500, 900, 650, {592, 356}},
        {"kept inside the window at the top", 100, 30, 900, 100, {100, 0}},
        {"kept inside a narrow window", 10, 20, 200, 650, {0, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are caret x, caret y, row height, editor right, editor bottom, window
        // width and height, and pop-up width and height.
        EXPECT_EQ(PlaceTemplatePopup(c.caretX, c.caretY, 16, c.editorRight, c.editorBottom, 1000, 700, 300, 144), c.place);
    }
}

}  // namespace
}  // namespace orvane
