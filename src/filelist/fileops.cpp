// Copy, move, rename, duplicate, new folder and page, delete to the trash: the file list's
// operations on the user's files, on POSIX calls so that every step can be checked.
#include "filelist/fileops.h"

#include "base/exceptions.h"
#include "filelist/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

// FreeCopyName puts this in front again each time the name is still taken. With "a.txt" and "コピー ～
// a.txt" both present, the result is "コピー ～ コピー ～ a.txt".
constexpr const char* kCopyPrefix = "コピー ～ ";

// Works on the text alone and never asks the file system. "a" gives ".", "/a" gives "/", and
// "/x/a" gives "/x".
std::string ParentOf(const std::string& Path) {
    const auto slash = Path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return Path.substr(0, slash);
}

// Trailing slashes are dropped first, so "/x/dir/" gives "dir" and not an empty name.
std::string NameOf(std::string Path) {
    while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
    const auto slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// Adds a slash only when Folder does not already end in one. "/" and "a" give "/a", and an empty
// Folder gives Name alone.
std::string Join(const std::string& Folder, const std::string& Name) {
    return Folder.empty() || Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// lstat does not follow links, so a dangling symbolic link still counts as a taken name.
bool Exists(const std::string& Path) {
    struct stat st{};
    return ::lstat(Path.c_str(), &st) == 0;
}

// Resolves symbolic links and "..". It gives an empty string on any failure, such as a missing
// path, and callers read that as unknown.
std::string RealPath(const std::string& Path) {
    char buffer[PATH_MAX];
    return ::realpath(Path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string ErrorText(int Error) {
    if (Error == ENOSPC || Error == EDQUOT) return "ディスクに空きがありません";
    if (Error == EACCES || Error == EPERM) return "アクセスが拒否されました";
    if (Error == EROFS) return "読み取り専用のファイルシステムです";
    return std::strerror(Error);
}

// The names come in the order readdir gives them, unsorted, without "." and "..". Error is errno
// when the folder cannot be opened, otherwise 0.
std::vector<std::string> FolderEntries(const std::string& Folder, int& Error) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(Folder.c_str());
    if (!dir) {
        Error = errno;
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    Error = 0;
    return names;
}

// Size of what a transfer reads: bytes of the regular files plus one for every entry.
std::uint64_t TreeSize(const std::string& Path) {
    // Links are not followed, so a link counts 1 and its target counts nothing. A folder holding
    // files of 10 and 20 bytes gives 1 + 11 + 21 = 33. That matches the Step calls made by
    // Transfer and CopyFileData.
    struct stat st{};
    if (::lstat(Path.c_str(), &st) != 0) return 1;
    if (S_ISREG(st.st_mode)) return std::uint64_t(st.st_size) + 1;
    std::uint64_t total = 1;
    if (S_ISDIR(st.st_mode)) {
        int error = 0;
        for (const std::string& name : FolderEntries(Path, error)) total += TreeSize(Join(Path, name));
    }
    return total;
}

// Removes depth first and stops at the first entry that resists. A path that is already gone
// counts as removed. Links are removed themselves and never followed.
bool RemoveTree(const std::string& Path, std::string& Error) {
    struct stat st{};
    if (::lstat(Path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        int error = 0;
        for (const std::string& name : FolderEntries(Path, error))
            if (!RemoveTree(Join(Path, name), Error)) return false;
        if (::rmdir(Path.c_str()) != 0) {
            Error = ErrorText(errno);
            return false;
        }
        return true;
    }
    if (::unlink(Path.c_str()) != 0) {
        Error = ErrorText(errno);
        return false;
    }
    return true;
}

// Renames without replacing anything; EEXIST when the target is taken.
int RenameNoReplace(const std::string& From, const std::string& To) {
    // With RENAME_NOREPLACE the check and the rename are one step, so a name taken meanwhile gives
    // EEXIST instead of being overwritten.
    if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the flag or the call is not supported here. Every other error, EEXIST
    // included, goes straight back.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link is just as exclusive (files only).
    if (::link(From.c_str(), To.c_str()) != 0) return errno;
    ::unlink(From.c_str());
    return 0;
}

// One FNV-1a step per byte: xor, then multiply by the 64-bit prime. It is used only to compare
// what was written with what was read.
std::uint64_t Fnv(std::uint64_t Hash, const char* Data, std::size_t Size) {
    for (std::size_t i = 0; i < Size; ++i) Hash = (Hash ^ static_cast<unsigned char>(Data[i])) * 1099511628211ull;
    return Hash;
}

// Owns a descriptor and closes it when it goes out of scope. Release hands the descriptor over so
// that the caller can check the result of close.
struct TFd {
    int Fd = -1;
    explicit TFd(int F) : Fd(F) {}
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
    int Release() {
        const int f = Fd;
        Fd = -1;
        return f;
    }
};

// One operation's state: the progress, the answers that hold for the rest, what it made.
struct TOperation {
    TOperation(IFileOpsUser& U, bool M) : User(U), Move(M) {}
    IFileOpsUser& User;
    bool Move = false;
    // Total is the sum of TreeSize over all sources and Done grows by Step, both in TreeSize
    // units. For that reason progress reaches Total even when entries are skipped.
    std::uint64_t Total = 0, Done = 0;
    bool Cancelled = false;  // by the user
    bool Stopped = false;    // by a failure that would repeat (a full disk)
    // Set by the user's ReplaceAll or SkipAll answer. Transfer consults them before asking again.
    bool ReplaceAll = false, SkipAll = false;
    // Rollback removes these in reverse. CopyEach compares the size before and after a source to
    // tell whether that source made anything.
    std::vector<std::string> Made;  // names this operation made, in order
    std::vector<std::string> Failed;

    // Checked before each Transfer and between the entries of a copied folder, so a cancel or a
    // stop ends the walk early.
    bool Over() const noexcept { return Cancelled || Stopped; }
    void Step(std::uint64_t Bytes, const std::string& Current) {
        Done += Bytes;
        // A false answer from the user becomes Cancelled. It is noticed after the current chunk or
        // entry.
        if (!User.Progress(Done, Total, Current)) Cancelled = true;
    }
    void Fail(const std::string& Path, const std::string& Reason) { Failed.push_back(Path + ": " + Reason); }
};

// One MiB per read and write; it also sets how often progress is reported during a large file.
constexpr std::size_t kChunk = 1 << 20;

// Copies the regular file Src into a temporary file beside Dst, then renames it to Dst (over it
// only when Replace). With Verify the copy is flushed and read back before it counts.
bool CopyFileData(const std::string& Src, const struct stat& St, const std::string& Dst, bool Replace, bool Verify,
                  TOperation& Op) {
    // O_NOFOLLOW makes the open fail if Src has become a symbolic link since the lstat. O_NONBLOCK
    // keeps the open from waiting if Src has become a FIFO.
    TFd in(::open(Src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (in.Fd < 0) {
        Op.Fail(Src, ErrorText(errno));
        return false;
    }
    // The temporary file sits in Dst's folder, so the final rename stays on one file system.
    // mkostemp replaces the Xs and creates the file exclusively.
    std::string temp = Join(ParentOf(Dst), ".orvane-copy-XXXXXX");
    TFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.Fd < 0) {
        const int e = errno;
        Op.Fail(Src, ErrorText(e));
        // A full disk or quota stops the whole operation, because every further copy would fail
        // the same way.
        if (e == ENOSPC || e == EDQUOT) Op.Stopped = true;
        return false;
    }
    // Removes the partial temporary file and always returns false, so callers can return its
    // result. An empty Reason, which means a cancel, records no failure.
    auto dropTemp = [&](const std::string& Reason, bool Stop) {
        ::unlink(temp.c_str());
        if (!Reason.empty()) Op.Fail(Src, Reason);
        if (Stop) Op.Stopped = true;
        return false;
    };
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    // hash and copied describe the bytes read from Src. The read-back compares the bytes of the
    // temporary file with them.
    std::uint64_t hash = 14695981039346656037ull, copied = 0;
    for (;;) {
        const ssize_t n = ::read(in.Fd, buffer.get(), kChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return dropTemp(ErrorText(errno), false);
        }
        if (n == 0) break;
        hash = Fnv(hash, buffer.get(), std::size_t(n));
        // write may take only part of the chunk, so the loop continues from off until the whole
        // chunk is written. After EINTR it retries the same offset.
        for (ssize_t off = 0; off < n;) {
            const ssize_t w = ::write(out.Fd, buffer.get() + off, std::size_t(n - off));
            if (w < 0) {
                if (errno == EINTR) continue;
                const int e = errno;
                return dropTemp(ErrorText(e), e == ENOSPC || e == EDQUOT);
            }
            off += w;
        }
        copied += std::uint64_t(n);
        Op.Step(std::uint64_t(n), Src);
        // On a cancel the partial temporary file goes and Dst is left exactly as it was.
        if (Op.Cancelled) return dropTemp("", false);
    }
    ::fchmod(out.Fd, St.st_mode & 07777);
    const timespec times[2] = {St.st_atim, St.st_mtim};
    ::futimens(out.Fd, times);
    // Only a verified copy, that is one that replaces a move's source, is flushed to disk before
    // the source can be removed.
    if (Verify && ::fsync(out.Fd) != 0) return dropTemp(ErrorText(errno), errno == ENOSPC);
    // Some file systems report write failures only at close, so the result is checked. Release
    // keeps TFd from closing the descriptor a second time.
    if (::close(out.Release()) != 0) {
        const int e = errno;
        return dropTemp(ErrorText(e), e == ENOSPC || e == EDQUOT);
    }
    if (Verify) {
        // Read back: the source goes only when its copy holds every byte.
        TFd check(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
        std::uint64_t back = 14695981039346656037ull, size = 0;
        ssize_t n = 0;
        // The loop ends at end of file (n == 0) or at an error (n < 0). If the open failed, it
        // does not run at all.
        while (check.Fd >= 0 && (n = ::read(check.Fd, buffer.get(), kChunk)) > 0) {
            back = Fnv(back, buffer.get(), std::size_t(n));
            size += std::uint64_t(n);
        }
        if (check.Fd < 0 || n < 0 || back != hash || size != copied)
            return dropTemp("コピーを確かめられませんでした", false);
    }
    // With Replace, rename swaps Dst for the copy in one step. Without it, RenameNoReplace turns a
    // name taken meanwhile into a failure instead of an overwrite.
    const int placed = Replace ? (::rename(temp.c_str(), Dst.c_str()) == 0 ? 0 : errno) : RenameNoReplace(temp, Dst);
    if (placed != 0) return dropTemp(ErrorText(placed), false);
    return true;
}

// Copies the link's own text, never the file it points to.
bool CopyLink(const std::string& Src, const std::string& Dst, bool Replace, TOperation& Op) {
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(Src.c_str(), target.data(), target.size());
    if (n < 0) {
        Op.Fail(Src, ErrorText(errno));
        return false;
    }
    // readlink adds no terminating NUL, so the string is cut to the n bytes it returned.
    target.resize(std::size_t(n));
    if (Replace) {
        // A replaced link is made under a temporary name and renamed over Dst, so Dst never goes
        // missing. The process id keeps two processes from using one temporary name.
        const std::string temp = Join(ParentOf(Dst), ".orvane-link-" + std::to_string(::getpid()));
        if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), Dst.c_str()) != 0) {
            Op.Fail(Src, ErrorText(errno));
            ::unlink(temp.c_str());
            return false;
        }
        return true;
    }
    // symlink fails with EEXIST when Dst appeared meanwhile, so nothing is overwritten.
    if (::symlink(target.c_str(), Dst.c_str()) != 0) {
        Op.Fail(Src, ErrorText(errno));
        return false;
    }
    return true;
}

// Puts Src at Dst (whose folder exists): moved when Op.Move, else copied. True when Src is done
// (for a move: gone from its place).
bool Transfer(const std::string& Src, const std::string& Dst, TOperation& Op) {
    // After a cancel or a stop each remaining source is left untouched and counts as not done.
    if (Op.Over()) return false;
    struct stat s{};
    if (::lstat(Src.c_str(), &s) != 0) {
        Op.Fail(Src, ErrorText(errno));
        return false;
    }
    bool replace = false;
    struct stat d{};
    if (::lstat(Dst.c_str(), &d) == 0) {
        // Src and Dst are the same entry. Nothing is recorded as failed, but the false result
        // keeps a merging parent folder from removing itself.
        if (d.st_dev == s.st_dev && d.st_ino == s.st_ino) return false;  // already there
        if (S_ISDIR(s.st_mode) && S_ISDIR(d.st_mode)) {
            // Folders of one name are merged; each entry inside answers for itself.
            int error = 0;
            bool all = true;
            // Transfer is called before && all, so every entry is tried even after one has failed.
            for (const std::string& name : FolderEntries(Src, error)) all = Transfer(Join(Src, name), Join(Dst, name), Op) && all;
            if (error) Op.Fail(Src, ErrorText(error));
            Op.Step(1, Src);
            // A merged source folder goes only for a move in which every entry left and the
            // listing worked. rmdir fails anyway if anything remains.
            if (Op.Move && all && !error) return ::rmdir(Src.c_str()) == 0;
            return false;
        }
        TConflictAnswer answer = Op.ReplaceAll ? TConflictAnswer::Replace
                                 : Op.SkipAll  ? TConflictAnswer::Skip
                                               : Op.User.AskConflict(Src, Dst);
        if (answer == TConflictAnswer::ReplaceAll) Op.ReplaceAll = true;
        if (answer == TConflictAnswer::SkipAll) Op.SkipAll = true;
        if (answer == TConflictAnswer::Cancel) {
            Op.Cancelled = true;
            return false;
        }
        // A skipped entry's whole size counts as done, so the progress bar still reaches its end.
        if (answer == TConflictAnswer::Skip || answer == TConflictAnswer::SkipAll) {
            Op.Step(TreeSize(Src), Src);
            return false;
        }
        // Only two non-folders can replace each other. Two folders were merged above.
        if (S_ISDIR(d.st_mode) || S_ISDIR(s.st_mode)) {
            Op.Fail(Src, "フォルダとファイルは置き換えられません");
            return false;
        }
        replace = true;
    }
    if (Op.Move) {
        // Within one file system a move is a single rename. Without an agreed replace,
        // RenameNoReplace keeps an entry that appeared meanwhile.
        const int moved = replace ? (::rename(Src.c_str(), Dst.c_str()) == 0 ? 0 : errno) : RenameNoReplace(Src, Dst);
        if (moved == 0) {
            // Measured at Dst, because Src no longer exists.
            Op.Step(TreeSize(Dst), Src);
            return true;
        }
        // EXDEV means the two paths are on different file systems, and the copy path below handles
        // that. Any other error ends this entry.
        if (moved != EXDEV) {
            Op.Fail(Src, ErrorText(moved));
            return false;
        }
        // Another file system: copied piece by piece, each source removed after its copy.
    }
    if (S_ISDIR(s.st_mode)) {
        // The folder is made with owner-only rights while it is filled. The source's mode is
        // applied after its entries, so a read-only source folder does not block writing into the
        // copy.
        if (::mkdir(Dst.c_str(), 0700) != 0) {
            const int e = errno;
            Op.Fail(Src, ErrorText(e));
            if (e == ENOSPC || e == EDQUOT) Op.Stopped = true;
            return false;
        }
        // Recorded before its contents, so Rollback, walking backwards, removes the contents
        // first.
        Op.Made.push_back(Dst);
        int error = 0;
        bool all = true;
        for (const std::string& name : FolderEntries(Src, error)) {
            all = Transfer(Join(Src, name), Join(Dst, name), Op) && all;
            if (Op.Over()) break;
        }
        ::chmod(Dst.c_str(), s.st_mode & 07777);
        if (error) Op.Fail(Src, ErrorText(error));
        Op.Step(1, Src);
        // The source folder is removed only for a move in which every entry came through.
        if (Op.Over() || error || !all) return false;
        return !Op.Move || ::rmdir(Src.c_str()) == 0;
    }
    bool copied = false;
    if (S_ISREG(s.st_mode)) {
        // Verify is true for moves only: a copy that is about to replace its source is read back,
        // while a plain copy is not.
        copied = CopyFileData(Src, s, Dst, replace, Op.Move, Op);
        if (copied) Op.Step(1, Src);
    } else if (S_ISLNK(s.st_mode)) {
        copied = CopyLink(Src, Dst, replace, Op);
        if (copied) Op.Step(1, Src);
    } else {
        // A FIFO or a device is never opened: reading it could wait for ever.
        Op.Fail(Src, "通常のファイルではないためコピーできません");
        return false;
    }
    if (!copied) return false;
    // A replaced file is not recorded. Rolling it back would delete the new copy while the old
    // file is already gone.
    if (!replace) Op.Made.push_back(Dst);
    // The source is unlinked only after its copy is in place.
    if (Op.Move && ::unlink(Src.c_str()) != 0) {
        Op.Fail(Src, ErrorText(errno));
        return false;
    }
    return true;
}

// True (after noting why) when Dst lies in Src or is Src.
bool IntoItself(const std::string& Src, const std::string& Folder, TOperation& Op) {
    // Resolved paths are compared, so symbolic links and ".." cannot hide a folder inside itself.
    const std::string src = RealPath(Src), folder = RealPath(Folder);
    struct stat st{};
    // Only a folder can contain anything. Paths that cannot be resolved give false, and Transfer
    // then reports its own error.
    if (src.empty() || folder.empty() || ::lstat(Src.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The appended "/" keeps "/a/bc" from counting as inside "/a/b". With Src "/a/b" and Folder
    // "/a/b/c" this matches.
    if (folder == src || folder.compare(0, src.size() + 1, src + "/") == 0) {
        Op.Fail(Src, kIntoItself);
        return true;
    }
    return false;
}

void Report(TOperation& Op, TFileOpResult& Result) {
    Result.Cancelled = Op.Cancelled;
    Result.Failed = Op.Failed;
    if (Op.Failed.empty()) return;
    std::string text = "次の項目を処理できませんでした。\n";
    // At most 20 failures are listed. With 23 failures the message shows 20 lines, then "… ほか 3
    // 個".
    for (std::size_t i = 0; i < Op.Failed.size() && i < 20; ++i) text += "\n" + Op.Failed[i];
    if (Op.Failed.size() > 20) text += "\n… ほか " + std::to_string(Op.Failed.size() - 20) + " 個";
    Op.User.Error(text);
}

// A copy that did not finish takes back what it made, newest first; files it replaced are not
// among them.
void Rollback(TOperation& Op) {
    // Newest first, so files are removed before the folders that hold them. rmdir on a folder that
    // still holds entries simply fails.
    for (auto it = Op.Made.rbegin(); it != Op.Made.rend(); ++it) {
        struct stat st{};
        // Entries that are already gone are passed over.
        if (::lstat(it->c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ::rmdir(it->c_str());
        else
            ::unlink(it->c_str());
    }
}

TFileOpResult CopyEach(const std::vector<std::pair<std::string, std::string>>& Folders, IFileOpsUser& User) {
    TOperation op(User, false);
    // Total is summed over all sources before anything starts, so the progress covers the whole
    // operation.
    for (const auto& [src, folder] : Folders) op.Total += TreeSize(src);
    TFileOpResult result;
    for (const auto& [src, folder] : Folders) {
        if (op.Over()) break;
        // A source that would go into itself is reported and skipped, and the other sources
        // continue.
        if (IntoItself(src, folder, op)) continue;
        // A free name means a copy normally meets no conflict at its top level.
        const std::string dst = FreeCopyName(folder, NameOf(src));
        const std::size_t before = op.Made.size();
        Transfer(src, dst, op);
        // A source is listed only when it made at least one entry.
        if (op.Made.size() > before) result.Created.push_back(dst);
    }
    // A cancel or a stop takes back every source, even the ones that finished. Plain failures keep
    // what was made.
    if (op.Over()) {
        Rollback(op);
        result.Created.clear();
    }
    Report(op, result);
    return result;
}

}  // namespace

std::string InvalidNameReason(const std::string& Folder, const std::string& NewName) {
    if (NewName.empty()) return "名前を入力してください";
    if (NewName == "." || NewName == "..") return "\"" + NewName + "\" という名前は使えません";
    // A std::string can hold a NUL byte, which c_str would silently cut short.
    if (NewName.find('/') != std::string::npos || NewName.find('\0') != std::string::npos)
        return "名前に / は使えません";
    // pathconf gives this file system's limit on name length. NAME_MAX applies when it fails or
    // reports none.
    long limit = ::pathconf(Folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    // Counted in bytes, as the limit is, not in characters.
    if (NewName.size() > std::size_t(limit)) return "名前が長すぎます";
    return {};
}

std::string FreeCopyName(const std::string& Folder, const std::string& Name) {
    std::string name = Name;
    while (Exists(Join(Folder, name))) name = kCopyPrefix + name;
    return Join(Folder, name);
}

TFileOpResult CopyInto(const std::vector<std::string>& Sources, const std::string& Folder, IFileOpsUser& User) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& s : Sources) pairs.emplace_back(s, Folder);
    return CopyEach(pairs, User);
}

TFileOpResult Duplicate(const std::vector<std::string>& Sources, IFileOpsUser& User) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Each source's own folder already holds its name, so at least one prefix is always added.
    for (const std::string& s : Sources) pairs.emplace_back(s, ParentOf(s));
    return CopyEach(pairs, User);
}

TFileOpResult MoveInto(const std::vector<std::string>& Sources, const std::string& Folder, IFileOpsUser& User) {
    TOperation op(User, true);
    for (const std::string& s : Sources) op.Total += TreeSize(s);
    TFileOpResult result;
    // Resolved once and used for the "already there" test.
    const std::string folder = RealPath(Folder);
    for (const std::string& src : Sources) {
        if (op.Over()) break;
        if (IntoItself(src, Folder, op)) continue;
        // Skipped silently: this is not a failure and does not appear in Created.
        if (!folder.empty() && RealPath(ParentOf(src)) == folder) continue;  // already there
        const std::string dst = Join(Folder, NameOf(src));
        // Created lists only sources that moved completely.
        if (Transfer(src, dst, op)) result.Created.push_back(dst);
    }
    // A move is never taken back: what moved is complete where it is, the rest where it was.
    Report(op, result);
    return result;
}

bool RenameEntry(const std::string& Path, const std::string& NewName, std::string& NewPath, std::string& Error) {
    const std::string folder = ParentOf(Path);
    Error = InvalidNameReason(folder, NewName);
    if (!Error.empty()) return false;
    NewPath = Join(folder, NewName);
    // Renaming to the same name succeeds without touching the file.
    if (NewName == NameOf(Path)) return true;
    int e = RenameNoReplace(Path, NewPath);
    if (e == EEXIST) {
        struct stat a{}, b{};
        // Only the letter case differs on a file system that ignores it: the same entry.
        if (::lstat(Path.c_str(), &a) == 0 && ::lstat(NewPath.c_str(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev)
            e = ::rename(Path.c_str(), NewPath.c_str()) == 0 ? 0 : errno;
        else {
            Error = "同じ名前のファイルまたはフォルダが既にあります";
            return false;
        }
    }
    if (e != 0) {
        Error = ErrorText(e);
        return false;
    }
    return true;
}

TFileOpResult DeleteToTrash(const std::vector<std::string>& Paths, IFileOpsUser& User) {
    TFileOpResult result;
    // An empty list asks nothing and returns an empty result.
    if (Paths.empty()) return result;
    char question[256];
    // The count fills kDeleteQuestion's %d, and the text is cut at 255 bytes.
    std::snprintf(question, sizeof question, kDeleteQuestion, int(Paths.size()));
    // Answering No marks the result cancelled and touches nothing.
    if (!User.Confirm(question)) {
        result.Cancelled = true;
        return result;
    }
    std::vector<std::pair<std::string, std::string>> refused;
    for (const std::string& path : Paths) {
        std::string trashed, error;
        if (MoveToTrash(path, trashed, error))
            result.Created.push_back(path);
        else
            refused.emplace_back(path, error);
    }
    if (refused.empty()) return result;
    std::string text = "次の項目はごみ箱に移動できませんでした。\n";
    // The list shows the first 20 refused items with the trash's reason for each.
    for (std::size_t i = 0; i < refused.size() && i < 20; ++i) text += "\n" + refused[i].first + ": " + refused[i].second;
    text += "\n\n完全に削除しますか？ 削除した項目は元に戻せません。";
    // The default answer No keeps every refused item and returns the trash's reason as its
    // failure.
    const bool purge = User.Confirm(text);
    for (const auto& [path, why] : refused) {
        std::string error;
        // Removed for good, with no way back.
        if (purge && RemoveTree(path, error))
            result.Created.push_back(path);
        else
            result.Failed.push_back(path + ": " + (purge ? error : why));
    }
    // An error is shown only for removals that failed after the user agreed. Otherwise the
    // failures are only returned.
    if (purge && !result.Failed.empty()) {
        std::string failed = "次の項目を削除できませんでした。\n";
        for (const std::string& f : result.Failed) failed += "\n" + f;
        User.Error(failed);
    }
    return result;
}

std::string NewFolder(const std::string& Folder) {
    for (int n = 1;; ++n) {
        const std::string path = Join(Folder, n == 1 ? std::string("新しいフォルダ") : "新しいフォルダ (" + std::to_string(n) + ")");
        // mkdir itself is the test for a free name, so a folder of that name appearing meanwhile
        // is never reused. EEXIST moves on to the next number.
        if (::mkdir(path.c_str(), 0777) == 0) return path;
        // Any error other than a taken name ends the search with an exception.
        if (errno != EEXIST) throw Exception("フォルダを作成できません: " + ErrorText(errno));
    }
}

std::string NewPageText() {
    const char* lines[] = {"<html>", "", "<head>",
                           "\t<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">",
                           "\t<meta name=\"generator\" content=\"Orvane\">", "\t<title>Welcome to Orvane 8</title>",
                           "</head>", "", "<body>", "", "</body>", "", "</html>"};
    std::string text;
    // Each of the thirteen lines ends in CR LF.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string NewPage(const std::string& Folder) {
    // The text is built once, outside the search for a free name.
    const std::string text = NewPageText();
    for (int n = 1;; ++n) {
        const std::string path =
            Join(Folder, n == 1 ? std::string("新しいページ.html") : "新しいページ (" + std::to_string(n) + ").html");
        // Made exclusively: a page of that name appearing meanwhile is never overwritten.
        TFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.Fd < 0) {
            if (errno == EEXIST) continue;
            throw Exception("ページを作成できません: " + ErrorText(errno));
        }
        // write may take only part of the text. rest shrinks until it is empty, and EINTR retries.
        std::string_view rest = text;
        while (!rest.empty()) {
            const ssize_t w = ::write(fd.Fd, rest.data(), rest.size());
            if (w < 0 && errno == EINTR) continue;
            // The half-written page is removed before the exception, so no partial file is left
            // behind.
            if (w <= 0) {
                const int e = errno;
                ::unlink(path.c_str());
                throw Exception("ページを作成できません: " + ErrorText(e));
            }
            rest.remove_prefix(std::size_t(w));
        }
        // A failed close also removes the page, because its content may be incomplete.
        if (::close(fd.Release()) != 0) {
            const int e = errno;
            ::unlink(path.c_str());
            throw Exception("ページを作成できません: " + ErrorText(e));
        }
        return path;
    }
}

}  // namespace orvane
