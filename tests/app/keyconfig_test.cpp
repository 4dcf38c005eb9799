// The key assignment dialog's working copy without a window: key lists, moving a key with its
// question, refusing it, the two resets, what OK applies, and the round trip through the file.
#include "app/commands.h"
#include "app/keyconfig.h"
#include "app/settings.h"
#include "files/inifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orvane {
namespace {

int Command(std::string_view Name) { return FindCommand(Name); }

TShortCut Key(std::string_view Text) { return TextToShortCut(Text); }

// Selects the key Text (its modifiers checked first); false when the list has no such key.
bool PickKey(TKeyConfig& C, std::string_view Text) {
    const TShortCut key = Key(Text);
    C.SetModifiers(key & scCtrl, key & scShift, key & scAlt);
    for (std::size_t i = 0; i < C.Keys().size(); ++i)
        if (C.Keys()[i] == key) {
            C.SelectKey(int(i));
            return true;
        }
    return false;
}

// The row of command Name in the command list (its category selected first).
int RowOf(TKeyConfig& C, std::string_view Name) {
    const std::string_view category = CommandTable()[std::size_t(Command(Name))].Category;
    for (std::size_t i = 0; i < C.Categories().size(); ++i)
        if (C.Categories()[i] == category) C.SetCategory(int(i));
    for (std::size_t r = 0; r < C.Rows().size(); ++r)
        if (C.Rows()[r] == Command(Name)) return int(r);
    return -1;
}

TEST(KeyConfigTest, KeyListsFollowTheModifiers) {
    TKeyConfig c(DefaultShortCuts(), DefaultShortCuts());
    EXPECT_EQ(c.Keys().size(), 12u);
    // The first key is selected when the dialog opens: F1 shows its command.
    EXPECT_EQ(ShortCutToText(c.Keys()[std::size_t(c.Key())]), "F1");
    EXPECT_EQ(c.Categories()[std::size_t(c.Category())], "ヘルプ");
    EXPECT_EQ(c.RowText(c.Row()), "Orvane ヘルプ");
    c.SetModifiers(false, true, false);
    EXPECT_EQ(c.Keys().size(), 13u);
    EXPECT_EQ(ShortCutToText(c.Keys().back()), "Shift+Enter");
    c.SetModifiers(true, false, false);
    ASSERT_EQ(c.Keys().size(), 12u + 26u + 8u + 1u);
    std::vector<std::string> punctuation;
    for (std::size_t i = 38; i < 46; ++i) punctuation.push_back(ShortCutToText(c.Keys()[i]));
    EXPECT_EQ(punctuation, (std::vector<std::string>{"Ctrl+;", "Ctrl+-", "Ctrl+,", "Ctrl+.", "Ctrl+@", "Ctrl+[",
                                                     "Ctrl+\\", "Ctrl+]"}));
    // The categories in table order; a category's list starts with "（なし）".
    EXPECT_EQ(c.Categories(), (std::vector<std::string>{"編集", "ファイル", "特殊", "設定", "検索", "ヘルプ", "変換"}));
    c.SetCategory(0);
    EXPECT_EQ(c.RowText(0), "（なし）");
    EXPECT_EQ(c.RowText(1), "元に戻す");
}

TEST(KeyConfigTest, MovingATakenKeyAsksAndARefusalKeepsIt) {
    TKeyConfig c(DefaultShortCuts(), DefaultShortCuts());
    ASSERT_TRUE(PickKey(c, "Ctrl+S"));
    // The key's holder is shown.
    EXPECT_EQ(c.Categories()[std::size_t(c.Category())], "ファイル");
    EXPECT_EQ(c.Rows()[std::size_t(c.Row())], Command("actSave"));

    const int saveAll = RowOf(c, "actSaveAll");
    std::string asked;
    EXPECT_FALSE(c.SelectRow(saveAll, [&](const std::string& Q) {
        asked = Q;
        return false;
    }));
    EXPECT_NE(asked.find("Ctrl+S は「上書き保存」に割り当てられています"), std::string::npos) << asked;
    EXPECT_EQ(c.Rows()[std::size_t(c.Row())], Command("actSave"));
    EXPECT_EQ(c.Result(), DefaultShortCuts());

    EXPECT_TRUE(c.SelectRow(saveAll, [](const std::string&) { return true; }));
    const std::vector<TShortCut> moved = c.Result();
    EXPECT_EQ(moved[std::size_t(Command("actSave"))], scNone);
    EXPECT_EQ(moved[std::size_t(Command("actSaveAll"))], Key("Ctrl+S"));
    // "（なし）" changes nothing; a free key is given without a question.
    EXPECT_FALSE(c.SelectRow(0, nullptr));
    ASSERT_TRUE(PickKey(c, "Ctrl+F12"));
    EXPECT_TRUE(c.SelectRow(RowOf(c, "actExit"), nullptr));
    EXPECT_EQ(c.Result()[std::size_t(Command("actExit"))], Key("Ctrl+F12"));
}

TEST(KeyConfigTest, AltLetterOfAMenuIsWarnedAbout) {
    TKeyConfig c(DefaultShortCuts(), DefaultShortCuts());
    ASSERT_TRUE(PickKey(c, "Alt+F"));
    EXPECT_NE(c.AssignQuestion(RowOf(c, "actSave")).find("Alt+F はメニュー「ファイル」を開くキーです"), std::string::npos);
    ASSERT_TRUE(PickKey(c, "Alt+Q"));
    EXPECT_EQ(c.AssignQuestion(RowOf(c, "actSave")), "");
    EXPECT_EQ(MenuOfMnemonic(Key("Shift+Alt+F")), "");
    EXPECT_EQ(MenuOfMnemonic(Key("Alt+V")), "変換");
}

TEST(KeyConfigTest, OkKeepsTheShortcutsOfCommandsTheDialogCannotShow) {
    std::vector<TShortCut> current = DefaultShortCuts();
    current[std::size_t(Command("actBookmark0"))] = Key("Ctrl+U");
    TKeyConfig c(current, DefaultShortCuts());
    EXPECT_EQ(c.Result(), current);  // the bookmarks too
    EXPECT_FALSE(c.WorkingShortCut(Command("actBookmark0")).has_value());
    c.ResetAll();
    EXPECT_EQ(c.Result(), DefaultShortCuts());
}

TEST(KeyConfigTest, ResetKeyGivesTheKeyBackToItsFirstOwner) {
    TKeyConfig c(DefaultShortCuts(), DefaultShortCuts());
    ASSERT_TRUE(PickKey(c, "Ctrl+S"));
    ASSERT_TRUE(c.SelectRow(RowOf(c, "actSaveAll"), [](const std::string&) { return true; }));
    c.ResetKey();
    const std::vector<TShortCut> r = c.Result();
    // Both have it now; binding keeps it with the first in table order.
    EXPECT_EQ(r[std::size_t(Command("actSave"))], Key("Ctrl+S"));
    EXPECT_EQ(r[std::size_t(Command("actSaveAll"))], Key("Ctrl+S"));
    EXPECT_EQ(c.Rows()[std::size_t(c.Row())], Command("actSave"));
    EXPECT_EQ(BindShortCuts(r)[std::size_t(Command("actSaveAll"))], scNone);
}

TEST(KeyConfigTest, RoundTripThroughTheSettingsFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("orvane-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "orvane.ini").string();
    {
        // An older file keyed by index: read once, then written by name.
        TIniFile ini(file);
        ini.WriteString("Orvane", "Actions[11].ShortCut", "Ctrl+U");
        ini.UpdateFile();
    }
    TIniFile old(file);
    std::vector<TShortCut> loaded = DefaultShortCuts();
    ReadShortCuts(old, ReadMainSettings(old).Version, loaded);
    ASSERT_EQ(loaded[std::size_t(Command("actBookmark0"))], Key("Ctrl+U"));

    TKeyConfig c(loaded, DefaultShortCuts());
    ASSERT_TRUE(PickKey(c, "Ctrl+S"));
    ASSERT_TRUE(c.SelectRow(RowOf(c, "actSaveAll"), [](const std::string&) { return true; }));
    WriteAssignedShortCuts(old, c.Result());
    old.UpdateFile();

    const TIniFile again(file);
    EXPECT_EQ(again.ReadString("Orvane", "Actions[actSave].ShortCut", "?"), "");
    EXPECT_EQ(again.ReadString("Orvane", "Actions[actSaveAll].ShortCut", "?"), "Ctrl+S");
    std::vector<TShortCut> reread = DefaultShortCuts();
    ReadShortCuts(again, ReadMainSettings(again).Version, reread);
    EXPECT_EQ(reread, c.Result());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
