// The outline rules, their built-in groups and their file.
#include "explorer/outlinerules.h"

#include "base/dbcs.h"
#include "files/inifile.h"
#include "files/unicode.h"

#include <algorithm>
#include <charconv>

namespace orvane {

namespace {

// Only A to Z change; bytes of 0x80 and above are left as they are, so multibyte text stays
// intact.
std::string LowerAscii(std::string_view S) {
    std::string r(S);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

std::string Sjis(std::string_view Utf8) { return Utf8ToSjis(Utf8, nullptr, nullptr); }

// Name and RegExp go through Sjis; CaseSensitive and Index are stored as given.
TCodeExplorerRule Rule(const char* Name, const char* RegExp, bool CaseSensitive, int Index) {
    return {Sjis(Name), Sjis(RegExp), CaseSensitive, Index};
}

// The built-in rules, by the names the groups and the sample menu use.
struct TBuiltIn {
    TCodeExplorerRule Define = Rule("#define", R"(^\#define\s*(\S+))", true, 1);
    TCodeExplorerRule JavaPrivate =
        Rule("Java Private メソッド", R"(^\s*private\s+(\w+(\[\])?\s+)*(\w+)\((.*)\))", true, 3);
    TCodeExplorerRule JavaPublic =
        Rule("Java Public メソッド", R"(^\s*public\s+(\w+(\[\])?\s+)*(\w+)\((.*)\))", true, 3);
    TCodeExplorerRule PerlSub = Rule("Perl サブルーチン", R"(^(.*)sub(\s+)(\w+)(\s*)(\{*))", true, 3);
    TCodeExplorerRule HtmlLink = Rule("HTML リンク", R"(<a(\s+)([^>\s]*)(.*)>(.*)</a>)", false, 2);
    TCodeExplorerRule HtmlAnchor = Rule("HTML アンカー", R"re(<a\s+name="?(.*)"?\s*>)re", false, 1);
    TCodeExplorerRule HtmlComment = Rule("HMTL コメント", R"(<!--\s*(.*)\s*-->)", true, 1);
    TCodeExplorerRule HtmlHr = Rule("HTML HR", R"(<hr[^>]+>)", true, 0);
    // A definition starts in the first column: words of its type, then the name and "(", and no
    // ";" after it (a declaration or a call ends with one).
    TCodeExplorerRule CppFunction =
        Rule("C++ 関数", R"(^(?!\s)(?:[\w:<>,*&~]+\s+)*[*&]*([\w:~]+)\s*\([^;]*$)", true, 1);
    TCodeExplorerRule CppClass = Rule("C++ クラス", R"(^\s*(?:class|struct|namespace)\s+(\w+)[^;]*$)", true, 1);
    TCodeExplorerRule DelphiRoutine = Rule(
        "Delphi 手続き・関数", R"(^\s*(?:class\s+)?(?:procedure|function|constructor|destructor)\s+([\w.]+))", false, 1);
    TCodeExplorerRule DelphiClass = Rule("Delphi クラス", R"(^\s*(\w+)\s*=\s*class\b)", false, 1);
    TCodeExplorerRule TextMark = Rule("見出し（記号）", R"(^([■□◆◇●○◎★☆【].*))", true, 1);
    TCodeExplorerRule TextChapter = Rule("見出し（章・節）", R"(^\s*(第[0-9０-９一二三四五六七八九十百]+[章節部].*))", true, 1);
    TCodeExplorerRule TextNumbered = Rule("見出し（番号）", R"(^((?:[0-9]+\.)+[0-9]*\s+\S.*))", true, 1);
};

// The static is built once, on first use, and is shared by SetDefaults and SampleRules.
const TBuiltIn& BuiltIn() {
    static const TBuiltIn rules;
    return rules;
}

}  // namespace

std::string CutToBytes(std::string_view S, std::size_t Limit) {
    // For a Limit that is not reached, the whole string is returned unchanged.
    if (S.size() <= Limit) return std::string(S);
    std::size_t end = Limit;
    // A two-byte character that would lose its second byte goes whole.
    if (CharStartOf(S, end) != end) --end;
    return std::string(S.substr(0, end));
}

void TFindRegExpList::Insert(int Index, const TCodeExplorerRule& Rule) {
    if (Index < 0) ThrowListIndexError();
    // A negative index throws; an index past the end appends.
    FItems.insert(FItems.begin() + std::min<std::ptrdiff_t>(Index, Count()), Rule);
}

void TFindRegExpList::Put(int Index, const TCodeExplorerRule& Rule) {
    if (Index < 0 || Index >= Count()) ThrowListIndexError();
    FItems[std::size_t(Index)] = Rule;
}

void TFindRegExpList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) ThrowListIndexError();
    FItems.erase(FItems.begin() + Index);
}

// To is a position in the list before removal and may equal Count to move to the end. Example: A B
// C D with Move(0, 3) gives B C A D, so the item lands before the one that was at To. From equal
// to To returns before any range check.
void TFindRegExpList::Move(int From, int To) {
    if (From == To) return;
    if (From < 0 || From >= Count() || To < 0 || To > Count()) ThrowListIndexError();
    const TCodeExplorerRule rule = FItems[std::size_t(From)];
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + (From < To ? To - 1 : To), rule);
}

const TCodeExplorerRule& TFindRegExpList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) ThrowListIndexError();
    return FItems[std::size_t(Index)];
}

int TCodeExplorerConfig::AddGroup(const std::string& Name) {
    FGroups.push_back({Name, {}});
    return GroupCount() - 1;
}

void TCodeExplorerConfig::DeleteGroup(int Index) {
    if (Index < 0 || Index >= GroupCount()) ThrowListIndexError();
    // Extensions of the deleted group go, and those of later groups move down one to keep naming
    // the same group. Example: deleting group 1 of 0 to 3 turns an extension's group 3 into 2.
    std::erase_if(FExts, [Index](const TExt& e) { return e.Group == Index; });
    for (TExt& e : FExts)
        if (e.Group > Index) --e.Group;
    FGroups.erase(FGroups.begin() + Index);
}

void TCodeExplorerConfig::AddExt(const std::string& Ext, int GroupIndex) {
    if (GroupIndex < 0 || GroupIndex >= GroupCount()) throw EListError(kInvalidGroupIndex);
    // Stored lowercased to match RulesOfFile's lookup. Duplicates are not checked; the first entry
    // wins in RulesOfFile.
    FExts.push_back({LowerAscii(Ext), GroupIndex});
}

void TCodeExplorerConfig::DeleteExt(int Index) {
    if (Index < 0 || Index >= ExtCount()) ThrowListIndexError();
    FExts.erase(FExts.begin() + Index);
}

void TCodeExplorerConfig::SetExtGroup(int ExtIndex, int GroupIndex) {
    if (ExtIndex < 0 || ExtIndex >= ExtCount()) ThrowListIndexError();
    if (GroupIndex < 0 || GroupIndex >= GroupCount()) throw EListError(kInvalidGroupIndex);
    FExts[std::size_t(ExtIndex)].Group = GroupIndex;
}

const std::string& TCodeExplorerConfig::GroupNames(int Index) const {
    if (Index < 0 || Index >= GroupCount()) ThrowListIndexError();
    return FGroups[std::size_t(Index)].Name;
}

TFindRegExpList& TCodeExplorerConfig::GroupRules(int Index) {
    if (Index < 0 || Index >= GroupCount()) ThrowListIndexError();
    return FGroups[std::size_t(Index)].Rules;
}

const TFindRegExpList& TCodeExplorerConfig::GroupRules(int Index) const {
    if (Index < 0 || Index >= GroupCount()) ThrowListIndexError();
    return FGroups[std::size_t(Index)].Rules;
}

const std::string& TCodeExplorerConfig::ExtNames(int Index) const {
    if (Index < 0 || Index >= ExtCount()) ThrowListIndexError();
    return FExts[std::size_t(Index)].Name;
}

int TCodeExplorerConfig::ExtGroupIndex(int Index) const {
    if (Index < 0 || Index >= ExtCount()) ThrowListIndexError();
    return FExts[std::size_t(Index)].Group;
}

void TCodeExplorerConfig::Clear() noexcept {
    FGroups.clear();
    FExts.clear();
}

void TCodeExplorerConfig::Assign(const TCodeExplorerConfig& Source) {
    FGroups = Source.FGroups;
    FExts = Source.FExts;
}

// Only '/' separates folders, so a dot in a folder name is never taken as the extension. Example:
// "src/Main.CPP" looks up "cpp", while "Makefile" and "a." get null. The pointer returned points
// into FGroups and is valid until the groups change.
const TFindRegExpList* TCodeExplorerConfig::RulesOfFile(std::string_view FileName) const {
    const std::size_t slash = FileName.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == base.size()) return nullptr;
    const std::string ext = LowerAscii(base.substr(dot + 1));
    for (const TExt& e : FExts)
        if (e.Name == ext) return &FGroups[std::size_t(e.Group)].Rules;
    return nullptr;
}

void TCodeExplorerConfig::SetDefaults() {
    Clear();
    const TBuiltIn& b = BuiltIn();
    auto group = [this](const char* Name, std::initializer_list<const TCodeExplorerRule*> Rules,
                        std::initializer_list<const char*> Exts) {
        const int g = AddGroup(Name);
        // The Define rule serves both the Java and the C/C++ groups.
        for (const TCodeExplorerRule* r : Rules) FGroups[std::size_t(g)].Rules.Add(*r);
        for (const char* e : Exts) AddExt(e, g);
    };
    group("Javaソースコード用", {&b.JavaPrivate, &b.JavaPublic, &b.Define}, {"java"});
    group("Perlソースコード用", {&b.PerlSub}, {"cgi", "pl"});
    group("HTMLファイル用", {&b.HtmlLink, &b.HtmlAnchor, &b.HtmlComment, &b.HtmlHr},
          {"html", "htm", "shtml", "php", "php3", "php4"});
    group("C/C++ソースコード用", {&b.CppClass, &b.CppFunction, &b.Define},
          {"c", "cpp", "cxx", "cc", "h", "hpp", "hxx"});
    group("Delphiソースコード用", {&b.DelphiClass, &b.DelphiRoutine}, {"pas", "dpr", "dpk"});
    group("テキスト用", {&b.TextMark, &b.TextChapter, &b.TextNumbered}, {"txt"});
}

namespace {

// Example: RuleKey(2, "Name") gives "RegExp[2].Name".
std::string RuleKey(int r, const char* Field) { return "RegExp[" + std::to_string(r) + "]." + Field; }

// A count read from the file, bounded by what the section can hold: a damaged count never makes
// the reader walk millions of missing entries.
int BoundedCount(const TIniFile& Ini, std::string_view Section, std::string_view CountSection, int PerEntry) {
    // A count of zero or less reads no entries.
    const int n = Ini.ReadInteger(Section, "Count", 0);
    if (n <= 0) return 0;
    const int held = int(Ini.ReadSection(CountSection).size());
    // Example: Count 1000000 in a section of 9 entries with PerEntry 2 gives min(1000000, 9 / 2 +
    // 1) = 5.
    return std::min(n, held / std::max(1, PerEntry) + 1);
}

}  // namespace

std::vector<std::string> TCodeExplorerConfig::LoadFromFile(const std::string& FileName) {
    const TIniFile ini(FileName);
    std::vector<std::string> problems;
    // Reading goes into a scratch configuration; the live one is replaced only by the Assign at
    // the end.
    TCodeExplorerConfig read;
    // A group past the last [Group<g>] section of the file is no group: a damaged count never
    // makes the reader add millions of empty ones.
    int sections = 0;
    for (const std::string& name : ini.ReadSections()) {
        // The prefix is compared case-insensitively, and the bare name "Group" is skipped by the
        // size test.
        if (name.size() <= 5 || !SameText(name.substr(0, 5), "Group")) continue;
        int g = 0;
        const auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), g);
        // The number must use up the rest of the name and be below 100000. Example: sections
        // Group0 and Group2 with Count 50 give 3 groups.
        if (ec == std::errc() && end == name.data() + name.size() && g >= 0 && g < 100000) sections = std::max(sections, g + 1);
    }
    const int groups = std::min(ini.ReadInteger("Group", "Count", 0), sections);
    for (int g = 0; g < groups; ++g) {
        const std::string section = "Group" + std::to_string(g);
        // The group name is stored as read, with no Sjis conversion, which matches how SaveToFile
        // writes it.
        const int index = read.AddGroup(ini.ReadString(section, "Name", "no name"));
        TFindRegExpList& rules = read.FGroups[std::size_t(index)].Rules;
        const int count = BoundedCount(ini, section, section, 2);
        for (int r = 0; r < count; ++r) {
            TCodeExplorerRule rule;
            rule.Name = CutToBytes(Sjis(ini.ReadString(section, RuleKey(r, "Name"), "")));
            rule.RegExp = CutToBytes(Sjis(ini.ReadString(section, RuleKey(r, "RegExp"), "")));
            rule.Index = ini.ReadInteger(section, RuleKey(r, "Index"), 0);
            rule.CaseSensitive = ini.ReadBool(section, RuleKey(r, "CaseSensitive"), false);
            // Rules with an empty name or expression are dropped without a report.
            if (!rule.Name.empty() && !rule.RegExp.empty()) rules.Add(rule);
        }
    }
    const int exts = BoundedCount(ini, "Ext", "Ext", 2);
    for (int e = 0; e < exts; ++e) {
        const std::string ext = ini.ReadString("Ext", "Ext[" + std::to_string(e) + "]", "");
        const int group = ini.ReadInteger("Ext", "Group[" + std::to_string(e) + "]", -1);
        // A missing extension or group is skipped silently. Only a group outside the groups read
        // is reported, in the vector returned, which stays empty when nothing is wrong.
        if (ext.empty() || group == -1) continue;
        if (group < 0 || group >= read.GroupCount()) {
            problems.push_back("Ext[" + std::to_string(e) + "] (" + ext + "): " + kInvalidGroupIndex);
            continue;
        }
        read.AddExt(ext, group);
    }
    Assign(read);
    return problems;
}

void TCodeExplorerConfig::SaveToFile(const std::string& FileName, const TFileWriter* Writer) const {
    std::string text;
    auto line = [&text](std::string_view Key, std::string_view Value) {
        text.append(Key).append("=").append(Value).append("\n");
    };
    // Built as text so that nothing of an older file survives (a file written whole, as the
    // rules stand); values never hold line breaks.
    auto oneLine = [](std::string V) {
        std::erase_if(V, [](char c) { return c == '\r' || c == '\n'; });
        return V;
    };
    // Rule names and expressions go back through SjisToUtf8, the reverse of LoadFromFile's Sjis.
    // Group names and extensions are written as held.
    auto value = [&oneLine](std::string_view Sjis) { return oneLine(SjisToUtf8(Sjis, nullptr, nullptr)); };
    text += "[Group]\n";
    line("Count", std::to_string(GroupCount()));
    for (int g = 0; g < GroupCount(); ++g) {
        const TGroup& group = FGroups[std::size_t(g)];
        text += "[Group" + std::to_string(g) + "]\n";
        line("Name", oneLine(group.Name));
        line("Count", std::to_string(group.Rules.Count()));
        for (int r = 0; r < group.Rules.Count(); ++r) {
            const TCodeExplorerRule& rule = group.Rules.Get(r);
            line(RuleKey(r, "Name"), value(rule.Name));
            line(RuleKey(r, "RegExp"), value(rule.RegExp));
            line(RuleKey(r, "Index"), std::to_string(rule.Index));
            line(RuleKey(r, "CaseSensitive"), rule.CaseSensitive ? "1" : "0");
        }
    }
    text += "[Ext]\n";
    line("Count", std::to_string(ExtCount()));
    for (int e = 0; e < ExtCount(); ++e) {
        line("Ext[" + std::to_string(e) + "]", oneLine(FExts[std::size_t(e)].Name));
        line("Group[" + std::to_string(e) + "]", std::to_string(FExts[std::size_t(e)].Group));
    }
    // Writer is passed on as given.
    WriteFileAtomically(FileName, text, Writer);
}

std::string CodeExplorerFile(const std::string& SettingsFolder) {
    // An empty folder gives the bare file name, and a '/' is added only when the folder does not
    // end in one.
    if (SettingsFolder.empty()) return kCodeExplorerFile;
    return SettingsFolder + (SettingsFolder.back() == '/' ? "" : "/") + kCodeExplorerFile;
}

const std::vector<TSampleRule>& SampleRules() {
    // Built once, on first use, from the same built-in rules as SetDefaults. The labels carry the
    // menu's & accelerator marks.
    static const std::vector<TSampleRule> samples = [] {
        const TBuiltIn& b = BuiltIn();
        return std::vector<TSampleRule>{
            {"#&define", b.Define},
            {"Perl サブルーチン(&P)", b.PerlSub},
            {"Java Privateメソッド(&P)", b.JavaPrivate},
            {"Java Publicメソッド(&B)", b.JavaPublic},
            {"HTML リンク(&L)", b.HtmlLink},
            {"HTML コメント(&C)", b.HtmlComment},
            {"HTML &HR", b.HtmlHr},
            {"C++ 関数(&F)", b.CppFunction},
            {"C++ クラス(&K)", b.CppClass},
            {"Delphi 手続き・関数(&D)", b.DelphiRoutine},
            {"見出し（記号）(&M)", b.TextMark},
        };
    }();
    return samples;
}

}  // namespace orvane
