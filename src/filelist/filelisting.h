// The file list's model: its settings and their section of the main settings file, the filter
// list, the listing of a folder (folders, then the files the filter passes, each sorted), the
// double-click rules, image tags, favourites and the clipboard's file lists.
#pragma once

#include "filelist/picturesize.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TIniFile;

inline constexpr const char* kFileListDefaultFilter =
    "すべてのファイル|*.*|ホームページ関連|*.txt;*.htm;*.html;*.xml;*.xsl;*.css;*.cgi;*.pl;*.php;*.php3;*.js;*.png;*.gif;"
    "*.jpg;*.jpeg|テキスト文書 (*.txt)|*.txt|Orvane 辞書ファイル (*.jis)|*.jis|";
inline constexpr const char* kFileListDefaultEditable = "txt;text;jis;ini;html;htm;pas;c;h;cpp;java;cgi;php;php3;php4";
inline constexpr const char* kFavoriteExists = "このフォルダは既にお気に入りに存在します。";

struct TFileListFormPreference {
    bool BoldIndex = true;
    bool HideBackup = true;
    int IconStyle = 0;  // 0 the desktop's icons, 1 the panel's own, 2 none
    std::string Filter = kFileListDefaultFilter;
    std::string EditableExtensions = kFileListDefaultEditable;
};

// The panel's section of the main settings file.
struct TFileListSettings {
    std::string Drive = "/";  // the root of the folder box: "/", the home folder or a mount point
    std::string Directory;    // empty: none stored
    int DirectoryHeight = 96;
    TFileListFormPreference Preference;
    std::vector<std::string> Favorites;
};

// Reads [FileList]. A drive that is not a folder (a letter of another system) becomes Home.
TFileListSettings ReadFileListSettings(const TIniFile& Ini, const std::string& Home);
// Writes [FileList] in the order Drive, Directory, DirectoryHeight, Filter, BoldIndex, HideBackup,
// IconStyle, EditableExtensions, Favorite.Count, Favorite.0, ...; other keys of the section stay.
void WriteFileListSettings(TIniFile& Ini, const TFileListSettings& Settings);

// The filter list: "name|mask|name|mask|...|".
struct TFilterPair {
    std::string Name, Mask;
};
std::vector<TFilterPair> ParseFilterList(std::string_view Text);
std::string FilterListText(const std::vector<TFilterPair>& Pairs);

// The extension of a name as the list compares it: from its last dot, dot included, lower-cased
// in ASCII; empty without a dot.
std::string LowerExtension(std::string_view Name);

// A mask ("*.txt;*.HTML") reduced to the extensions it names; "*.*" and "*" pass every file.
class TFileFilter {
public:
    explicit TFileFilter(std::string_view Mask = "*.*");
    bool Passes(std::string_view Name) const;

private:
    bool FAll = false;
    std::vector<std::string> FExtensions;
};

struct TFileEntry {
    std::string Name;
    bool IsFolder = false;
    bool IsHidden = false;  // a name starting with "."
};

// A backup the list hides: an extension starting with "~" (a.~txt) or a name ending in "~".
bool IsBackupName(std::string_view Name);
// The folders of Folder (hidden ones too), then its files that Filter passes (backups left out
// when HideBackup), each group sorted by name without regard to ASCII case. Error is set to the
// errno of a folder that cannot be read (the list is then empty).
std::vector<TFileEntry> ListFolder(const std::string& Folder, const TFileFilter& Filter, bool HideBackup,
                                   int* Error = nullptr);
bool NameLess(std::string_view A, std::string_view B) noexcept;

// A file whose extension (lower-cased, without its dot) occurs in Editable (lower-cased); a
// name without extension never is.
bool IsEditableFile(std::string_view Name, std::string_view Editable);
bool IsIndexPage(std::string_view Name);

enum class TDoubleClick { ShowFolder, InsertImageTag, OpenDocument, Execute };
TDoubleClick DoubleClickAction(const TFileEntry& Entry, std::string_view Editable);

// The tag "<img src=\"...\" width=\"w\" height=\"h\">" for Picture, its path relative to the
// folder of DocumentFile (absolute when the document has no file), "&", "\"" and "<" escaped.
std::string ImageTag(const std::string& Picture, const std::string& DocumentFile, TPictureSize Size);

// Adds Folder to the favourites; false with kFavoriteExists when it is there already.
bool AddFavorite(std::vector<std::string>& Favorites, const std::string& Folder, std::string& Error);
bool RemoveFavorite(std::vector<std::string>& Favorites, const std::string& Folder);

// Files on the clipboard, as file managers put them there: a URI list, and the marks that say
// whether they were cut ("x-special/gnome-copied-files": "cut" or "copy" then the URIs;
// "application/x-kde-cutselection": "1" after cut).
struct TClipboardFiles {
    std::vector<std::string> Paths;
    bool Cut = false;
};
std::string UriListOf(const std::vector<std::string>& Paths);
std::string GnomeCopiedFilesOf(const std::vector<std::string>& Paths, bool Cut);
TClipboardFiles ReadClipboardFiles(std::string_view UriList, std::string_view GnomeCopied, std::string_view KdeCut);

// A mounted file system the drive box offers (not the system's own pseudo file systems).
bool IsUserVolume(std::string_view FileSystemType, std::string_view MountPoint);

// The settings dialog's values while it is open; OK takes Result().
class TFileListSettingsDraft {
public:
    static constexpr int kFilterRows = 31;
    explicit TFileListSettingsDraft(const TFileListFormPreference& Preference);
    TFileListFormPreference& Values() noexcept { return FValues; }
    TFilterPair& Row(int Index) { return FRows.at(std::size_t(Index)); }
    // The grid filled with the default filter list again.
    void ResetFilters();
    // The values with the grid as a filter list: each row whose two cells are filled.
    TFileListFormPreference Result() const;

private:
    void Fill(std::string_view Filter);
    TFileListFormPreference FValues;
    std::vector<TFilterPair> FRows;
};

}  // namespace orvane
