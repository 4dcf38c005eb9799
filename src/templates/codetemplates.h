// Code templates: named snippets in groups, their XML file in the settings folder, and the
// expansion of a snippet into an editor (the selection where it says "#SELECTION", the caret
// where it has its first '|').
//
// Template texts are UTF-8, not code page 932: a template taken from a document that keeps
// characters outside the code page (é, 😀) keeps them too, and gives them to every document
// that can keep them. They become document bytes only when they are expanded, through the
// document's own character map.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TEditorController;

// The file's name inside the settings folder.
inline constexpr const char* kCodeTemplatesFileName = "orvane_codetemplates.xml";
// The file inside Folder.
std::string CodeTemplatesFile(const std::string& Folder);

struct TCodeTemplate2 {
    std::string Group;    // templates of one group share a tab of the pop-up
    std::string Name;     // never empty in a list
    std::string Caption;  // the description beside the name
    std::string Code;     // may hold "#SELECTION" and '|'
    friend bool operator==(const TCodeTemplate2&, const TCodeTemplate2&) = default;
};

// An ordered list of templates (duplicates allowed); its order is that of the pop-up and the file.
class TCodeTemplateList2 {
public:
    // The built-in templates.
    TCodeTemplateList2() { LoadDefaults(); }

    // Clears, then appends the 6 "HTML" and 22 "Delphi" templates.
    void LoadDefaults();
    // Appends a copy and returns its index; a template without a name is not added (-1).
    int Add(const TCodeTemplate2& Template);
    void Assign(const TCodeTemplateList2& Source);
    void Clear() noexcept { FItems.clear(); }
    // Index out of range raises EStringListError (as Get and Put do).
    void Delete(int Index);
    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    const TCodeTemplate2& Get(int Index) const;
    void Put(int Index, const TCodeTemplate2& Template);
    // Every distinct group, in the order of first appearance.
    std::vector<std::string> Groups() const;

    // Clears, then reads the file. An unreadable file raises orvane::Exception and is left as it
    // is. A file of another program or another version raises too: it is first renamed aside
    // ("<name>.bak", "<name>.bak2", ...) so that a later save cannot overwrite it, and the message
    // says where it went. A file without "codetemplates" gives an empty list; a blank file (as
    // if there were none) the built-in templates.
    void LoadFromFile(const std::string& FileName);
    // Writes the templates into the file, keeping everything of it outside "codetemplates"; the
    // write is atomic. Raises orvane::Exception, writing nothing, when the file cannot be read or
    // holds what LoadFromFile would refuse.
    void SaveToFile(const std::string& FileName) const;

private:
    std::vector<TCodeTemplate2> FItems;
};

// What a template becomes in a document: Text replaces the selection, and the caret goes
// CaretOffset character offsets (line breaks count 2) after its start.
struct TTemplateExpansion {
    std::string Text;
    int CaretOffset = 0;
    friend bool operator==(const TTemplateExpansion&, const TTemplateExpansion&) = default;
};

// Code and Selection are code page 932. The caret marker is the first '|' of the code itself (a
// '|' in the selected text stays text, and so does the code's second '|'); the first
// "#SELECTION" of the code becomes Selection, a second one stays as it is. Line breaks of the
// code (CR, LF or CR LF) become CR LF, as the editor stores them. Two-byte characters are never
// split: a trail byte that looks like '|' is not the marker.
TTemplateExpansion ExpandTemplateText(std::string_view Code, std::string_view Selection);

// Expands Code (UTF-8) into Editor in one undoable step: characters outside the code page go
// through the editor's character map. Nothing happens to a write-protected editor.
void ExpandCodeTemplate(TEditorController& Editor, std::string_view Code);

// The index among Names of the first name that starts with Prefix (ASCII letters compared
// without regard to case), or -1: the letters typed in the pop-up choose with it.
int FindTemplateByPrefix(const std::vector<std::string>& Names, std::string_view Prefix);

// Where the pop-up of Width x Height goes for a caret whose row starts at (CaretX, CaretY)
// (window coordinates): below the caret row, else above it when the editor ends above its
// bottom; moved left when the editor ends left of its right side; and always inside the window
// (ClientWidth x ClientHeight) as far as it fits.
struct TPopupPlace {
    int X = 0, Y = 0;
    friend bool operator==(const TPopupPlace&, const TPopupPlace&) = default;
};
TPopupPlace PlaceTemplatePopup(int CaretX, int CaretY, int RowHeight, int EditorRight, int EditorBottom,
                               int ClientWidth, int ClientHeight, int Width, int Height);

}  // namespace orvane
