// The template list, its built-in set, its XML file and the expansion.
#include "templates/codetemplates.h"

#include "base/dbcs.h"
#include "base/exceptions.h"
#include "editor/controller.h"
#include "files/unicode.h"
#include "files/xml.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane {

namespace {

constexpr const char* kNotOurs = "Orvane のファイルではありません";
constexpr const char* kOtherVersion = "version1.0以外のファイルは読み込めません";

// In Code, the first "|" marks where the caret goes after expansion, "#SELECTION" takes the
// selected text, and "\r" breaks lines, which expansion turns into CR LF.
struct TBuiltIn {
    const char* Name;
    const char* Caption;
    const char* Code;
};

constexpr TBuiltIn kHtml[] = {
    {"b", "太字", "<b>#SELECTION</b>"},
    {"a", "リンク", "<a href=\"|\">#SELECTION</a>"},
    {"font color", "文字の色", "<font color=\"|\">#SELECTION</font>"},
    {"hr color", "罫線の色", "<hr color=\"|\">"},
    {"div", "段落", "<div align=\"|\">#SELECTION</div>"},
    {"comment", "コメント", "<!--|-->"},
};

constexpr TBuiltIn kDelphi[] = {
    {"arrayd", "配列変数宣言", "array[0..|] of ;"},
    {"arrayc", "配列定数宣言", "array[0..|] of = ();"},
    {"cases", "case 文", "case | of\r  : ;\r  : ;\rend;"},
    {"casee", "case 文(else付き)", "case | of\r  : ;\r  : ;\relse ;\rend;"},
    {"classf", "class 宣言(完全版)", "T| = class(T)\rprivate\r\rprotected\r\rpublic\r\rpublished\r\rend;"},
    {"classd", "class 宣言(基本部分のみ)", "T| = class(T)\r\rend;"},
    {"classc", "class 宣言(Create/Destroy付き)",
     "T| = class(T)\rprivate\r\rprotected\r\rpublic\r  constructor Create; override;\r  destructor Destroy; "
     "override;\rpublished\rend;"},
    {"fors", "for 文(begin/endなし)", "for | :=   to   do"},
    {"forb", "for 文", "for | :=  to  do\rbegin\r\rend;"},
    {"function", "関数宣言", "function |(): ;\rbegin\r\rend;"},
    {"ifs", "if 文（begin/end なし）", "if | then"},
    {"ifb", "if 文", "if | then\rbegin\r\rend;"},
    {"ife", "if then else（begin/end なし）", "if | then\r\relse"},
    {"ifeb", "if then else", "if | then\rbegin\r\rend\relse\rbegin\r\rend;"},
    {"procedure", "手続き宣言", "procedure |();\rbegin\r\rend;"},
    {"trye", "try except", "try\r  |\rexcept\r\rend;"},
    {"tryf", "try finally", "try\r  |\rfinally\r\rend;"},
    {"trycf", "try finally（Create/Free 付き）", "|variable := typename.Create;\rtry\r\rfinally\r  variable.Free;\rend;"},
    {"whileb", "while 文", "while | do\rbegin\r\rend;"},
    {"whiles", "while 文（begin なし）", "while | do"},
    {"withb", "with 文", "with | do\rbegin\r\rend;"},
    {"withs", "with 文（begin なし）", "with | do"},
};

// A field is written in code page 932 when it converts there and back unchanged, else as its
// UTF-8 bytes marked encoding="UTF-8", so that no character is lost.
void AddField(TNanXMLElement& Template, std::string_view Name, const std::string& Utf8) {
    TCodeCounts counts;
    const std::string sjis = Utf8ToSjis(Utf8, nullptr, &counts);
    // The field counts as exact only if the conversion reported no invalid or lost characters and
    // converting back reproduces the UTF-8 input byte for byte.
    const bool exact = counts.Invalid == 0 && counts.Lost == 0 && SjisToUtf8(sjis, nullptr, nullptr) == Utf8;
    TNanXMLElement* e = Template.AddElement(Name);
    if (!exact) e->AddAttribute("encoding", "UTF-8");
    e->AddText(exact ? sjis : Utf8);
}

std::string GetField(const TNanXMLElement& Template, std::string_view Name) {
    const TNanXMLElement* e = Template.FirstElement(Name);
    // A missing element reads as empty, which makes LoadFromFile skip a template with no name.
    if (!e) return {};
    const std::string text = e->GetText();
    // Text without the UTF-8 marker is taken as code page 932 and converted, which undoes
    // AddField's choice.
    return SameXmlName(e->GetAttribute("encoding"), "UTF-8") ? text : SjisToUtf8(text, nullptr, nullptr);
}

// Why a document cannot be taken as a template file, or nullptr when it can.
const char* Refusal(const TNanXML& Xml) {
    const TNanXMLElement* root = Xml.Document().FirstElement("orvane");
    // A file without an "orvane" root is refused outright.
    if (!root) return kNotOurs;
    const TNanXMLElement* templates = root->FirstElement("codetemplates");
    std::string version;
    // A missing codetemplates element is accepted, while one with a missing or different version
    // is refused.
    if (templates && !(templates->TryGetAttribute("version", version) && version == "1.0")) return kOtherVersion;
    return nullptr;
}

// A document is blank when it has only text children made of bytes at or below 0x20; an empty
// document counts as blank.
bool IsBlankDocument(const TNanXML& Xml) {
    const TNanXMLParentNode& doc = Xml.Document();
    for (int i = 0; i < doc.ChildCount(); ++i) {
        const TNanXMLNode* node = doc.Child(i);
        if (!dynamic_cast<const TNanXMLText*>(node)) return false;
        for (char c : node->GetText())
            if (static_cast<unsigned char>(c) > 0x20) return false;
    }
    return true;
}

std::string BaseName(const std::string& Path) {
    const std::size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// Renames Path to the first free "<Path>.bak", "<Path>.bak2", ...; the new name, or empty when
// the file could not be moved.
std::string MoveAside(const std::string& Path) {
    // At most 100 names are tried; for example, when "t.xml.bak" already exists the file becomes
    // "t.xml.bak2".
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = Path + ".bak" + (n == 1 ? "" : std::to_string(n));
        // RENAME_NOREPLACE makes the rename fail with EEXIST instead of overwriting an existing
        // backup.
        if (::renameat2(AT_FDCWD, Path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        struct stat st;  // a file system without the no-replace rename: look first
        if (::lstat(aside.c_str(), &st) == 0) continue;
        // Without the no-replace rename, a name that lstat finds free is used with a plain rename.
        return ::rename(Path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

// Byte index of the first occurrence of What in Text that starts on a character, or npos.
std::size_t FindChars(std::string_view Text, std::string_view What) {
    // Candidates are tried only at character starts, advancing by CharLenAt, so a double-byte
    // character whose second byte equals "|" or part of the marker is never matched.
    for (std::size_t i = 0; i + What.size() <= Text.size(); i += CharLenAt(Text, i))
        if (Text.compare(i, What.size(), What) == 0) return i;
    return std::string_view::npos;
}

std::string WithCrLf(std::string_view Text) {
    std::string out;
    out.reserve(Text.size() + Text.size() / 16);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // A CR, an LF and a CR LF pair each become a single CR LF; for example, "a\rb\nc\r\n"
        // gives "a\r\nb\r\nc\r\n".
        if (Text[i] == '\r') {
            if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (Text[i] == '\n') {
            out += "\r\n";
        } else {
            out += Text[i];
        }
    }
    return out;
}

// The character-offset length of Text: a lone CR or LF counts 2, as a line break does.
int OffsetLength(std::string_view Text) {
    std::size_t n = Text.size();
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Each lone CR or LF adds one to the byte count, so it counts as 2 like a CR LF pair; for
        // example, "ab\r" gives 4.
        if (Text[i] == '\r' && (i + 1 == Text.size() || Text[i + 1] != '\n')) ++n;
        else if (Text[i] == '\n' && (i == 0 || Text[i - 1] != '\r')) ++n;
    }
    // The length is capped at INT_MAX so it fits the int offset.
    return static_cast<int>(std::min<std::size_t>(n, 0x7FFFFFFF));
}

void CheckIndex(int Index, int Count) {
    if (Index < 0 || Index >= Count) ThrowListIndexError();
}

}  // namespace

std::string CodeTemplatesFile(const std::string& Folder) {
    // An empty folder gives the bare file name, and a trailing slash is not doubled.
    if (Folder.empty()) return kCodeTemplatesFileName;
    return Folder.back() == '/' ? Folder + kCodeTemplatesFileName : Folder + "/" + kCodeTemplatesFileName;
}

void TCodeTemplateList2::LoadDefaults() {
    FItems.clear();
    for (const TBuiltIn& t : kHtml) Add({"HTML", t.Name, t.Caption, t.Code});
    for (const TBuiltIn& t : kDelphi) Add({"Delphi", t.Name, t.Caption, t.Code});
}

int TCodeTemplateList2::Add(const TCodeTemplate2& Template) {
    // A nameless template is rejected with -1, which LoadDefaults, Assign and LoadFromFile all
    // rely on through Add.
    if (Template.Name.empty()) return -1;
    FItems.push_back(Template);
    return Count() - 1;
}

void TCodeTemplateList2::Assign(const TCodeTemplateList2& Source) {
    // Without this check, clearing the list would also empty the source it copies from.
    if (&Source == this) return;
    FItems.clear();
    for (const TCodeTemplate2& t : Source.FItems) Add(t);
}

void TCodeTemplateList2::Delete(int Index) {
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

const TCodeTemplate2& TCodeTemplateList2::Get(int Index) const {
    CheckIndex(Index, Count());
    return FItems[static_cast<std::size_t>(Index)];
}

void TCodeTemplateList2::Put(int Index, const TCodeTemplate2& Template) {
    CheckIndex(Index, Count());
    FItems[static_cast<std::size_t>(Index)] = Template;
}

std::vector<std::string> TCodeTemplateList2::Groups() const {
    std::vector<std::string> groups;
    for (const TCodeTemplate2& t : FItems)
        if (std::find(groups.begin(), groups.end(), t.Group) == groups.end()) groups.push_back(t.Group);
    return groups;
}

void TCodeTemplateList2::LoadFromFile(const std::string& FileName) {
    // The list is cleared first, so a refused file leaves it empty.
    Clear();
    TNanXML xml;
    xml.LoadFromFile(FileName);
    if (IsBlankDocument(xml)) {
        // A blank file gives the built-in set, the same as having no file.
        LoadDefaults();  // nothing to keep: as if there were no file
        return;
    }
    if (const char* reason = Refusal(xml)) {
        // The refused file is renamed before the throw, so a later save writes a new file instead
        // of replacing it.
        const std::string aside = MoveAside(FileName);
        throw Exception(FileName + "\r" + reason + "\r" +
                        (aside.empty() ? "このファイルは上書きしません"
                                       : "元のファイルは " + BaseName(aside) + " という名前で残しました"));
    }
    // Refusal has already ensured the orvane root exists; only codetemplates may be missing, which
    // gives an empty list.
    const TNanXMLElement* templates = xml.Document().FirstElement("orvane")->FirstElement("codetemplates");
    if (!templates) return;
    for (const TNanXMLElement* e = templates->FirstElement("template"); e; e = e->NextSibling("template")) {
        TCodeTemplate2 t;
        t.Name = GetField(*e, "name");
        if (t.Name.empty()) continue;
        t.Group = GetField(*e, "group");
        t.Caption = GetField(*e, "caption");
        t.Code = GetField(*e, "code");
        Add(t);
    }
}

void TCodeTemplateList2::SaveToFile(const std::string& FileName) const {
    TNanXML xml;
    struct stat st;
    // Any result other than a missing file loads the existing document, so its other elements are
    // kept and a file that cannot be read stops the save.
    if (::stat(FileName.c_str(), &st) == 0 || errno != ENOENT) {
        xml.LoadFromFile(FileName);  // a file that cannot be read raises here, before anything is written
        const char* reason = Refusal(xml);
        // A blank document may be reused; any other refused one is never overwritten.
        if (reason && !IsBlankDocument(xml))
            throw Exception(FileName + "\r" + reason + "\r" + "コードテンプレートは保存しませんでした");
    }
    TNanXMLParentNode& doc = xml.Document();
    TNanXMLElement* root = doc.FirstElement("orvane");
    if (!root) root = doc.AddElement("orvane");
    TNanXMLElement* templates = root->FirstElement("codetemplates");
    // Only the codetemplates children are rebuilt; anything else under the root stays as it was.
    if (templates) templates->ClearChildren();
    else templates = root->AddElement("codetemplates");

    // Set, never added again: the element keeps its other attributes and one version.
    const int version = templates->IndexOfAttribute("version");
    if (version >= 0) templates->SetAttributeValue(version, "1.0");
    else templates->AddAttribute("version", "1.0");
    // The comment text is converted to code page 932 to match how fields are normally stored.
    templates->AddComment(std::to_string(Count()) + Utf8ToSjis("個のテンプレートがあります", nullptr, nullptr));
    for (const TCodeTemplate2& t : FItems) {
        TNanXMLElement* e = templates->AddElement("template");
        AddField(*e, "name", t.Name);
        AddField(*e, "group", t.Group);
        AddField(*e, "caption", t.Caption);
        AddField(*e, "code", t.Code);
    }
    xml.SaveToFile(FileName);
}

TTemplateExpansion ExpandTemplateText(std::string_view Code, std::string_view Selection) {
    const std::string code = WithCrLf(Code);
    constexpr std::string_view kSelection = "#SELECTION";
    // Only the first "|" counts, and without one the whole code is "before" and the caret ends up
    // at the end.
    const std::size_t bar = FindChars(code, "|");
    const std::string_view before = std::string_view(code).substr(0, bar);
    const std::string_view after = bar == std::string::npos ? std::string_view() : std::string_view(code).substr(bar + 1);

    // The marker cannot straddle the '|', so it lies wholly before or wholly after it.
    auto substituted = [&](std::string_view Part, bool& Done) {
        std::string out(Part);
        if (Done) return out;
        const std::size_t at = FindChars(Part, kSelection);
        if (at == std::string::npos) return out;
        out.replace(at, kSelection.size(), Selection);
        Done = true;
        return out;
    };
    bool done = false;
    const std::string head = substituted(before, done);
    const std::string tail = substituted(after, done);
    // The caret offset is the head's length in editor offsets; for example, with the link template
    // and selection "t", the head is a href=" with its leading bracket, 9 characters, which puts
    // the caret between the quotes.
    return {head + tail, OffsetLength(head)};
}

void ExpandCodeTemplate(TEditorController& Editor, std::string_view Code) {
    if (Editor.ReadOnly()) return;
    // The template is converted from UTF-8 to the editor's encoding before expansion, so FindChars
    // and the selection use the same encoding.
    const TTemplateExpansion x = ExpandTemplateText(Utf8ToSjis(Code, Editor.CharMap(), nullptr), Editor.SelText());
    // The start is read before the replacement, which moves the selection.
    const int start = Editor.SelStart();
    Editor.SetSelText(x.Text);
    Editor.SetSelStart(start + x.CaretOffset);
}

int FindTemplateByPrefix(const std::vector<std::string>& Names, std::string_view Prefix) {
    // Only ASCII letters are folded, so multibyte names compare byte for byte.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const std::string& n = Names[i];
        if (n.size() >= Prefix.size() &&
            std::equal(Prefix.begin(), Prefix.end(), n.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<int>(i);
    }
    return -1;
}

TPopupPlace PlaceTemplatePopup(int CaretX, int CaretY, int RowHeight, int EditorRight, int EditorBottom,
                               int ClientWidth, int ClientHeight, int Width, int Height) {
    // The popup opens just below the caret's row.
    int x = CaretX, y = CaretY + RowHeight;
    // If it would cross the editor's right edge, it ends 8 pixels left of that edge; for example,
    // with a right edge of 600 and a width of 200, x becomes 392.
    if (EditorRight < x + Width) x = EditorRight - Width - 8;
    // If it would cross the editor's bottom, it opens above the caret's row instead.
    if (EditorBottom < y + Height) y = y - RowHeight - Height;
    // Finally it is clamped into the client area, and a popup wider or taller than the client
    // sticks to 0.
    x = std::max(0, std::min(x, ClientWidth - Width));
    y = std::max(0, std::min(y, ClientHeight - Height));
    return {x, y};
}

}  // namespace orvane
