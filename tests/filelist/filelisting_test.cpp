// The file list's model: masks, backups and order of a listed folder, the double-click rules,
// image tags, the settings section's keys and order, the settings dialog's grid, the clipboard's
// file lists.
#include "filelist/filelisting.h"
#include "files/inifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

struct TListing : testing::Test {
    fs::path Root = fs::path(testing::TempDir()) / ("listing_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(Root);
        fs::create_directories(Root / "b_dir");
        fs::create_directories(Root / "A_dir");
        fs::create_directories(Root / ".hidden_dir");
        // Names mix upper and lower case and include three backup spellings: a.~txt, ~a.txt and
        // notes.txt~. Only a.~txt and notes.txt~ are treated as backups below.
        for (const char* name : {"readme", "b.TXT", "a.txt", "C.html", "d.HTML", "e.htm", "a.~txt", "~a.txt", "notes.txt~",
                                 ".profile", "x.png", "Makefile"})
            std::ofstream(Root / name) << "x";
        // The symlink to b_dir is listed as a folder, link_dir/, beside the real folders.
        fs::create_directory_symlink(Root / "b_dir", Root / "link_dir");
    }
    void TearDown() override { fs::remove_all(Root); }
    V Names(const std::string& Mask, bool HideBackup) {
        V names;
        for (const TFileEntry& e : ListFolder(Root.string(), TFileFilter(Mask), HideBackup))
            names.push_back(e.IsFolder ? e.Name + "/" : e.Name);
        return names;
    }
};

TEST_F(TListing, FoldersThenFilteredFilesEachSortedWithoutCase) {
    // Folders sort without case, so A_dir comes before b_dir and .hidden_dir sorts first.
    const V folders{".hidden_dir/", "A_dir/", "b_dir/", "link_dir/"};
    auto with = [&](V Files) {
        V all = folders;
        all.insert(all.end(), Files.begin(), Files.end());
        return all;
    };
    // "*.*" also passes Makefile and readme, which have no extension. With backups hidden, a.~txt
    // and notes.txt~ are left out, while ~a.txt stays.
    EXPECT_EQ(Names("*.*", true), with({".profile", "a.txt", "b.TXT", "C.html", "d.HTML", "e.htm", "Makefile", "readme",
                                        "x.png", "~a.txt"}));
    // Masks are separated by ";" and compared without case, so *.txt takes b.TXT and *.HTML takes
    // C.html. e.htm matches neither mask.
    EXPECT_EQ(Names("*.txt;*.HTML", true), with({"a.txt", "b.TXT", "C.html", "d.HTML", "~a.txt"}));
    EXPECT_EQ(Names("a*.txt", false), with({"a.txt", "b.TXT", "~a.txt"}));
    // Backups are shown when they are not hidden; "*" passes names without extension too.
    EXPECT_EQ(Names("*", false), with({".profile", "a.txt", "a.~txt", "b.TXT", "C.html", "d.HTML", "e.htm", "Makefile",
                                       "notes.txt~", "readme", "x.png", "~a.txt"}));
    EXPECT_EQ(Names("*.png", true), with({"x.png"}));
    const auto entries = ListFolder(Root.string(), TFileFilter("*.*"), true);
    // Entry 0 is .hidden_dir, marked hidden for its leading dot. Entry 1 is A_dir, which is not.
    EXPECT_TRUE(entries[0].IsHidden);
    EXPECT_FALSE(entries[1].IsHidden);
    int error = 0;
    // A missing folder gives an empty list and reports a nonzero error through the optional
    // pointer.
    EXPECT_TRUE(ListFolder((Root / "missing").string(), TFileFilter(), true, &error).empty());
    EXPECT_NE(error, 0);
}

TEST(FileListRules, DoubleClickAndEditableFiles) {
    const std::string editable = kFileListDefaultEditable;
    const struct {
        const char* Name;
        bool Folder;
        TDoubleClick Action;
    } cases[] = {
        {"img", true, TDoubleClick::ShowFolder},        {"a.PNG", false, TDoubleClick::InsertImageTag},
        {"a.jpeg", false, TDoubleClick::InsertImageTag}, {"a.bmp", false, TDoubleClick::Execute},
        {"a.txt", false, TDoubleClick::OpenDocument},   {"a.ml", false, TDoubleClick::OpenDocument},  // "ml" is in "html"
        {"readme", false, TDoubleClick::Execute},       {"a.", false, TDoubleClick::Execute},
        {"a.exe", false, TDoubleClick::Execute},
    };
    // The entry is built from its name and folder flag, with false for the hidden flag. bmp gets
    // Execute, not an image tag, and an empty extension ("a.") also gets Execute.
    for (const auto& c : cases) EXPECT_EQ(DoubleClickAction({c.Name, c.Folder, false}, editable), c.Action) << c.Name;
    // The index page check ignores case but accepts only the listed page extensions, so index.php
    // is not an index page.
    EXPECT_TRUE(IsIndexPage("INDEX.HTM"));
    EXPECT_FALSE(IsIndexPage("index.php"));
}

TEST(FileListRules, ImageTagsArePathsFromTheDocumentsFolder) {
    EXPECT_EQ(ImageTag("/site/img/logo.png", "/site/index.html", {120, 40}),
              "<img src=\"img/logo.png\" width=\"120\" height=\"40\">");
    // An image above the document's folder is reached with "../".
    EXPECT_EQ(ImageTag("/site/logo.png", "/site/pages/a.html", {1, 2}), "<img src=\"../logo.png\" width=\"1\" height=\"2\">");
    // Quote, ampersand and less-than are escaped in src, and negative sizes are written as given.
    EXPECT_EQ(ImageTag("/site/a\"&<b.png", "/site/x.html", {-1, -1}),
              "<img src=\"a&quot;&amp;&lt;b.png\" width=\"-1\" height=\"-1\">");
    // With no document file, src is the image's absolute path.
    EXPECT_EQ(ImageTag("/site/a.png", "", {3, 4}), "<img src=\"/site/a.png\" width=\"3\" height=\"4\">");
}

TEST(FileListSettings, SectionIsWrittenInItsOrderAndReadBack) {
    TIniFile ini;
    // The input holds a key the settings do not own (Form.Visible), a stale Favorite.Count of 3
    // with only Favorite.2 present, a Drive letter, and another section.
    ini.SetText("[FileList]\nForm.Visible=1\nFavorite.Count=3\nFavorite.2=/old\nDrive=C\n[Other]\nx=1\n");
    TFileListSettings s = ReadFileListSettings(ini, "/home/u");
    EXPECT_EQ(s.Drive, "/home/u");  // a drive letter names no folder here
    EXPECT_EQ(s.Preference.Filter, kFileListDefaultFilter);
    // Favourites are read only where their key exists, so the count of 3 yields just "/old".
    EXPECT_EQ(s.Favorites, V{"/old"});
    s.Drive = "/";
    s.Directory = "/tmp";
    s.Favorites = {"/a", "/b"};
    s.Preference.BoldIndex = false;
    WriteFileListSettings(ini, s);
    // Form.Visible stays first, and the owned keys follow in a fixed order. The stale Favorite.2
    // and Drive=C are replaced, the count is rewritten, and [Other] is untouched.
    EXPECT_EQ(ini.Text(), std::string("[FileList]\nForm.Visible=1\nDrive=/\nDirectory=/tmp\nDirectoryHeight=96\nFilter=") +
                              kFileListDefaultFilter + "\nBoldIndex=0\nHideBackup=1\nIconStyle=0\nEditableExtensions=" +
                              kFileListDefaultEditable + "\nFavorite.Count=2\nFavorite.0=/a\nFavorite.1=/b\n[Other]\nx=1\n");
    const TFileListSettings back = ReadFileListSettings(ini, "/home/u");
    EXPECT_EQ(back.Directory, "/tmp");
    EXPECT_FALSE(back.Preference.BoldIndex);
    EXPECT_EQ(back.Favorites, (V{"/a", "/b"}));
    // A folder that went away is not restored.
    ini.WriteString("FileList", "Directory", "/no/such/folder");
    // A Directory that no longer exists reads back as empty.
    EXPECT_EQ(ReadFileListSettings(ini, "/home/u").Directory, "");
}

TEST(FileListSettings, DialogGridGivesTheFilledRowsBack) {
    TFileListFormPreference p;
    p.Filter = "A|*.a|B|*.b|";
    TFileListSettingsDraft draft(p);
    // Row 1 holds the second pair, B with *.b.
    EXPECT_EQ(draft.Row(1).Mask, "*.b");
    // Row 30 exists and is empty, so the grid has at least 31 rows.
    EXPECT_EQ(draft.Row(30).Name, "");
    draft.Row(0).Mask.clear();  // half a row is dropped
    draft.Row(5) = {"C", "*.c"};
    // Row 0, now missing its mask, and the empty rows 2 to 4 are left out. Only the filled rows
    // come back, in row order.
    EXPECT_EQ(draft.Result().Filter, "B|*.b|C|*.c|");
    draft.ResetFilters();
    EXPECT_EQ(draft.Result().Filter, kFileListDefaultFilter);
    // A longer list than the grid keeps its first rows.
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += 'n';
        many += std::to_string(i);
        many += "|*.x|";
    }
    p.Filter = many;
    // Of the 40 entries, only the first 31 survive, matching rows 0 to 30 of the grid.
    EXPECT_EQ(ParseFilterList(TFileListSettingsDraft(p).Result().Filter).size(), 31u);
}

TEST(FileListClipboard, CutAndCopyRoundTrip) {
    const V paths{"/site/a b.txt", "/site/日本語.html"};
    for (const bool cut : {false, true}) {
        // Both clipboard formats round-trip the paths, including a space and non-ASCII characters,
        // and the cut flag.
        const TClipboardFiles back = ReadClipboardFiles(UriListOf(paths), GnomeCopiedFilesOf(paths, cut), "");
        EXPECT_EQ(back.Paths, paths);
        EXPECT_EQ(back.Cut, cut);
    }
    // Another program's list: URIs alone are a copy; the other desktop's mark says cut.
    const TClipboardFiles other = ReadClipboardFiles("# comment\r\nfile:///x/y%20z\r\nhttp://a/b\r\nfile://localhost/q\r\n", "", "1");
    EXPECT_EQ(other.Paths, (V{"/x/y z", "/q"}));
    EXPECT_TRUE(other.Cut);
    std::string ignored;
    V favorites;
    EXPECT_TRUE(AddFavorite(favorites, "/site", ignored));
    // A duplicate is not added, and the message comes back through the output string.
    EXPECT_FALSE(AddFavorite(favorites, "/site", ignored));
    EXPECT_EQ(ignored, kFavoriteExists);
}

}  // namespace
}  // namespace orvane
