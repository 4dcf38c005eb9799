// The dictionaries on disk: finding the "*.jis" files, reading one safely, and the conversion
// dialog's working copy (its list, sorting, selection and what OK may do).
#pragma once

#include "app/dictionary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// One dictionary as the dialog lists it.
struct TDictionaryInfo {
    std::string Path;      // full path
    std::string FileName;  // the list's caption
    std::string Title, Author, Comment;  // from the header, as written (Shift_JIS bytes)
    std::string Date;      // modification time "yyyy/mm/dd hh:nn:ss", local time
    // The list shows the date from its third character for eight ("04/05/06").
    std::string ShortDate() const { return Date.size() >= 10 ? Date.substr(2, 8) : Date; }
};

// Dictionaries larger than this are refused with a message rather than read.
inline constexpr std::uintmax_t kMaxDictionarySize = std::uintmax_t(32) << 20;

// Every "*.jis" file (the extension in any letter case) in each of Folders and below it: a
// folder's own files by name, then its subfolders by name. Links to folders are not followed, a
// file is listed once however many folders reach it, and the walk stops after a bounded number
// of entries, so a huge or looping tree cannot hold it up. Unreadable folders are skipped.
std::vector<TDictionaryInfo> FindDictionaries(const std::vector<std::string>& Folders);

// The dictionary file Path read as lines (bytes as they are, no conversion). Throws
// std::runtime_error with a message for the user when it is not a regular file, cannot be read or
// is larger than kMaxDictionarySize.
std::vector<std::string> ReadDictionaryFile(const std::string& Path);

// The conversion dialog's values: the dictionaries, the sorted order shown, the selection, the
// "once only" check box and whether OK may be pressed.
class TConvertDialogModel {
public:
    enum TColumn { colFileName, colTitle, colAuthor, colDate };

    // OkAllowed: the caller has a document to convert.
    TConvertDialogModel(std::vector<TDictionaryInfo> Dictionaries, bool OkAllowed);

    const std::vector<TDictionaryInfo>& Rows() const noexcept { return FRows; }
    // The text a row shows in Column (the date column its short form).
    std::string CellText(std::size_t Row, TColumn Column) const;
    // Sorts the rows by Column's text, ASCII letters without regard to case; the selection stays
    // with its dictionary.
    void SortBy(TColumn Column);

    // The first dictionary is selected at start; -1 when there is none.
    int Selected() const noexcept { return FSelected; }
    void Select(int Row);
    const TDictionaryInfo* SelectedDictionary() const;

    bool OnceOnly = true;
    bool NoDictionaries() const noexcept { return FRows.empty(); }
    bool OkEnabled() const noexcept { return FOkAllowed && FSelected >= 0; }
    bool EditEnabled() const noexcept { return FSelected >= 0; }

private:
    std::vector<TDictionaryInfo> FRows;
    bool FOkAllowed;
    int FSelected = -1;
};

inline constexpr const char* kNoDictionariesMessage = "辞書ファイルがひとつもないですぅ。";

}  // namespace orvane
