// The key assignment dialog's working copy, without a window: the categories, the key list for
// the checked modifiers, the command list of a category, the working list of shortcuts and what
// OK applies. The dialog widget (keydialog.cpp) only shows it.
#pragma once

#include "app/shortcut.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane {

class TIniFile;

class TKeyConfig {
public:
    // Current: every command's shortcut now; Defaults: the built-in ones (both in table order).
    TKeyConfig(std::vector<TShortCut> Current, std::vector<TShortCut> Defaults);

    // ---- categories: every distinct category of the table in table order
    const std::vector<std::string>& Categories() const noexcept { return FCategories; }
    int Category() const noexcept { return FCategory; }
    void SetCategory(int Index);
    // The command list of the category: kNone ("（なし）") first, then command indexes.
    static constexpr int kNone = -1;
    const std::vector<int>& Rows() const noexcept { return FRows; }
    int Row() const noexcept { return FRow; }
    // The text of a row: "（なし）" or the command's caption without its accelerator.
    std::string RowText(int Row) const;

    // ---- the keys for the checked modifiers: F1 … F12; with Ctrl or Alt also A … Z and the
    // punctuation keys; with any modifier also Enter
    bool Ctrl() const noexcept { return FCtrl; }
    bool Shift() const noexcept { return FShift; }
    bool Alt() const noexcept { return FAlt; }
    // Rebuilds the key list and selects its first key.
    void SetModifiers(bool Ctrl, bool Shift, bool Alt);
    const std::vector<TShortCut>& Keys() const noexcept { return FKeys; }
    int Key() const noexcept { return FKey; }
    // Selects a key: the first command holding it (its category and row), else "（なし）".
    void SelectKey(int Index);

    // Selecting a command row while a key is selected gives the key to that command, taking it
    // from every command that holds it; "（なし）" changes nothing. When the key is someone
    // else's, or Alt+letter opens a menu, Confirm is asked first (with the question's text); a
    // refusal leaves everything as it was and the holder's row selected. True when the key moved.
    bool SelectRow(int Row, const std::function<bool(const std::string& Question)>& Confirm);
    // The question SelectRow would ask for Row, empty when none.
    std::string AssignQuestion(int Row) const;

    // 標準に戻す: the first command whose built-in shortcut is the selected key gets it back (other
    // holders keep it).
    void ResetKey();
    // すべて標準に戻す (after its confirmation): every command, those without a category too, gets
    // its built-in shortcut.
    void ResetAll();
    static constexpr const char* kResetAllQuestion = "キー割り当てを初期状態に戻します。\rよろしいですか？";

    // The shortcut command Index has in the working list, nullopt when it has no line there.
    std::optional<TShortCut> WorkingShortCut(int Index) const { return FWorking.at(std::size_t(Index)); }
    // What OK applies: each command's working shortcut; a command without a working line (the
    // bookmarks, which the dialog cannot show) keeps the one it has.
    std::vector<TShortCut> Result() const;

private:
    void FillRows();
    int HolderOf(TShortCut Key) const;  // the first command holding Key, or -1

    std::vector<TShortCut> FCurrent, FDefaults;
    std::vector<std::optional<TShortCut>> FWorking;
    std::vector<std::string> FCategories;
    int FCategory = 0;
    std::vector<int> FRows;
    int FRow = 0;
    bool FCtrl = false, FShift = false, FAlt = false;
    std::vector<TShortCut> FKeys;
    int FKey = -1;
};

// The menu whose mnemonic Alt+letter Key is ("ファイル(&F)"), empty when none.
std::string MenuOfMnemonic(TShortCut Key);

// Writes the shortcuts to the main settings ("Actions[<Name>].ShortCut" for every command, the
// settings marked as keyed by name).
void WriteAssignedShortCuts(TIniFile& Ini, std::span<const TShortCut> ShortCuts);

}  // namespace orvane
