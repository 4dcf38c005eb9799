// The options dialog's working copy.
#include "app/optionsmodel.h"

#include "app/commands.h"

#include <algorithm>

namespace orvane {
namespace {

// Strips every "|" so that a cell's text cannot add a separator to the joined filter; "a|b"
// becomes "ab".
std::string WithoutBars(std::string_view S) {
    std::string out;
    for (char c : S)
        if (c != '|') out += c;
    return out;
}

}  // namespace

std::vector<TFilterRow> FilterToRows(std::string_view Filter) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < Filter.size();) {
        // When no bar follows, find gives npos and min turns it into Filter.size(), so the last
        // part runs to the end. With "Text|*.txt|" the parts are "Text" and "*.txt", and the loop
        // stops because start then equals the size, so no empty part follows a trailing bar.
        const std::size_t bar = std::min(Filter.find('|', start), Filter.size());
        parts.emplace_back(Filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<TFilterRow> rows;
    // Consecutive parts pair up in order, and an odd last part becomes a row with empty Patterns.
    // An empty filter gives no parts, so the result is 31 empty rows.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        rows.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
    if (rows.size() < std::size_t(kFilterGridRows)) rows.resize(kFilterGridRows);
    return rows;
}

std::string RowsToFilter(const std::vector<TFilterRow>& Rows) {
    std::string filter;
    for (const TFilterRow& r : Rows) {
        // A row with either cell empty after stripping is skipped: {"Text","*.txt"} adds
        // "Text|*.txt|" and {"Text",""} adds nothing. Every pair ends with "|", which FilterToRows
        // reads back to the same rows.
        const std::string name = WithoutBars(r.Name), patterns = WithoutBars(r.Patterns);
        if (!name.empty() && !patterns.empty()) filter += name + "|" + patterns + "|";
    }
    return filter;
}

TConfigDialogModel::TConfigDialogModel(std::vector<std::string> ToolBar, std::vector<std::string> PopupMenu,
                                       const TOrvaneConfig& C, const TTabOptions& T)
    : ToolBarItems(std::move(ToolBar)), PopupMenuItems(std::move(PopupMenu)), Config(C), Tab(T) {
    ClearHistory = false;
    const std::string& path = C.BackupPath;
    // The stored path maps back to the radio choice. Only a path other than the three marks fills
    // BackupFolder, which otherwise stays empty.
    if (path.empty())
        BackupPlace = TBackupPlace::SameFolder;
    else if (path == "DESKTOP")
        BackupPlace = TBackupPlace::Desktop;
    else if (path == "APPLICATION")
        BackupPlace = TBackupPlace::Application;
    else
        BackupPlace = TBackupPlace::Folder, BackupFolder = path;
    // Values from the settings file are clamped before the controls see them; for example, a
    // HistoryNum of 50 becomes 32 and a negative one becomes 0.
    Config.HistoryNum = std::clamp(Config.HistoryNum, 0, kMaxHistoryNum);
    Filter = FilterToRows(C.Filter);
    Tab.MaxTabLength = std::clamp(Tab.MaxTabLength, 0, kMaxTabLength);
    // Only the whole-dialog constructor fills the command panel.
    LoadCommands();
}

// Config, Filter and the command lists keep their defaults here; ResultConfig then keeps
// Config.Filter instead of joining the empty rows.
TConfigDialogModel::TConfigDialogModel(const TTabOptions& T) : Tab(T), FTabOnly(true) {
    Tab.MaxTabLength = std::clamp(Tab.MaxTabLength, 0, kMaxTabLength);
}

void TConfigDialogModel::LoadCommands() {
    const auto table = CommandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Commands without a category are left out of the panel. FCommandIndexes grows together
        // with FCommands, so panel row r maps to table index FCommandIndexes[r]. For example,
        // "actFind" is listed as "Find".
        if (table[i].Category.empty()) continue;
        std::string_view name = table[i].Name;
        if (name.starts_with("act")) name.remove_prefix(3);
        FCommands.emplace_back(name);
        FCommandIndexes.push_back(int(i));
    }
}

int TConfigDialogModel::AddCommand(TItemList List, int CommandRow) {
    // An out-of-range row, including -1 for no selection, leaves the list alone and returns -1.
    // Otherwise the new last entry is the one to select.
    if (CommandRow < 0 || CommandRow >= int(FCommands.size())) return -1;
    Items(List).push_back(FCommands[std::size_t(CommandRow)]);
    return int(Items(List).size()) - 1;
}

int TConfigDialogModel::AddSeparator(TItemList List) {
    Items(List).push_back("-");
    return int(Items(List).size()) - 1;
}

int TConfigDialogModel::Delete(TItemList List, int Selected) {
    std::vector<std::string>& items = Items(List);
    if (Selected < 0 || Selected >= int(items.size())) return -1;
    items.erase(items.begin() + Selected);
    // The selection stays at the same position, or moves to the new last entry when the last one
    // was deleted. Deleting index 2 of three items selects 1; deleting the only item selects none.
    return items.empty() ? -1 : std::min(Selected, int(items.size()) - 1);
}

int TConfigDialogModel::Move(TItemList List, int Selected, int Step) {
    std::vector<std::string>& items = Items(List);
    if (Selected < 0 || Selected >= int(items.size())) return -1;
    // The target is clamped to the list, so moving the first entry with a negative Step swaps it
    // with itself and returns 0.
    const int to = std::clamp(Selected + Step, 0, int(items.size()) - 1);
    std::swap(items[std::size_t(Selected)], items[std::size_t(to)]);
    return to;
}

void TConfigDialogModel::ResetItems(TItemList List) {
    Items(List) = List == ilToolBar ? DefaultToolBarItems() : DefaultPopupMenuItems();
}

const char* TConfigDialogModel::ResetQuestion(TItemList List) {
    return List == ilToolBar ? "ツールバーを初期状態に戻します。\rよろしいですか？"
                             : "右クリックメニューを初期状態に戻します。\rよろしいですか？";
}

void TConfigDialogModel::ResetFilter() { Filter = FilterToRows(kDefaultFilter); }

void TConfigDialogModel::SetChosenFolder(std::string Folder) {
    // An empty result keeps the previous folder. "/home/x" is stored as "/home/x/", and a path
    // already ending in "/" is kept as it is.
    if (Folder.empty()) return;
    if (Folder.back() != '/') Folder += '/';
    BackupFolder = std::move(Folder);
}

TOrvaneConfig TConfigDialogModel::ResultConfig() const {
    TOrvaneConfig c = Config;
    // BackupFolder is written back only when the Folder choice is set; with any other choice the
    // edited folder is dropped.
    switch (BackupPlace) {
    case TBackupPlace::SameFolder: c.BackupPath.clear(); break;
    case TBackupPlace::Desktop: c.BackupPath = "DESKTOP"; break;
    case TBackupPlace::Application: c.BackupPath = "APPLICATION"; break;
    case TBackupPlace::Folder: c.BackupPath = BackupFolder; break;
    }
    // Keeps the same ranges the settings reader uses: backup mode 0..2 and history
    // 0..kMaxHistoryNum.
    c.BackupBackupMode = std::clamp(c.BackupBackupMode, 0, 2);
    c.Filter = FTabOnly ? Config.Filter : RowsToFilter(Filter);
    c.HistoryNum = std::clamp(c.HistoryNum, 0, kMaxHistoryNum);
    c.ClearHistory = ClearHistory;
    return c;
}

TTabOptions TConfigDialogModel::ResultTab() const {
    TTabOptions t = Tab;
    t.MaxTabLength = std::clamp(t.MaxTabLength, 0, kMaxTabLength);
    t.TabPath = std::clamp(t.TabPath, 0, 2);
    return t;
}

std::string ItemCaption(std::string_view Item) {
    if (Item == "-") return "────────────────────";
    const int i = FindItemCommand(Item);
    // A name that matches no command gives an empty caption; a found caption has its accelerator
    // removed.
    if (i < 0) return {};
    return CaptionWithoutAccelerator(CommandTable()[std::size_t(i)].Caption);
}

}  // namespace orvane
