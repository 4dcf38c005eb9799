// The file operations on a temporary tree, with a scripted user: conflicts answered each way, a
// folder into itself, cancel and a full disk in the middle of a copy, a move to another file
// system, the trash (missing, failing, on another file system), impossible names, new names.
#include "filelist/fileops.h"
#include "filelist/trash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Truncates or creates the file in binary mode; the stream is a temporary, so it is flushed and
// closed at the end of the statement and a Read right after sees every byte.
void Write(const fs::path& P, const std::string& Bytes) { std::ofstream(P, std::ios::binary) << Bytes; }
// Reads the whole file as raw bytes, so the tests compare entire contents rather than a first
// line.
std::string Read(const fs::path& P) {
    std::ifstream in(P, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Answers from a script; what was asked and told is kept for the test to look at.
struct TScriptedUser : IFileOpsUser {
    // Each AskConflict takes the front answer; once the queue is empty the answer is Cancel, so a
    // script with too few answers stops the operation instead of asking forever.
    std::deque<TConflictAnswer> Conflicts;
    // Same rule for confirmations: an empty queue answers false, that is No.
    std::deque<bool> Confirms;
    // Asked keeps only the target's file name, not its path, so expectations list bare names such
    // as "a.txt".
    std::vector<std::string> Asked, Errors, Questions;
    int CancelAfter = -1;  // progress calls before the user cancels; -1 never
    // Counts every call, including those made after the cancel was given.
    int ProgressCalls = 0;

    TConflictAnswer AskConflict(const std::string&, const std::string& Target) override {
        Asked.push_back(fs::path(Target).filename().string());
        if (Conflicts.empty()) return TConflictAnswer::Cancel;
        const TConflictAnswer a = Conflicts.front();
        Conflicts.pop_front();
        return a;
    }
    bool Confirm(const std::string& Message) override {
        Questions.push_back(Message);
        if (Confirms.empty()) return false;
        const bool a = Confirms.front();
        Confirms.pop_front();
        return a;
    }
    void Error(const std::string& Message) override { Errors.push_back(Message); }
    bool Progress(std::uint64_t, std::uint64_t, const std::string&) override {
        ++ProgressCalls;
        // With CancelAfter = 4, calls one to four return true and the fifth returns false; with -1
        // every call returns true.
        return CancelAfter < 0 || ProgressCalls <= CancelAfter;
    }
};

// A small file system of its own where the test may mount one (root in a sandbox may); the
// tests that need one skip visibly otherwise.
struct TTmpfs {
    fs::path Dir;
    bool Mounted = false;
    // The folder is made even when the mount fails, so the path exists either way; Options is
    // passed as the mount's data string, as in "size=1m".
    TTmpfs(const fs::path& At, const char* Options, unsigned long Flags = 0) : Dir(At) {
        fs::create_directories(Dir);
        Mounted = ::mount("tmpfs", Dir.c_str(), "tmpfs", Flags, Options) == 0;
    }
    ~TTmpfs() {
        // MNT_DETACH unmounts lazily, so handles still open at the end of a test do not make the
        // unmount fail.
        if (Mounted) ::umount2(Dir.c_str(), MNT_DETACH);
    }
};

struct TFileOps : testing::Test {
    // The process id in the name keeps concurrent runs of the test binary apart.
    fs::path Root = fs::path(testing::TempDir()) / ("fileops_" + std::to_string(::getpid()));
    TScriptedUser User;
    // The caller's XDG_DATA_HOME, restored in TearDown only if HadData says there was one.
    std::string OldData;
    bool HadData = false;

    void MakeTree() {
        // Wipes everything under Root, the data folder and its trash included, so each test and
        // each loop case starts from empty src and dst folders.
        fs::remove_all(Root);
        fs::create_directories(Root / "src");
        fs::create_directories(Root / "dst");
    }
    void SetUp() override {
        MakeTree();
        if (const char* d = std::getenv("XDG_DATA_HOME")) {
            HadData = true;
            OldData = d;
        }
        ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    }
    void TearDown() override {
        if (HadData)
            ::setenv("XDG_DATA_HOME", OldData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(Root);
    }
    // The operations take string paths, so every path is built here as Root joined with Rel.
    std::string P(const std::string& Rel) const { return (Root / Rel).string(); }
    // The names in a folder, sorted, leftovers of copies included.
    std::vector<std::string> Names(const std::string& Rel) const {
        std::vector<std::string> names;
        // directory_iterator has no set order, hence the sort before comparing.
        for (const auto& e : fs::directory_iterator(Root / Rel)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

using V = std::vector<std::string>;

// Per case: the scripted answers, the contents of dst/a.txt and dst/b.txt afterwards, whether the
// conflict-free c.txt moved, and the names asked about.
TEST_F(TFileOps, MoveConflictsAreAnsweredEachWay) {
    struct {
        std::vector<TConflictAnswer> Answers;
        std::string A, B;  // dst/a.txt and dst/b.txt afterwards
        bool CFree;        // c.txt (no conflict) moved
        V Asked;
    } cases[] = {
        {{TConflictAnswer::Replace, TConflictAnswer::Skip}, "new a", "old b", true, {"a.txt", "b.txt"}},
        {{TConflictAnswer::Skip, TConflictAnswer::Replace}, "old a", "new b", true, {"a.txt", "b.txt"}},
        {{TConflictAnswer::ReplaceAll}, "new a", "new b", true, {"a.txt"}},
        {{TConflictAnswer::SkipAll}, "old a", "old b", true, {"a.txt"}},
        {{TConflictAnswer::Cancel}, "old a", "old b", false, {"a.txt"}},
    };
    for (const auto& c : cases) {
        MakeTree();
        Write(P("src/a.txt"), "new a");
        Write(P("src/b.txt"), "new b");
        Write(P("src/c.txt"), "new c");
        Write(P("dst/a.txt"), "old a");
        Write(P("dst/b.txt"), "old b");
        // Resetting User clears the queues and the recorded questions, so answers from one case
        // never leak into the next.
        User = {};
        User.Conflicts.assign(c.Answers.begin(), c.Answers.end());
        // Only a.txt and b.txt conflict; ReplaceAll and SkipAll answer for both at once, so only
        // a.txt is asked, and Cancel stops the move before c.txt.
        MoveInto({P("src/a.txt"), P("src/b.txt"), P("src/c.txt")}, P("dst"), User);
        EXPECT_EQ(User.Asked, c.Asked);
        EXPECT_EQ(Read(P("dst/a.txt")), c.A);
        EXPECT_EQ(Read(P("dst/b.txt")), c.B);
        EXPECT_EQ(fs::exists(P("dst/c.txt")), c.CFree);
        // Nothing is lost: what did not move is still where it was.
        if (c.A == "old a") {
            EXPECT_EQ(Read(P("src/a.txt")), "new a");
        }
        if (c.B == "old b") {
            EXPECT_EQ(Read(P("src/b.txt")), "new b");
        }
        EXPECT_EQ(fs::exists(P("src/c.txt")), !c.CFree);
    }
}

// The folder exists on both sides, so it is merged without a question; only index.html, the one
// file present in both, is asked about.
TEST_F(TFileOps, MovedFoldersMergeAndAskOnlyForFiles) {
    fs::create_directories(Root / "src/site/img");
    fs::create_directories(Root / "dst/site");
    Write(P("src/site/index.html"), "new");
    Write(P("src/site/img/a.png"), "png");
    Write(P("dst/site/index.html"), "old");
    Write(P("dst/site/keep.txt"), "keep");
    User.Conflicts = {TConflictAnswer::Skip};
    MoveInto({P("src/site")}, P("dst"), User);
    EXPECT_EQ(User.Asked, V{"index.html"});
    EXPECT_EQ(Read(P("dst/site/index.html")), "old");
    EXPECT_EQ(Read(P("dst/site/keep.txt")), "keep");
    EXPECT_EQ(Read(P("dst/site/img/a.png")), "png");
    // The skipped file keeps its folder.
    EXPECT_EQ(Read(P("src/site/index.html")), "new");
    // img was emptied by the move and removed, while site stays because its skipped index.html is
    // still in it.
    EXPECT_FALSE(fs::exists(P("src/site/img")));
}

TEST_F(TFileOps, AFolderNeverGoesIntoItself) {
    fs::create_directories(Root / "src/site/sub");
    Write(P("src/site/a.txt"), "a");
    // Both copy and move are tried, each into the folder itself and into its own subfolder; User
    // is reset per mode, so two errors are expected each time.
    for (const bool move : {false, true}) {
        User = {};
        const std::vector<std::string> from{P("src/site")};
        for (const std::string& into : {P("src/site"), P("src/site/sub")}) {
            const TFileOpResult r = move ? MoveInto(from, into, User) : CopyInto(from, into, User);
            EXPECT_FALSE(r.Ok());
            EXPECT_TRUE(r.Created.empty());
        }
        ASSERT_EQ(User.Errors.size(), 2u);
        EXPECT_NE(User.Errors[0].find(kIntoItself), std::string::npos);
        EXPECT_EQ(Names("src/site"), (V{"a.txt", "sub"}));
        EXPECT_TRUE(fs::is_empty(Root / "src/site/sub"));
    }
}

TEST_F(TFileOps, CopiesTakeFreeNamesAndKeepWhatTheyCopy) {
    fs::create_directories(Root / "src/site/img");
    // 3 << 20 is 3 MiB, enough for the copy to go through several chunks.
    Write(P("src/site/img/a.png"), std::string(3 << 20, 'x'));  // several chunks
    Write(P("src/a.txt"), "text");
    // The 0640 mode is checked on the copy below, so permissions must travel with the contents.
    fs::permissions(P("src/a.txt"), fs::perms(0640));
    // A relative link; the copy must be a link with the same target text, not a copy of the
    // picture.
    fs::create_symlink("img/a.png", Root / "src/site/link.png");
    // Copying into their own folder gives "コピー ～ " names; Duplicate of a.txt then finds that name
    // taken and adds the prefix a second time.
    TFileOpResult r = CopyInto({P("src/a.txt"), P("src/site")}, P("src"), User);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Created, (V{P("src/コピー ～ a.txt"), P("src/コピー ～ site")}));
    r = Duplicate({P("src/a.txt")}, User);
    EXPECT_EQ(r.Created, V{P("src/コピー ～ コピー ～ a.txt")});
    EXPECT_EQ(Read(P("src/コピー ～ a.txt")), "text");
    EXPECT_EQ(fs::status(P("src/コピー ～ a.txt")).permissions(), fs::perms(0640));
    EXPECT_EQ(Read(P("src/コピー ～ site/img/a.png")), Read(P("src/site/img/a.png")));
    EXPECT_EQ(fs::read_symlink(P("src/コピー ～ site/link.png")), "img/a.png");
    EXPECT_TRUE(User.Errors.empty());
}

TEST_F(TFileOps, AFifoIsPassedByAndTold) {
    fs::create_directories(Root / "src/site");
    Write(P("src/site/a.txt"), "a");
    ASSERT_EQ(::mkfifo(P("src/site/pipe").c_str(), 0600), 0);
    // The FIFO is reported as one failure and one error naming it, and the copy goes on with
    // a.txt.
    const TFileOpResult r = CopyInto({P("src/site")}, P("dst"), User);
    EXPECT_EQ(r.Failed.size(), 1u);
    ASSERT_EQ(User.Errors.size(), 1u);
    EXPECT_NE(User.Errors[0].find("pipe"), std::string::npos);
    EXPECT_EQ(Names("dst/site"), V{"a.txt"});
}

TEST_F(TFileOps, ACancelledCopyLeavesNothingHalfDone) {
    fs::create_directories(Root / "src/site");
    Write(P("src/site/1.txt"), "one");
    // 5 << 20 is 5 MiB, so several progress calls fall inside this file and the fifth one cancels
    // there.
    Write(P("src/site/2.big"), std::string(5 << 20, 'b'));
    Write(P("src/site/3.txt"), "three");
    // Cancelled inside the big file: the first file had already been copied.
    User.CancelAfter = 4;
    const TFileOpResult r = CopyInto({P("src/site")}, P("dst"), User);
    EXPECT_TRUE(r.Cancelled);
    // Even 1.txt, finished before the cancel, is taken back: dst ends empty.
    EXPECT_TRUE(fs::is_empty(Root / "dst"));
    EXPECT_EQ(Names("src/site"), (V{"1.txt", "2.big", "3.txt"}));
}

TEST_F(TFileOps, AFullDiskLeavesNoPartialCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a tmpfs mount (root)";
    TTmpfs small(Root / "small", "size=1m");
    if (!small.Mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write(P("src/ok.txt"), "fits");
    Write(P("src/big.bin"), std::string(3 << 20, 'z'));
    // The tmpfs holds 1 MiB and big.bin is 3 MiB; only one error is expected, so the copy stops at
    // big.bin and never reaches the second ok.txt, and the first ok.txt is removed again.
    const TFileOpResult r = CopyInto({P("src/ok.txt"), P("src/big.bin"), P("src/ok.txt")}, P("small"), User);
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(User.Errors.size(), 1u);
    EXPECT_NE(User.Errors[0].find("ディスクに空きがありません"), std::string::npos);
    // The copy stopped and took back what it had made; no temporary file stays.
    EXPECT_TRUE(fs::is_empty(Root / "small"));
    EXPECT_EQ(fs::file_size(P("src/big.bin")), std::uintmax_t(3 << 20));

    // A move that does not fit keeps the source whole.
    User = {};
    // The same file moved instead of copied must fail the same way and leave the source its full
    // size.
    const TFileOpResult m = MoveInto({P("src/big.bin")}, P("small"), User);
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(fs::file_size(P("src/big.bin")), std::uintmax_t(3 << 20));
    EXPECT_TRUE(fs::is_empty(Root / "small"));
}

TEST_F(TFileOps, AReadOnlyTargetRefusesWithoutLoss) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a read-only tmpfs mount (root)";
    // MS_RDONLY makes the whole mount read-only, so every write into it fails.
    TTmpfs ro(Root / "ro", "size=1m", MS_RDONLY);
    if (!ro.Mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write(P("src/a.txt"), "a");
    EXPECT_FALSE(CopyInto({P("src/a.txt")}, P("ro"), User).Ok());
    EXPECT_FALSE(MoveInto({P("src/a.txt")}, P("ro"), User).Ok());
    ASSERT_EQ(User.Errors.size(), 2u);
    // The first error comes from the copy, the second from the move; the move's message names the
    // read-only target.
    EXPECT_NE(User.Errors[1].find("読み取り専用"), std::string::npos);
    EXPECT_EQ(Read(P("src/a.txt")), "a");
    // NewFolder and NewPage report failure by throwing, not through a user object.
    EXPECT_THROW(NewFolder(P("ro")), std::exception);
    EXPECT_THROW(NewPage(P("ro")), std::exception);
}

TEST_F(TFileOps, AMoveToAnotherFileSystemCopiesThenRemoves) {
    TTmpfs other(Root / "other", "size=8m");
    // When no tmpfs can be mounted the test falls back to /dev/shm, and only runs if that lies on
    // another device.
    const fs::path there = other.Mounted ? other.Dir : fs::path("/dev/shm") / ("fileops_" + std::to_string(::getpid()));
    struct stat a{}, b{};
    if (!other.Mounted) {
        fs::create_directories(there);
        // Equal st_dev values mean the same file system, where a move is a plain rename and proves
        // nothing here.
        if (::stat(there.c_str(), &a) != 0 || ::stat(Root.c_str(), &b) != 0 || a.st_dev == b.st_dev)
            GTEST_SKIP() << "no second file system available";
    }
    fs::create_directories(Root / "src/site/img");
    Write(P("src/site/index.html"), "<html>");
    Write(P("src/site/img/a.png"), std::string(2 << 20, 'p'));
    // Across devices the move has to copy the tree and then remove the source.
    const TFileOpResult r = MoveInto({P("src/site")}, there.string(), User);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(Read(there / "site/index.html"), "<html>");
    EXPECT_EQ(fs::file_size(there / "site/img/a.png"), std::uintmax_t(2 << 20));
    EXPECT_FALSE(fs::exists(P("src/site")));
    // Only the /dev/shm fallback needs cleaning; a mounted tmpfs goes away with its destructor.
    if (!other.Mounted) fs::remove_all(there);
}

TEST_F(TFileOps, DeleteAsksThenTrashesWithANote) {
    Write(P("src/a b.txt"), "1");
    fs::create_directories(Root / "src/sub");
    // The first answer is No, so the delete is cancelled and the file stays; the question gives
    // the item count.
    User.Confirms = {false};
    EXPECT_TRUE(DeleteToTrash({P("src/a b.txt")}, User).Cancelled);
    EXPECT_TRUE(fs::exists(P("src/a b.txt")));
    EXPECT_NE(User.Questions.at(0).find("1 個の項目をごみ箱に移動します"), std::string::npos);

    // The data folder is missing: it is made, and the entries land in its trash.
    User = {};
    User.Confirms = {true, true};
    TFileOpResult r = DeleteToTrash({P("src/a b.txt"), P("src/sub")}, User);
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(fs::exists(P("src/a b.txt")));
    // The trash under XDG_DATA_HOME has a files folder for the entries and an info folder for
    // their notes.
    const fs::path trash = Root / "data/Trash";
    EXPECT_EQ(Read(trash / "files/a b.txt"), "1");
    EXPECT_TRUE(fs::is_directory(trash / "files/sub"));
    const std::string note = Read(trash / "info/a b.txt.trashinfo");
    // rfind at position 0 checks a prefix: the note starts with its header and the URI-encoded
    // original path, then the deletion date.
    EXPECT_EQ(note.rfind("[Trash Info]\nPath=" + EncodePathForUri(P("src/a b.txt")) + "\nDeletionDate=", 0), 0u) << note;
    // A space in the path is written as %20.
    EXPECT_NE(EncodePathForUri(P("src/a b.txt")).find("a%20b.txt"), std::string::npos);

    // A second file of the same name gets a name of its own in the trash.
    Write(P("src/a b.txt"), "2");
    EXPECT_TRUE(DeleteToTrash({P("src/a b.txt")}, User).Ok());
    EXPECT_EQ(Read(trash / "files/a b.txt"), "1");
    EXPECT_EQ(Read(trash / "files/a b.txt.2"), "2");
    EXPECT_TRUE(fs::exists(trash / "info/a b.txt.2.trashinfo"));
}

TEST_F(TFileOps, AFailingTrashAsksBeforeDeletingForGood) {
    // The data folder cannot be made: a file stands where a folder would have to be.
    Write(P("blocker"), "");
    ::setenv("XDG_DATA_HOME", P("blocker/data").c_str(), 1);
    Write(P("src/a.txt"), "a");
    // The first Yes agrees to the trash; when that fails, the second question asks about deleting
    // for good, and No keeps the file.
    User.Confirms = {true, false};
    TFileOpResult r = DeleteToTrash({P("src/a.txt")}, User);
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(User.Questions.size(), 2u);
    EXPECT_NE(User.Questions[1].find("完全に削除しますか"), std::string::npos);
    EXPECT_EQ(Read(P("src/a.txt")), "a");  // No: the file stays

    User = {};
    User.Confirms = {true, true};
    // With Yes to both questions the file is deleted for good.
    r = DeleteToTrash({P("src/a.txt")}, User);
    EXPECT_TRUE(r.Ok());
    EXPECT_FALSE(fs::exists(P("src/a.txt")));
}

TEST_F(TFileOps, AFileOnAnotherFileSystemGoesToThatFileSystemsTrash) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a tmpfs mount (root)";
    TTmpfs other(Root / "other", "size=1m");
    if (!other.Mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write(other.Dir / "x.txt", "x");
    std::string trashed, error;
    // MoveToTrash returns whether it worked and fills in either the entry's new path or an error
    // message.
    ASSERT_TRUE(MoveToTrash((other.Dir / "x.txt").string(), trashed, error)) << error;
    // A file on another file system goes to a ".Trash-" folder named after the user id, at the top
    // of that file system.
    const fs::path trash = other.Dir / (".Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(trashed, (trash / "files/x.txt").string());
    // The note names the file relative to the top of its file system.
    EXPECT_NE(Read(trash / "info/x.txt.trashinfo").find("\nPath=x.txt\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Root / "data/Trash/files/x.txt"));
}

TEST_F(TFileOps, ImpossibleNamesAreRefusedAndTheOldNameKept) {
    Write(P("src/a.txt"), "a");
    Write(P("src/b.txt"), "b");
    const std::string tooLong(300, 'n');
    // Refused names: empty, ".", "..", one holding a slash, one of 300 bytes (above the usual
    // 255-byte limit on Linux) and the name of an existing file.
    for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("x/y.txt"), tooLong,
                                  std::string("b.txt")}) {
        std::string to, error;
        EXPECT_FALSE(RenameEntry(P("src/a.txt"), bad, to, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // No refused rename changed anything: a.txt is still there and b.txt was not overwritten.
    EXPECT_EQ(Names("src"), (V{"a.txt", "b.txt"}));
    EXPECT_EQ(Read(P("src/b.txt")), "b");
    std::string to, error;
    // A valid name succeeds, and to receives the new full path.
    EXPECT_TRUE(RenameEntry(P("src/a.txt"), "新しい名前.txt", to, error));
    EXPECT_EQ(to, P("src/新しい名前.txt"));
    EXPECT_EQ(Read(to), "a");
}

TEST_F(TFileOps, NewFoldersAndPagesTakeTheNextFreeNumber) {
    fs::create_directories(Root / "dst/新しいフォルダ");
    fs::create_directories(Root / "dst/新しいフォルダ (2)");
    // The plain name and "(2)" are both taken, so the next free number is 3.
    EXPECT_EQ(NewFolder(P("dst")), P("dst/新しいフォルダ (3)"));
    EXPECT_EQ(NewPage(P("dst")), P("dst/新しいページ.html"));
    // The first page took the plain name, so the second gets "(2)" before the extension.
    EXPECT_EQ(NewPage(P("dst")), P("dst/新しいページ (2).html"));
    const std::string page = Read(P("dst/新しいページ.html"));
    // The new page uses CRLF line ends and declares Shift_JIS as its charset.
    EXPECT_EQ(page,
              "<html>\r\n\r\n<head>\r\n\t<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">\r\n"
              "\t<meta name=\"generator\" content=\"Orvane\">\r\n\t<title>Welcome to Orvane 8</title>\r\n</head>\r\n\r\n"
              "<body>\r\n\r\n</body>\r\n\r\n</html>\r\n");
}

}  // namespace
}  // namespace orvane
