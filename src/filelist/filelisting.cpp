// The file list's model without widgets: settings, filters, listing, tags, favourites and the
// clipboard's file lists.
#include "filelist/filelisting.h"

#include "filelist/trash.h"
#include "files/inifile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace orvane {
namespace {

// Every read and write of the panel's settings goes through this one section name, so the keys of
// the file list stay together in the settings file.
constexpr const char* kSection = "FileList";

// Only the bytes A to Z change, so the bytes of UTF-8 names such as Japanese ones pass unchanged
// and are compared byte for byte.
char LowerAscii(char C) noexcept { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; }

std::string Lower(std::string_view Text) {
    std::string s(Text);
    for (char& c : s) c = LowerAscii(c);
    return s;
}

// stat follows symbolic links, so a link to a folder counts as a folder; any stat failure (missing
// path, no permission) gives false.
bool IsFolder(const std::string& Path) {
    struct stat st{};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only &, " and < are replaced, because the result is always placed between double quotes in
// ImageTag.
std::string EscapeAttribute(std::string_view Text) {
    std::string out;
    for (const char c : Text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// Splits on \n and drops one trailing \r from each line. A final \n adds no empty last line
// because the loop stops once at reaches the end, but empty lines in between stay: "a\r\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> Lines(std::string_view Text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < Text.size()) {
        std::size_t end = Text.find('\n', at);
        if (end == std::string_view::npos) end = Text.size();
        std::string line(Text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

}  // namespace

// ---- settings

TFileListSettings ReadFileListSettings(const TIniFile& Ini, const std::string& Home) {
    TFileListSettings s;
    s.Drive = Ini.ReadString(kSection, "Drive", "/");
    // The drive must be an absolute path to an existing folder; a value such as "C:\" fails the
    // '/' test and becomes Home.
    if (s.Drive.empty() || s.Drive[0] != '/' || !IsFolder(s.Drive)) s.Drive = Home;
    TFileListFormPreference& p = s.Preference;
    // Out-of-range values are clamped rather than refused: IconStyle 5 becomes 2, and
    // DirectoryHeight 0 becomes 16.
    p.IconStyle = std::clamp(Ini.ReadInteger(kSection, "IconStyle", 0), 0, 2);
    s.DirectoryHeight = std::clamp(Ini.ReadInteger(kSection, "DirectoryHeight", 96), 16, 4000);
    p.Filter = Ini.ReadString(kSection, "Filter", kFileListDefaultFilter);
    // A stored filter without one complete name|mask pair (for example "" or "All") falls back to
    // the default, so the filter box always has an entry.
    if (ParseFilterList(p.Filter).empty()) p.Filter = kFileListDefaultFilter;
    p.BoldIndex = Ini.ReadBool(kSection, "BoldIndex", true);
    p.HideBackup = Ini.ReadBool(kSection, "HideBackup", true);
    p.EditableExtensions = Ini.ReadString(kSection, "EditableExtensions", kFileListDefaultEditable);
    // A folder that went away is not restored.
    const std::string directory = Ini.ReadString(kSection, "Directory", "");
    if (!directory.empty() && directory[0] == '/' && IsFolder(directory)) s.Directory = directory;
    // The count is clamped to 0..1000. Empty entries are skipped, and AddFavorite drops repeats;
    // its error text is not needed here.
    const int count = std::clamp(Ini.ReadInteger(kSection, "Favorite.Count", 0), 0, 1000);
    for (int i = 0; i < count; ++i) {
        const std::string f = Ini.ReadString(kSection, "Favorite." + std::to_string(i), "");
        std::string ignored;
        if (!f.empty()) AddFavorite(s.Favorites, f, ignored);
    }
    return s;
}

void WriteFileListSettings(TIniFile& Ini, const TFileListSettings& S) {
    const char* keys[] = {"Drive", "Directory", "DirectoryHeight", "Filter", "BoldIndex", "HideBackup", "IconStyle",
                          "EditableExtensions", "Favorite.Count"};
    // Taken out and written again: new keys go to the section's end, so this gives their order.
    for (const char* key : keys) Ini.DeleteKey(kSection, key);
    // Runs after the fixed keys are gone, so it removes every stale Favorite.N. With 5 stored and
    // 3 now, Favorite.3 and Favorite.4 would otherwise remain. The size test spares a bare
    // "Favorite.".
    for (const std::string& key : Ini.ReadSection(kSection))
        if (key.size() > 9 && SameText(key.substr(0, 9), "Favorite.")) Ini.DeleteKey(kSection, key);
    const TFileListFormPreference& p = S.Preference;
    Ini.WriteString(kSection, "Drive", S.Drive);
    Ini.WriteString(kSection, "Directory", S.Directory);
    Ini.WriteInteger(kSection, "DirectoryHeight", S.DirectoryHeight);
    Ini.WriteString(kSection, "Filter", p.Filter);
    Ini.WriteBool(kSection, "BoldIndex", p.BoldIndex);
    Ini.WriteBool(kSection, "HideBackup", p.HideBackup);
    Ini.WriteInteger(kSection, "IconStyle", p.IconStyle);
    Ini.WriteString(kSection, "EditableExtensions", p.EditableExtensions);
    // The count goes before the entries; ReadFileListSettings reads only as many entries as this
    // count says.
    Ini.WriteInteger(kSection, "Favorite.Count", int(S.Favorites.size()));
    for (std::size_t i = 0; i < S.Favorites.size(); ++i)
        Ini.WriteString(kSection, "Favorite." + std::to_string(i), S.Favorites[i]);
}

// ---- filters

std::vector<TFilterPair> ParseFilterList(std::string_view Text) {
    // A trailing '|' yields no empty last part, because the loop stops when at reaches the end.
    // "A|*.a|B|*.b|" gives four parts and two pairs; an odd last part (a name without mask) is
    // dropped.
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < Text.size()) {
        std::size_t bar = Text.find('|', at);
        if (bar == std::string_view::npos) bar = Text.size();
        parts.push_back(Text.substr(at, bar - at));
        at = bar + 1;
    }
    std::vector<TFilterPair> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    return pairs;
}

// A '|' follows every mask, so ParseFilterList reads the text back into the same pairs; an empty
// vector gives "".
std::string FilterListText(const std::vector<TFilterPair>& Pairs) {
    std::string text;
    for (const TFilterPair& p : Pairs) text += p.Name + "|" + p.Mask + "|";
    return text;
}

// The last dot wins: "a.tar.gz" gives ".gz", ".bashrc" gives ".bashrc", "*.HTML" gives ".html",
// and "*" gives "".
std::string LowerExtension(std::string_view Name) {
    const auto dot = Name.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : Lower(Name.substr(dot));
}

// The loop runs while at <= size, so an empty mask or a trailing ';' still makes one empty
// segment, which is skipped. Each segment is trimmed of spaces: "*.txt; *.HTML" keeps ".txt" and
// ".html". A pattern without a dot adds the empty extension, so it passes names without one.
TFileFilter::TFileFilter(std::string_view Mask) {
    std::size_t at = 0;
    while (at <= Mask.size()) {
        std::size_t semi = Mask.find(';', at);
        if (semi == std::string_view::npos) semi = Mask.size();
        std::string_view pattern = Mask.substr(at, semi - at);
        while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
        if (pattern == "*") FAll = true;
        if (!pattern.empty()) {
            const std::string ext = LowerExtension(pattern);
            if (ext == ".*") FAll = true;
            FExtensions.push_back(ext);
        }
        at = semi + 1;
    }
}

// The name's lower-cased extension must equal a kept one: "a.TXT" passes ".txt", but "a.txt.bak"
// is tested as ".bak". A mask with no patterns passes nothing.
bool TFileFilter::Passes(std::string_view Name) const {
    return FAll || std::find(FExtensions.begin(), FExtensions.end(), LowerExtension(Name)) != FExtensions.end();
}

// ---- listing

bool IsBackupName(std::string_view Name) {
    // A trailing '~' matches "notes.txt~"; the second test matches ".~txt". Its size check keeps a
    // bare "." (from "a.") from counting.
    if (!Name.empty() && Name.back() == '~') return true;
    const std::string ext = LowerExtension(Name);
    return ext.size() > 1 && ext[1] == '~';
}

// Lower-cased bytes are compared as unsigned, so UTF-8 bytes (0x80 and up) sort after ASCII. On a
// shared prefix the shorter name comes first, and the final plain comparison puts "Readme" before
// "readme", so no two distinct names compare equal.
bool NameLess(std::string_view A, std::string_view B) noexcept {
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char a = LowerAscii(A[i]), b = LowerAscii(B[i]);
        if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    }
    if (A.size() != B.size()) return A.size() < B.size();
    return A < B;  // names that differ only in case keep one order
}

std::vector<TFileEntry> ListFolder(const std::string& Folder, const TFileFilter& Filter, bool HideBackup, int* Error) {
    std::vector<TFileEntry> folders, files;
    // Error is cleared first, so callers see 0 on success; it is written only when the pointer is
    // given.
    if (Error) *Error = 0;
    DIR* dir = ::opendir(Folder.c_str());
    if (!dir) {
        if (Error) *Error = errno;
        return {};
    }
    // The separator is added only when missing, so "/" does not become "//".
    const std::string prefix = Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        bool folder = e->d_type == DT_DIR;
        // A link to a folder is a folder; the type is asked only where readdir did not say.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) folder = IsFolder(prefix + e->d_name);
        // readdir never returns an empty name, so name[0] is valid. Hidden entries are only
        // flagged here, not left out.
        TFileEntry entry{std::string(name), folder, name[0] == '.'};
        // Folders skip both the filter and the backup test, so every subfolder stays reachable.
        if (folder)
            folders.push_back(std::move(entry));
        else if (Filter.Passes(name) && !(HideBackup && IsBackupName(name)))
            files.push_back(std::move(entry));
    }
    ::closedir(dir);
    // Each group is sorted on its own, and the files are then appended, so folders always come
    // first.
    auto less = [](const TFileEntry& A, const TFileEntry& B) { return NameLess(A.Name, B.Name); };
    std::sort(folders.begin(), folders.end(), less);
    std::sort(files.begin(), files.end(), less);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

// The extension without its dot is searched as a substring of the lower-cased list: "Page.HTM"
// gives "htm", which is found. Fewer than two characters means no extension or a bare trailing
// dot.
bool IsEditableFile(std::string_view Name, std::string_view Editable) {
    const std::string ext = LowerExtension(Name);
    if (ext.size() < 2) return false;
    return Lower(Editable).find(ext.substr(1)) != std::string::npos;
}

bool IsIndexPage(std::string_view Name) {
    const std::string n = Lower(Name);
    return n == "index.html" || n == "index.htm";
}

// Pictures are tested before the editable list, so a picture extension named there still inserts a
// tag.
TDoubleClick DoubleClickAction(const TFileEntry& Entry, std::string_view Editable) {
    if (Entry.IsFolder) return TDoubleClick::ShowFolder;
    const std::string ext = LowerExtension(Entry.Name);
    if (ext == ".png" || ext == ".gif" || ext == ".jpeg" || ext == ".jpg") return TDoubleClick::InsertImageTag;
    if (IsEditableFile(Entry.Name, Editable)) return TDoubleClick::OpenDocument;
    return TDoubleClick::Execute;
}

// Both paths are normalised, then made relative to the document's folder: "/site/img/a.png" with
// "/site/pages/p.html" gives "../img/a.png". When lexically_relative returns empty, the picture's
// path stays as given; generic_string uses '/'.
std::string ImageTag(const std::string& Picture, const std::string& DocumentFile, TPictureSize Size) {
    namespace fs = std::filesystem;
    std::string src = Picture;
    if (!DocumentFile.empty()) {
        const fs::path relative = fs::path(Picture).lexically_normal().lexically_relative(
            fs::path(DocumentFile).lexically_normal().parent_path());
        if (!relative.empty()) src = relative.generic_string();
    }
    return "<img src=\"" + EscapeAttribute(src) + "\" width=\"" + std::to_string(Size.Width) + "\" height=\"" +
           std::to_string(Size.Height) + "\">";
}

// ---- favourites

bool AddFavorite(std::vector<std::string>& Favorites, const std::string& Folder, std::string& Error) {
    // Paths are compared exactly: two folders may differ only in letter case here.
    if (std::find(Favorites.begin(), Favorites.end(), Folder) != Favorites.end()) {
        // Error is written only on failure and is left untouched on success.
        Error = kFavoriteExists;
        return false;
    }
    Favorites.push_back(Folder);
    return true;
}

// Only the first match is removed; AddFavorite keeps the list free of repeats.
bool RemoveFavorite(std::vector<std::string>& Favorites, const std::string& Folder) {
    const auto it = std::find(Favorites.begin(), Favorites.end(), Folder);
    if (it == Favorites.end()) return false;
    Favorites.erase(it);
    return true;
}

// ---- clipboard

std::string UriListOf(const std::vector<std::string>& Paths) {
    std::string text;
    for (const std::string& p : Paths) text += "file://" + EncodePathForUri(p) + "\r\n";
    return text;
}

std::string GnomeCopiedFilesOf(const std::vector<std::string>& Paths, bool Cut) {
    // The first line is "cut" or "copy", followed by one URI per line joined by \n, with no
    // trailing newline.
    std::string text = Cut ? "cut" : "copy";
    for (const std::string& p : Paths) text += "\nfile://" + EncodePathForUri(p);
    return text;
}

TClipboardFiles ReadClipboardFiles(std::string_view UriList, std::string_view GnomeCopied, std::string_view KdeCut) {
    TClipboardFiles files;
    auto take = [&](const std::string& Line) {
        // Local files only: "file:///path" or "file://localhost/path".
        std::string_view uri = Line;
        if (uri.rfind("file://", 0) != 0) return;
        uri.remove_prefix(7);
        if (uri.rfind("localhost/", 0) == 0) uri.remove_prefix(9);
        if (uri.empty() || uri[0] != '/') return;
        const std::string path = DecodeUriPath(std::string(uri));
        // A decoded path holding a NUL byte is dropped, since c_str based calls would cut it short
        // there.
        if (path.find('\0') == std::string::npos) files.Paths.push_back(path);
    };
    const std::vector<std::string> gnome = Lines(GnomeCopied);
    // The GNOME list comes first and also decides Cut; the URI list is read only when that gave no
    // paths, with '#' comment lines skipped.
    if (!gnome.empty() && (gnome[0] == "cut" || gnome[0] == "copy")) {
        files.Cut = gnome[0] == "cut";
        for (std::size_t i = 1; i < gnome.size(); ++i) take(gnome[i]);
    }
    if (files.Paths.empty())
        for (const std::string& line : Lines(UriList))
            if (!line.empty() && line[0] != '#') take(line);
    // The KDE mark can only set Cut, never clear it.
    if (!KdeCut.empty() && KdeCut[0] == '1') files.Cut = true;
    return files;
}

bool IsUserVolume(std::string_view Type, std::string_view MountPoint) {
    static const std::string_view system[] = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "squashfs", "overlay",
                                              "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs", "pstore",
                                              "bpf", "mqueue", "hugetlbfs", "fusectl", "configfs", "binfmt_misc",
                                              "autofs", "efivarfs", "ramfs", "nsfs", "rpc_pipefs", "fuse.portal",
                                              "fuse.gvfsd-fuse"};
    if (MountPoint == "/") return false;  // offered anyway, first
    // rfind(..., 0) == 0 is a prefix test, so every mount point under these trees is left out.
    if (MountPoint.rfind("/proc", 0) == 0 || MountPoint.rfind("/sys", 0) == 0 || MountPoint.rfind("/dev", 0) == 0 ||
        MountPoint.rfind("/run", 0) == 0 || MountPoint.rfind("/snap", 0) == 0 || MountPoint.rfind("/boot", 0) == 0)
        return false;
    // The type must match a listed name exactly.
    return std::find(std::begin(system), std::end(system), Type) == std::end(system);
}

// ---- settings dialog

TFileListSettingsDraft::TFileListSettingsDraft(const TFileListFormPreference& Preference) : FValues(Preference) {
    Fill(Preference.Filter);
}

void TFileListSettingsDraft::Fill(std::string_view Filter) {
    // All kFilterRows rows are emptied first, so a reset leaves nothing from the previous list in
    // later rows.
    FRows.assign(kFilterRows, {});
    const std::vector<TFilterPair> pairs = ParseFilterList(Filter);
    // The grid has its rows; a longer list is cut to them.
    for (std::size_t i = 0; i < pairs.size() && i < FRows.size(); ++i) FRows[i] = pairs[i];
}

void TFileListSettingsDraft::ResetFilters() { Fill(kFileListDefaultFilter); }

// Rows with either cell empty are dropped and the rest keep their order: a row {"Text", ""} is
// left out, and gaps close up.
TFileListFormPreference TFileListSettingsDraft::Result() const {
    TFileListFormPreference p = FValues;
    std::vector<TFilterPair> pairs;
    for (const TFilterPair& row : FRows)
        if (!row.Name.empty() && !row.Mask.empty()) pairs.push_back(row);
    p.Filter = FilterListText(pairs);
    return p;
}

}  // namespace orvane
