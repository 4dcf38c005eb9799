// The key assignment dialog's working copy.
#include "app/keyconfig.h"

#include "app/commands.h"
#include "app/settings.h"
#include "files/inifile.h"

#include <algorithm>

namespace orvane {
namespace {

// The punctuation keys the list offers, in its order.
constexpr std::uint8_t kPunctuationKeys[] = {0xBB, 0xBD, 0xBC, 0xBE, 0xC0, 0xDB, 0xDC, 0xDD};
constexpr std::uint8_t kEnter = 0x0D;

// Every caption the dialog lists or puts into a question comes through here, so none shows its
// accelerator mark; Index is not checked and must be a valid table index.
std::string CommandCaption(int Index) {
    return CaptionWithoutAccelerator(CommandTable()[std::size_t(Index)].Caption);
}

}  // namespace

// Both lists are padded to the table's size with no shortcut, so a shorter list still gives each
// command an entry. Only commands with a category get a working line; the rest stay nullopt, and
// Result keeps their current shortcut. Categories are gathered in first-seen table order without
// repeats.
TKeyConfig::TKeyConfig(std::vector<TShortCut> Current, std::vector<TShortCut> Defaults)
    : FCurrent(std::move(Current)), FDefaults(std::move(Defaults)) {
    const auto table = CommandTable();
    FCurrent.resize(table.size(), scNone);
    FDefaults.resize(table.size(), scNone);
    FWorking.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view category = table[i].Category;
        if (category.empty()) continue;
        FWorking[i] = FCurrent[i];
        if (std::find(FCategories.begin(), FCategories.end(), category) == FCategories.end())
            FCategories.emplace_back(category);
    }
    // FillRows reads FCategories, so it has to come after the loop; SetModifiers then builds the
    // unmodified key list and selects its first key, which may move the category to that key's
    // holder.
    FillRows();
    SetModifiers(false, false, false);
}

// An index out of range changes nothing; a valid one rebuilds the rows and puts the selection back
// on the none row.
void TKeyConfig::SetCategory(int Index) {
    if (Index < 0 || Index >= int(FCategories.size())) return;
    FCategory = Index;
    FillRows();
    FRow = 0;
}

// Row 0 is always kNone, so a category of N commands gives N+1 rows; with no categories only that
// row remains and FCategory is never used as an index.
void TKeyConfig::FillRows() {
    FRows.assign(1, kNone);
    if (FCategories.empty()) return;
    const auto table = CommandTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Category == FCategories[std::size_t(FCategory)]) FRows.push_back(int(i));
}

// Both a row out of range and the kNone row give the none text.
std::string TKeyConfig::RowText(int Row) const {
    if (Row < 0 || Row >= int(FRows.size()) || FRows[std::size_t(Row)] == kNone) return "（なし）";
    return CommandCaption(FRows[std::size_t(Row)]);
}

// Worked sizes: no modifier gives the 12 keys of the first loop; Shift alone gives 12 + Enter =
// 13; Ctrl gives 12 + 26 letters + 8 punctuation + Enter = 47.
void TKeyConfig::SetModifiers(bool Ctrl, bool Shift, bool Alt) {
    FCtrl = Ctrl;
    FShift = Shift;
    FAlt = Alt;
    const TShortCut mods = TShortCut((Shift ? scShift : 0) | (Ctrl ? scCtrl : 0) | (Alt ? scAlt : 0));
    FKeys.clear();
    for (std::uint8_t f = 0x70; f <= 0x7B; ++f) FKeys.push_back(TShortCut(mods | f));
    if (Ctrl || Alt) {
        for (std::uint8_t c = 'A'; c <= 'Z'; ++c) FKeys.push_back(TShortCut(mods | c));
        for (std::uint8_t k : kPunctuationKeys) FKeys.push_back(TShortCut(mods | k));
    }
    if (mods) FKeys.push_back(TShortCut(mods | kEnter));
    SelectKey(0);
}

// Commands without a working line are skipped; the lowest index holding Key wins.
int TKeyConfig::HolderOf(TShortCut Key) const {
    for (std::size_t i = 0; i < FWorking.size(); ++i)
        if (FWorking[i] && *FWorking[i] == Key) return int(i);
    return -1;
}

// The row is reset first, so a key nobody holds shows the none row in the current category; a held
// key switches the category and row to its holder's.
void TKeyConfig::SelectKey(int Index) {
    if (Index < 0 || Index >= int(FKeys.size())) return;
    FKey = Index;
    const int holder = HolderOf(FKeys[std::size_t(Index)]);
    FRow = 0;
    if (holder < 0) return;
    const std::string_view category = CommandTable()[std::size_t(holder)].Category;
    const auto c = std::find(FCategories.begin(), FCategories.end(), category);
    if (c == FCategories.end()) return;
    FCategory = int(c - FCategories.begin());
    FillRows();
    const auto r = std::find(FRows.begin(), FRows.end(), holder);
    FRow = r == FRows.end() ? 0 : int(r - FRows.begin());
}

// Two parts, each asked only when the key is not already the command's: another holder losing it,
// and an Alt+letter that opens a menu. They are joined by a blank line and closed by the
// confirmation line.
std::string TKeyConfig::AssignQuestion(int Row) const {
    if (FKey < 0 || Row <= 0 || Row >= int(FRows.size())) return {};
    const int command = FRows[std::size_t(Row)];
    const TShortCut key = FKeys[std::size_t(FKey)];
    const std::string keyText = ShortCutToText(key);
    std::string question;
    const int holder = HolderOf(key);
    if (holder >= 0 && holder != command)
        question = keyText + " は「" + CommandCaption(holder) + "」に割り当てられています。\r「" + CommandCaption(command) +
                   "」に割り当てると「" + CommandCaption(holder) + "」のキーはなくなります。";
    if (holder != command) {
        const std::string menu = MenuOfMnemonic(key);
        if (!menu.empty()) {
            if (!question.empty()) question += "\r\r";
            question += keyText + " はメニュー「" + menu + "」を開くキーです。\r割り当てるとこのキーではメニューが開かなくなります。";
        }
    }
    if (!question.empty()) question += "\r\rよろしいですか？";
    return question;
}

bool TKeyConfig::SelectRow(int Row, const std::function<bool(const std::string&)>& Confirm) {
    if (Row < 0 || Row >= int(FRows.size())) return false;
    // The row is stored before any check, so the refreshed list shows the clicked row even when
    // nothing is assigned.
    FRow = Row;
    if (FKey < 0 || Row == 0) return false;
    const int command = FRows[std::size_t(Row)];
    const TShortCut key = FKeys[std::size_t(FKey)];
    if (FWorking[std::size_t(command)] == key) return false;
    const std::string question = AssignQuestion(Row);
    // With a question and no Confirm, or a refusal, nothing is assigned.
    if (!question.empty() && !(Confirm && Confirm(question))) {
        SelectKey(FKey);  // back to the holder's row
        return false;
    }
    // Taking the key from every holder before giving it keeps each key on at most one working
    // line.
    for (auto& w : FWorking)
        if (w && *w == key) *w = scNone;
    FWorking[std::size_t(command)] = key;
    return true;
}

// Only the first command whose built-in shortcut is this key is considered, and only if it has a
// working line.
void TKeyConfig::ResetKey() {
    if (FKey < 0) return;
    const TShortCut key = FKeys[std::size_t(FKey)];
    for (std::size_t i = 0; i < FDefaults.size(); ++i) {
        if (FDefaults[i] != key) continue;
        if (FWorking[i]) FWorking[i] = key;
        break;
    }
    SelectKey(FKey);
}

void TKeyConfig::ResetAll() {
    // This also gives values to the nullopt lines, so after it Result returns the built-in
    // shortcut for commands without a category too.
    for (std::size_t i = 0; i < FWorking.size(); ++i) FWorking[i] = FDefaults[i];
    SelectKey(FKey);
}

std::vector<TShortCut> TKeyConfig::Result() const {
    std::vector<TShortCut> result = FCurrent;
    for (std::size_t i = 0; i < result.size(); ++i)
        if (FWorking[i]) result[i] = *FWorking[i];
    return result;
}

std::string MenuOfMnemonic(TShortCut Key) {
    // Only Alt on its own counts; Alt+Shift+F, for one, gives no menu.
    if ((Key & (scAlt | scCtrl | scShift)) != scAlt) return {};
    const char letter = char(ShortCutKey(Key));
    if (letter < 'A' || letter > 'Z') return {};
    for (const TMenuDef& m : MainMenu()) {
        const std::string_view caption = m.Caption;
        const std::size_t amp = caption.find('&');
        if (amp == std::string_view::npos || amp + 1 >= caption.size()) continue;
        // Clearing bit 0x20 turns an ASCII lowercase letter into its capital, so a caption marked
        // "&f" matches Alt+F; the first matching menu wins.
        if ((caption[amp + 1] & ~0x20) == letter) return CaptionWithoutAccelerator(caption);
    }
    return {};
}

void WriteAssignedShortCuts(TIniFile& Ini, std::span<const TShortCut> ShortCuts) {
    WriteShortCuts(Ini, ShortCuts);
    // The shortcuts are keyed by name from now on, also when the program does not end normally.
    Ini.WriteInteger("IniFile", "Version", 1);
}

}  // namespace orvane
