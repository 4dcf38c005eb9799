// The outline rules: regular expressions in named groups, the extensions each group serves, the
// built-in groups and the rules file "orvane_codeexplorer.ini".
#pragma once

#include "base/exceptions.h"
#include "files/filewrite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One rule. Name and RegExp are Shift_JIS bytes, each at most kRuleTextLimit bytes.
struct TCodeExplorerRule {
    std::string Name;    // label of the rule's node in the outline
    std::string RegExp;  // the expression, without delimiters
    bool CaseSensitive = true;
    int Index = 0;  // the group whose text labels a hit (0: the whole match)
    bool operator==(const TCodeExplorerRule&) const = default;
};

inline constexpr std::size_t kRuleTextLimit = 255;
// S cut to at most Limit bytes, never inside a two-byte character.
std::string CutToBytes(std::string_view S, std::size_t Limit = kRuleTextLimit);

// An ordered list of rules.
class TFindRegExpList {
public:
    void Add(const TCodeExplorerRule& Rule) { FItems.push_back(Rule); }
    // At or past the end it appends.
    void Insert(int Index, const TCodeExplorerRule& Rule);
    void Put(int Index, const TCodeExplorerRule& Rule);
    void Delete(int Index);
    // Takes the rule at From out and puts it before the rule that was at To (To = Count: at the
    // end); nothing when From = To.
    void Move(int From, int To);
    int Count() const noexcept { return int(FItems.size()); }
    const TCodeExplorerRule& Get(int Index) const;
    void Assign(const TFindRegExpList& Source) { FItems = Source.FItems; }
    void Clear() noexcept { FItems.clear(); }
    const std::vector<TCodeExplorerRule>& Items() const noexcept { return FItems; }

private:
    std::vector<TCodeExplorerRule> FItems;
};

// Raised for a group index that names no group.
inline constexpr const char* kInvalidGroupIndex = "インデックスが無効なりよ";

// Groups of rules and the extension table. Group names and extensions are UTF-8; an extension
// is kept lower-cased, without a dot. Extensions may repeat: the first entry wins.
class TCodeExplorerConfig {
public:
    TCodeExplorerConfig() = default;
    TCodeExplorerConfig(const TCodeExplorerConfig& Source) { Assign(Source); }
    TCodeExplorerConfig& operator=(const TCodeExplorerConfig& Source) {
        if (this != &Source) Assign(Source);
        return *this;
    }

    int AddGroup(const std::string& Name);
    // Removes the group with every extension mapped to it; later groups move up.
    void DeleteGroup(int Index);
    // Throws EListError(kInvalidGroupIndex) for a group that does not exist.
    void AddExt(const std::string& Ext, int GroupIndex);
    void DeleteExt(int Index);
    void SetExtGroup(int ExtIndex, int GroupIndex);

    int GroupCount() const noexcept { return int(FGroups.size()); }
    const std::string& GroupNames(int Index) const;
    TFindRegExpList& GroupRules(int Index);
    const TFindRegExpList& GroupRules(int Index) const;
    int ExtCount() const noexcept { return int(FExts.size()); }
    const std::string& ExtNames(int Index) const;
    int ExtGroupIndex(int Index) const;

    void Clear() noexcept;
    void Assign(const TCodeExplorerConfig& Source);
    // The rules for FileName (a path, UTF-8) by its extension, or null.
    const TFindRegExpList* RulesOfFile(std::string_view FileName) const;
    // The built-in groups.
    void SetDefaults();

    // Reads the rules file. A damaged or hand-edited file is read as far as it goes: an entry
    // that cannot be used is skipped, and the reasons are returned (empty when the file was
    // sound). Throws orvane::Exception only when the file exists and cannot be read.
    std::vector<std::string> LoadFromFile(const std::string& FileName);
    // Writes the rules file atomically: a failure leaves the old file as it was and throws.
    void SaveToFile(const std::string& FileName, const TFileWriter* Writer = nullptr) const;

private:
    struct TGroup {
        std::string Name;
        TFindRegExpList Rules;
    };
    struct TExt {
        std::string Name;
        int Group = -1;
    };
    std::vector<TGroup> FGroups;
    std::vector<TExt> FExts;
};

// The name of the rules file in the settings folder.
inline constexpr const char* kCodeExplorerFile = "orvane_codeexplorer.ini";
std::string CodeExplorerFile(const std::string& SettingsFolder);

// The built-in rules the sample menu offers, with their menu captions (UTF-8).
struct TSampleRule {
    const char* Caption;
    TCodeExplorerRule Rule;
};
const std::vector<TSampleRule>& SampleRules();

}  // namespace orvane
