// Finding and reading dictionary files, and the conversion dialog's working copy.
#include "app/dictionaryfiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The count is shared by every folder of one walk: once it passes the limit, each later folder
// stops at its first entry, though the files already gathered in a folder are still added.
constexpr int kMaxEntries = 20000;  // entries looked at over the whole walk
// A starting folder is depth 0 and is entered only while its depth is below 8, so the deepest
// folders listed are eight levels down.
constexpr int kMaxDepth = 8;

// Only the last extension counts, lowered byte by byte, so "A.JIS" matches and "a.jis.bak" does
// not.
bool IsJisName(const fs::path& P) {
    std::string ext = P.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".jis";
}

// The file clock is converted to the system clock and broken down in local time, giving
// "yyyy/mm/dd hh:nn:ss".
std::string FormatTime(fs::file_time_type T) {
    const auto system = std::chrono::file_clock::to_sys(T);
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// The first lines of a file, enough for its header; nothing when it cannot be read.
std::vector<std::string> HeadLines(const fs::path& P) {
    // A file that cannot be opened reads nothing, so gcount is 0 and the header comes out empty;
    // only the first 4096 bytes are looked at.
    std::ifstream in(P, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    std::vector<std::string> lines = SplitLines(head);
    if (lines.size() > 3) lines.resize(3);
    return lines;
}

// Found keeps walk order, Seen holds canonical paths so a file reached twice is added once, and
// Entries counts toward kMaxEntries over the whole walk.
struct TWalk {
    std::vector<TDictionaryInfo> Found;
    std::set<std::string> Seen;
    int Entries = 0;

    void Folder(const fs::path& Dir, int Depth) {
        std::error_code ec;
        std::vector<fs::path> files, folders;
        // An unreadable folder sets ec in the constructor and a failed step sets it in increment;
        // either ends this folder's listing quietly.
        for (fs::directory_iterator it(Dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (++Entries > kMaxEntries) break;
            const fs::directory_entry& e = *it;
            std::error_code ec2;
            // is_symlink looks at the link itself while is_directory follows it, so only links to
            // folders are skipped; a link to a ".jis" file passes is_regular_file and is added.
            if (e.is_symlink(ec2) && e.is_directory(ec2)) continue;  // links to folders are not followed
            if (e.is_directory(ec2))
                folders.push_back(e.path());
            else if (e.is_regular_file(ec2) && IsJisName(e.path()))
                files.push_back(e.path());
        }
        // Files are added before any subfolder is walked, which gives each folder's files ahead of
        // its subfolders' files.
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const fs::path& f : files) Add(f);
        if (Depth < kMaxDepth)
            for (const fs::path& d : folders) Folder(d, Depth + 1);
    }

    void Add(const fs::path& F) {
        std::error_code ec;
        // A file gone since it was listed fails canonical and is skipped.
        const fs::path canonical = fs::canonical(F, ec);
        if (ec || !Seen.insert(canonical.string()).second) return;
        TDictionaryInfo info;
        info.Path = F.string();
        info.FileName = F.filename().string();
        const TDictionaryHeader h = ReadDictionaryHeader(HeadLines(F));
        info.Title = h.Title;
        info.Author = h.Author;
        info.Comment = h.Comment;
        const auto time = fs::last_write_time(F, ec);
        // When the time cannot be read, Date stays empty, and ShortDate returns it as it is.
        if (!ec) info.Date = FormatTime(time);
        Found.push_back(std::move(info));
    }
};

std::string AsciiLower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return S;
}

}  // namespace

std::vector<TDictionaryInfo> FindDictionaries(const std::vector<std::string>& Folders) {
    TWalk walk;
    for (const std::string& f : Folders) {
        std::error_code ec;
        // A failing is_directory counts as not a folder.
        if (!f.empty() && fs::is_directory(f, ec)) walk.Folder(f, 0);
    }
    return std::move(walk.Found);
}

std::vector<std::string> ReadDictionaryFile(const std::string& Path) {
    std::error_code ec;
    // A FIFO or a device would block or never end: only regular files are read.
    if (!fs::is_regular_file(Path, ec)) throw std::runtime_error("辞書ファイル " + Path + " が開けません");
    const std::uintmax_t size = fs::file_size(Path, ec);
    if (ec) throw std::runtime_error("辞書ファイル " + Path + " が開けません");
    // The size is checked before any buffer is made, so an oversized file is never allocated.
    if (size > kMaxDictionarySize)
        throw std::runtime_error("辞書ファイル " + Path + " は大きすぎます（" +
                                 std::to_string(kMaxDictionarySize >> 20) + " MB まで）。");
    std::ifstream in(Path, std::ios::binary);
    if (!in) throw std::runtime_error("辞書ファイル " + Path + " が開けません");
    std::string bytes(std::size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    if (in.bad()) throw std::runtime_error("辞書ファイル " + Path + " が読めません");
    // If the file shrank after file_size, the short read is trimmed here; only bad() is an error,
    // not end of file.
    bytes.resize(std::size_t(in.gcount()));
    return SplitLines(bytes);
}

// ---- the dialog's working copy

TConvertDialogModel::TConvertDialogModel(std::vector<TDictionaryInfo> Dictionaries, bool OkAllowed)
    : FRows(std::move(Dictionaries)), FOkAllowed(OkAllowed), FSelected(FRows.empty() ? -1 : 0) {}

std::string TConvertDialogModel::CellText(std::size_t Row, TColumn Column) const {
    // at throws std::out_of_range for a row past the end.
    const TDictionaryInfo& d = FRows.at(Row);
    switch (Column) {
    case colFileName: return d.FileName;
    case colTitle: return d.Title;
    case colAuthor: return d.Author;
    case colDate: return d.ShortDate();
    }
    return {};
}

// A permutation is sorted rather than the rows, so CellText still reads the unmoved rows while
// comparing; stable, so ties keep the current order. With FSelected 2 and order {2, 0, 1}, the
// selection becomes 0.
void TConvertDialogModel::SortBy(TColumn Column) {
    std::vector<std::size_t> order(FRows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t A, std::size_t B) {
        return AsciiLower(CellText(A, Column)) < AsciiLower(CellText(B, Column));
    });
    std::vector<TDictionaryInfo> rows;
    int selected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (int(order[i]) == FSelected) selected = int(i);
        rows.push_back(std::move(FRows[order[i]]));
    }
    FRows = std::move(rows);
    FSelected = selected;
}

// Any row out of range clears the selection, which turns off OK and Edit.
void TConvertDialogModel::Select(int Row) { FSelected = Row >= 0 && Row < int(FRows.size()) ? Row : -1; }

const TDictionaryInfo* TConvertDialogModel::SelectedDictionary() const {
    // The pointer goes stale after SortBy, which replaces FRows.
    return FSelected >= 0 ? &FRows[std::size_t(FSelected)] : nullptr;
}

}  // namespace orvane
