// The options dialog's working copy, without a window: the toolbar and editor-menu item lists, the
// other options with their enabling rules, the filter grid and the tab caption options, loaded from
// the main window's values and turned back into them on OK. Cancel simply drops it.
#pragma once

#include "app/settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Where backups go, as the radio group shows it; stored as "", "DESKTOP", "APPLICATION" or a folder.
enum class TBackupPlace { SameFolder, Desktop, Application, Folder };

// One row of the filter grid.
struct TFilterRow {
    std::string Name, Patterns;
    bool operator==(const TFilterRow&) const = default;
};
inline constexpr int kFilterGridRows = 31;

// The filter split at "|" into (name, patterns) pairs, one per row, padded with empty rows to
// kFilterGridRows (more rows when the filter has more pairs, so nothing is cut off).
std::vector<TFilterRow> FilterToRows(std::string_view Filter);
// Every row with both cells filled, as "name|patterns|", in row order. A "|" typed into a cell
// would shift every pair after it, so it is left out.
std::string RowsToFilter(const std::vector<TFilterRow>& Rows);

class TConfigDialogModel {
public:
    enum TPage { pgToolBar, pgPopupMenu, pgOther, pgFilter, pgTabCaption };
    enum TItemList { ilToolBar, ilPopupMenu };
    static constexpr int kMaxHistoryNum = 32;
    static constexpr int kMaxTabLength = 255;

    // The whole dialog.
    TConfigDialogModel(std::vector<std::string> ToolBarItems, std::vector<std::string> PopupMenuItems,
                       const TOrvaneConfig& Config, const TTabOptions& Tab);
    // The tab properties: only the tab caption page.
    explicit TConfigDialogModel(const TTabOptions& Tab);

    bool TabOnly() const noexcept { return FTabOnly; }

    // ---- the values the controls edit
    std::vector<std::string> ToolBarItems, PopupMenuItems;
    TOrvaneConfig Config;  // BackupPath and Filter are edited through the fields below
    TBackupPlace BackupPlace = TBackupPlace::SameFolder;
    std::string BackupFolder;  // the folder edit
    std::vector<TFilterRow> Filter;
    TTabOptions Tab;
    bool ClearHistory = false;  // "履歴のクリア" only asks; the list is emptied after OK

    // ---- enabling
    bool BackupPlaceEnabled() const noexcept { return Config.Backup; }
    bool BackupFolderEnabled() const noexcept { return Config.Backup && BackupPlace == TBackupPlace::Folder; }

    // ---- the command panel: names without "act" of the commands that have a category, in table
    // order, and the table index of each
    const std::vector<std::string>& Commands() const noexcept { return FCommands; }
    int CommandIndex(std::size_t Row) const { return FCommandIndexes.at(Row); }

    // ---- item list buttons; each answers the entry to select afterwards (-1: none)
    std::vector<std::string>& Items(TItemList List) { return List == ilToolBar ? ToolBarItems : PopupMenuItems; }
    int AddCommand(TItemList List, int CommandRow);
    int AddSeparator(TItemList List);
    int Delete(TItemList List, int Selected);
    int Move(TItemList List, int Selected, int Step);
    // After the question: the built-in list.
    void ResetItems(TItemList List);
    static const char* ResetQuestion(TItemList List);
    void ResetFilter();
    static constexpr const char* kResetFilterQuestion = "フィルタの設定を初期状態に戻します。\rよろしいですか？";
    // A folder from the folder chooser goes into the edit with a trailing "/".
    void SetChosenFolder(std::string Folder);

    // ---- what OK gives back
    TOrvaneConfig ResultConfig() const;
    TTabOptions ResultTab() const;

private:
    void LoadCommands();

    bool FTabOnly = false;
    std::vector<std::string> FCommands;
    std::vector<int> FCommandIndexes;
};

// The text an item-list entry shows: the command's caption (found without regard to case), the
// line "────────────────────" for "-", empty for a name of no command.
std::string ItemCaption(std::string_view Item);

}  // namespace orvane
