// The options dialog's working copy: loading, enabling, the item lists, the filter grid, and the
// values of every page through the settings file and back.
#include "app/optionsmodel.h"

#include "app/commands.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using M = TConfigDialogModel;

TEST(OptionsModel, EveryPageRoundTripsThroughTheSettingsFile) {
    const TMainSettings before;
    M m(before.ToolBarItems, before.PopupMenuItems, before.Config, before.Tab);
    // Change every value the dialog edits.
    m.AddSeparator(M::ilToolBar);
    m.Delete(M::ilPopupMenu, 0);
    m.Config.ToolBarFlat = false;
    m.Config.SearchSelection = true;
    m.Config.CanUndoAfterSave = false;
    m.Config.QuoteMark = "> ";  // the trailing blank stays
    m.Config.DateTimeFormat = "yyyy/mm/dd";
    m.Config.HistoryNum = 20;
    m.Config.Backup = true;
    m.BackupPlace = TBackupPlace::Folder;
    m.SetChosenFolder("/tmp/backups");
    m.Config.BackupBackupMode = 1;
    m.Filter = {{"Text", "*.txt"}, {"All", "*"}};
    m.Tab = {false, false, false, 40, 2};

    TIniFile ini;
    ini.WriteString("Orvane", "Unrelated", "kept");
    WriteOptions(ini, m.ResultConfig(), m.ResultTab(), m.ToolBarItems, m.PopupMenuItems);
    TIniFile reread;
    reread.SetText(ini.Text());
    const TMainSettings after = ReadMainSettings(reread);

    TOrvaneConfig expected = m.Config;
    expected.BackupPath = "/tmp/backups/";
    expected.Filter = "Text|*.txt|All|*|";
    expected.ToolBarFlat = before.Config.ToolBarFlat;  // written at exit, not by the dialog
    EXPECT_EQ(after.Config, expected);
    EXPECT_EQ(after.Tab, m.Tab);
    EXPECT_EQ(after.ToolBarItems, m.ToolBarItems);
    EXPECT_EQ(after.PopupMenuItems, m.PopupMenuItems);
    EXPECT_EQ(reread.ReadString("Orvane", "Unrelated", ""), "kept");

    // Opened again, the dialog shows what was stored.
    M again(after.ToolBarItems, after.PopupMenuItems, after.Config, after.Tab);
    EXPECT_EQ(again.BackupPlace, TBackupPlace::Folder);
    EXPECT_EQ(again.BackupFolder, "/tmp/backups/");
    EXPECT_EQ(again.Filter[1], (TFilterRow{"All", "*"}));
}

TEST(OptionsModel, BackupPlacesAndEnabling) {
    struct {
        std::string Stored;
        TBackupPlace Place;
        std::string Folder;
    } cases[] = {{"", TBackupPlace::SameFolder, ""},
                 {"DESKTOP", TBackupPlace::Desktop, ""},
                 {"APPLICATION", TBackupPlace::Application, ""},
                 {"/home/u/bak/", TBackupPlace::Folder, "/home/u/bak/"}};
    for (const auto& c : cases) {
        TOrvaneConfig config;
        config.BackupPath = c.Stored;
        M m({}, {}, config, {});
        EXPECT_EQ(m.BackupPlace, c.Place) << c.Stored;
        EXPECT_EQ(m.BackupFolder, c.Folder) << c.Stored;
        EXPECT_EQ(m.BackupFolderEnabled(), c.Place == TBackupPlace::Folder) << c.Stored;
        EXPECT_EQ(m.ResultConfig().BackupPath, c.Stored);
    }
    // Without backups neither the places nor the folder can be chosen.
    TOrvaneConfig config;
    config.BackupPath = "/x/";
    M m({}, {}, config, {});
    EXPECT_TRUE(m.BackupPlaceEnabled());
    m.Config.Backup = false;
    EXPECT_FALSE(m.BackupPlaceEnabled());
    EXPECT_FALSE(m.BackupFolderEnabled());
    // Choosing the desktop stores "DESKTOP", whatever the folder edit held.
    m.Config.Backup = true;
    m.BackupPlace = TBackupPlace::Desktop;
    EXPECT_EQ(m.ResultConfig().BackupPath, "DESKTOP");
}

TEST(OptionsModel, FilterGrid) {
    const auto rows = FilterToRows(kDefaultFilter);
    ASSERT_EQ(rows.size(), std::size_t(kFilterGridRows));
    EXPECT_EQ(rows[0].Patterns.substr(0, 6), "*.txt;");
    EXPECT_EQ(rows.back(), TFilterRow{});  // rows without a pair are empty
    EXPECT_EQ(RowsToFilter(rows), std::string(kDefaultFilter) + "|");  // a stored filter ends with "|"

    struct {
        std::vector<TFilterRow> Rows;
        std::string Filter;
    } cases[] = {
        {{{"Text", "*.txt"}, {"Half", ""}, {"", "*.x"}, {"All", "*"}}, "Text|*.txt|All|*|"},  // halves dropped
        {{{"", ""}, {"Later", "*.l"}}, "Later|*.l|"},                                           // gaps close
        {{{"Bar|red", "*.a|*.b"}}, "Barred|*.a*.b|"},  // a "|" cannot shift the pairs
    };
    for (const auto& c : cases) EXPECT_EQ(RowsToFilter(c.Rows), c.Filter);

    // A filter with more pairs than the grid has rows keeps them all.
    std::string many;
    for (int i = 0; i < 40; ++i) many += std::string("n") + std::to_string(i) + "|*." + std::to_string(i) + "|";
    EXPECT_EQ(RowsToFilter(FilterToRows(many)), many);

    M m({}, {}, {}, {});
    m.Filter.clear();
    m.ResetFilter();
    EXPECT_EQ(m.ResultConfig().Filter, std::string(kDefaultFilter) + "|");
}

TEST(OptionsModel, ItemListButtons) {
    M m({"new", "open", "save"}, {"close"}, {}, {});
    ASSERT_FALSE(m.Commands().empty());
    // Only commands with a category, named without "act", in table order.
    EXPECT_EQ(m.Commands().front(), "Undo");
    EXPECT_EQ(std::find(m.Commands().begin(), m.Commands().end(), "BookmarkPut0"), m.Commands().end());

    EXPECT_EQ(m.AddCommand(M::ilToolBar, 0), 3);
    EXPECT_EQ(m.AddSeparator(M::ilToolBar), 4);
    EXPECT_EQ(m.ToolBarItems, (std::vector<std::string>{"new", "open", "save", "Undo", "-"}));
    EXPECT_EQ(m.Move(M::ilToolBar, 0, -1), 0);  // not past the ends
    EXPECT_EQ(m.Move(M::ilToolBar, 4, +1), 4);
    EXPECT_EQ(m.Move(M::ilToolBar, 1, -1), 0);
    EXPECT_EQ(m.ToolBarItems[0], "open");
    EXPECT_EQ(m.Delete(M::ilToolBar, 4), 3);  // the last went: the one before is selected
    EXPECT_EQ(m.Delete(M::ilToolBar, -1), -1);
    EXPECT_EQ(m.AddCommand(M::ilPopupMenu, -1), -1);
    EXPECT_EQ(m.PopupMenuItems, std::vector<std::string>{"close"});  // the other list is untouched
    m.ResetItems(M::ilToolBar);
    EXPECT_EQ(m.ToolBarItems, DefaultToolBarItems());

    EXPECT_EQ(ItemCaption("-"), "────────────────────");
    EXPECT_EQ(ItemCaption("SAVE"), "上書き保存");
    EXPECT_EQ(ItemCaption("nothing"), "");
}

TEST(OptionsModel, NumbersAreClampedAndTabPropertiesWriteOnlyTabKeys) {
    TOrvaneConfig config;
    config.HistoryNum = 99;
    TTabOptions tab;
    tab.MaxTabLength = 1000;
    M m({}, {}, config, tab);
    EXPECT_EQ(m.Config.HistoryNum, M::kMaxHistoryNum);
    EXPECT_EQ(m.Tab.MaxTabLength, M::kMaxTabLength);
    m.Config.HistoryNum = -3;
    EXPECT_EQ(m.ResultConfig().HistoryNum, 0);
    m.ClearHistory = true;
    EXPECT_TRUE(m.ResultConfig().ClearHistory);

    M tabOnly(TTabOptions{true, false, true, 10, 1});
    EXPECT_TRUE(tabOnly.TabOnly());
    tabOnly.Tab.HideExt = false;
    TIniFile ini;
    WriteTabOptions(ini, tabOnly.ResultTab());
    std::vector<std::string> keys = ini.ReadSection("Orvane");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"MaxTabLength", "Tab.HideExt", "Tab.HidePath", "Tab.Path", "Tab.ShowIcon"}));
    EXPECT_FALSE(ini.ReadBool("Orvane", "Tab.HideExt", true));
}

}  // namespace
}  // namespace orvane
