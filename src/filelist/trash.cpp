// The desktop's trash, kept by the rules every desktop follows: files/ holds the entries, info/
// one note per entry with its original path and the time of deletion.
#include "filelist/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

std::string ParentOf(const std::string& Path) {
    const auto slash = Path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return Path.substr(0, slash);
}

std::string NameOf(const std::string& Path) {
    const auto slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// mkdir -p with the given mode for what it makes; true when Path is a folder afterwards.
bool MakeFolders(const std::string& Path, mode_t Mode) {
    struct stat st{};
    if (::stat(Path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = ParentOf(Path);
    if (parent != Path && !MakeFolders(parent, Mode)) return false;
    if (::mkdir(Path.c_str(), Mode) != 0 && errno != EEXIST) return false;
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder the trash may use: a real folder (no link) owned by us.
bool IsOwnFolder(const std::string& Path) {
    struct stat st{};
    return ::lstat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The mount point of the file system Path lies on: the last folder upwards with its device.
std::string MountPointOf(const std::string& Path, dev_t Device) {
    std::string at = ParentOf(Path);
    while (at != "/") {
        const std::string up = ParentOf(at);
        struct stat st{};
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != Device) break;
        at = up;
    }
    return at;
}

// The trash for an entry on another file system than the home trash; empty when there is none.
std::string TopTrashFolder(const std::string& Top) {
    const std::string uid = std::to_string(::getuid());
    const std::string base = Top == "/" ? "" : Top;
    // An administrator's shared .Trash counts only when it is a real sticky folder.
    const std::string shared = base + "/.Trash";
    struct stat st{};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid;
        ::mkdir(own.c_str(), 0700);
        if (IsOwnFolder(own)) return own;
    }
    const std::string own = base + "/.Trash-" + uid;
    ::mkdir(own.c_str(), 0700);
    if (IsOwnFolder(own)) return own;
    return {};
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteAll(int Fd, std::string_view Data) {
    while (!Data.empty()) {
        const ssize_t n = ::write(Fd, Data.data(), Data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Data.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::string EncodePathForUri(const std::string& Path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : Path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DecodeUriPath(const std::string& Encoded) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < Encoded.size(); ++i) {
        if (Encoded[i] == '%' && i + 2 < Encoded.size() && value(Encoded[i + 1]) >= 0 && value(Encoded[i + 2]) >= 0) {
            out += char(value(Encoded[i + 1]) * 16 + value(Encoded[i + 2]));
            i += 2;
        } else {
            out += Encoded[i];
        }
    }
    return out;
}

std::string HomeTrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/") + "/.local/share/Trash";
}

bool MoveToTrash(const std::string& Path, std::string& Trashed, std::string& Error) {
    if (Path.empty() || Path[0] != '/') {
        Error = "絶対パスではありません";
        return false;
    }
    struct stat entry{};
    if (::lstat(Path.c_str(), &entry) != 0) {
        Error = std::strerror(errno);
        return false;
    }
    // The home trash is made when missing (a fresh account has no data folder yet).
    std::string trash = HomeTrashFolder();
    std::string notePath = Path;  // absolute in the home trash, relative to the top elsewhere
    // The home trash's file system is that of its nearest folder that exists: an entry there
    // goes to the home trash or nowhere.
    std::string existing = trash;
    struct stat home{};
    while (::stat(existing.c_str(), &home) != 0 && existing != "/") existing = ParentOf(existing);
    if (home.st_dev == entry.st_dev) {
        if (!MakeFolders(trash, 0700)) {
            Error = std::string("ごみ箱のフォルダを作れません: ") + std::strerror(errno);
            return false;
        }
    } else {
        const std::string top = MountPointOf(Path, entry.st_dev);
        trash = TopTrashFolder(top);
        if (trash.empty()) {
            Error = "このファイルのあるドライブにはごみ箱がありません";
            return false;
        }
        notePath = top == "/" ? Path.substr(1) : Path.substr(top.size() + 1);
        struct stat st{};
        if (::stat(trash.c_str(), &st) != 0 || st.st_dev != entry.st_dev) {
            Error = "このファイルのあるドライブにはごみ箱がありません";
            return false;
        }
    }
    const std::string files = trash + "/files", info = trash + "/info";
    if (!MakeFolders(files, 0700) || !MakeFolders(info, 0700)) {
        Error = std::string("ごみ箱のフォルダを作れません: ") + std::strerror(errno);
        return false;
    }
    const std::string name = NameOf(Path);
    const std::string note = "[Trash Info]\nPath=" + EncodePathForUri(notePath) + "\nDeletionDate=" + DeletionDate() + "\n";
    for (int n = 1; n < 10000; ++n) {
        const std::string trashName = n == 1 ? name : name + "." + std::to_string(n);
        const std::string infoPath = info + "/" + trashName + ".trashinfo";
        // The note is made exclusively: its name reserves the entry's name in files/.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Error = std::string("ごみ箱に書き込めません: ") + std::strerror(errno);
            return false;
        }
        const bool written = WriteAll(fd, note);
        const bool closed = ::close(fd) == 0;
        const std::string target = files + "/" + trashName;
        struct stat st{};
        if (written && closed && ::lstat(target.c_str(), &st) != 0 && errno == ENOENT) {
            if (::rename(Path.c_str(), target.c_str()) == 0) {
                // Checked, never trusted: the entry is in files/ and gone from its place.
                struct stat there{}, here{};
                if (::lstat(target.c_str(), &there) == 0 && there.st_ino == entry.st_ino &&
                    ::lstat(Path.c_str(), &here) != 0 && errno == ENOENT) {
                    Trashed = target;
                    return true;
                }
                Error = "ごみ箱への移動を確かめられませんでした";
                return false;
            }
            Error = std::strerror(errno);
            ::unlink(infoPath.c_str());
            return false;
        }
        ::unlink(infoPath.c_str());
        if (!written || !closed) {
            Error = std::string("ごみ箱に書き込めません: ") + std::strerror(errno);
            return false;
        }
    }
    Error = "ごみ箱に空いている名前がありません";
    return false;
}

}  // namespace orvane
