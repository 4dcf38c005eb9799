// Reading and writing the main settings file's keys.
#include "app/settings.h"

#include "app/commands.h"

#include <algorithm>
#include <cstdio>

namespace orvane {
namespace {

// Section that holds the window and option keys; the version, item lists and editing files live in
// their own sections.
constexpr const char* kMain = "Orvane";

// When Hi is below Lo the result is Hi; ClampToScreen avoids that by first cutting width and
// height to the screen's.
int Clamp(int V, int Lo, int Hi) { return std::min(std::max(V, Lo), Hi); }

// "%.2d" pads to at least two digits: 5 gives "05" and 123 gives "123". These strings are the keys
// of the editing-file list.
std::string TwoDigits(int I) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", I);
    return buf;
}

}  // namespace

// Defaults are filled in here so that readers falling back to the current value keep them when a
// key or section is missing.
TMainSettings::TMainSettings() : ToolBarItems(DefaultToolBarItems()), PopupMenuItems(DefaultPopupMenuItems()) {
    Config.Filter = kDefaultFilter;
}

// An empty or inverted rectangle is replaced by Fallback; then the size is cut to the screen and
// the origin moved inside it. For a screen of 0,0,1920,1080 and a 400x300 window at 1800,100, left
// is clamp(1800,0,1520)=1520, giving 1520,100,1920,400.
TRectEdges ClampToScreen(TRectEdges W, TRectEdges Screen, TRectEdges Fallback) {
    if (W.Width() <= 0 || W.Height() <= 0) W = Fallback;
    const int width = std::min(W.Width(), Screen.Width());
    const int height = std::min(W.Height(), Screen.Height());
    const int left = Clamp(W.Left, Screen.Left, Screen.Right - width);
    const int top = Clamp(W.Top, Screen.Top, Screen.Bottom - height);
    return {left, top, left + width, top + height};
}

TMainSettings ReadMainSettings(const TIniFile& Ini) {
    TMainSettings s;
    s.Version = Ini.ReadInteger("IniFile", "Version", 0);

    TWindowPlacement& p = s.Placement;
    // The placement counts as stored only when both the position and size keys exist; the other
    // fields are read either way, with their defaults.
    p.Stored = Ini.ValueExists(kMain, "Form.X") && Ini.ValueExists(kMain, "Form.XSize");
    p.Flags = Ini.ReadInteger(kMain, "Form.Flags", 0);
    p.Show = Ini.ReadInteger(kMain, "Form.Show", 1);
    p.MaxX = Ini.ReadInteger(kMain, "Form.MaxX", -1);
    p.MaxY = Ini.ReadInteger(kMain, "Form.MaxY", -1);
    // Form.XSize and Form.YSize hold the Right and Bottom edges, matching what WriteExitSettings
    // writes. Normal is therefore an edge rectangle, not a position plus a size.
    p.Normal = {Ini.ReadInteger(kMain, "Form.X", 0), Ini.ReadInteger(kMain, "Form.Y", 0),
                Ini.ReadInteger(kMain, "Form.XSize", 0), Ini.ReadInteger(kMain, "Form.YSize", 0)};

    TTabOptions& t = s.Tab;
    // Each key falls back to the value already in s, so a missing key keeps the default.
    // MaxTabLength and HistoryNum are read without clamping; TConfigDialogModel clamps them when
    // it loads.
    t.ShowIcon = Ini.ReadBool(kMain, "Tab.ShowIcon", t.ShowIcon);
    t.HidePath = Ini.ReadBool(kMain, "Tab.HidePath", t.HidePath);
    t.HideExt = Ini.ReadBool(kMain, "Tab.HideExt", t.HideExt);
    t.MaxTabLength = Ini.ReadInteger(kMain, "MaxTabLength", t.MaxTabLength);
    t.TabPath = Clamp(Ini.ReadInteger(kMain, "Tab.Path", t.TabPath), 0, 2);

    TOrvaneConfig& c = s.Config;
    c.QuoteMark = Ini.ReadString(kMain, "QuoteMark", c.QuoteMark);
    c.DateTimeFormat = Ini.ReadString(kMain, "DateTimeFormat", c.DateTimeFormat);
    c.Backup = Ini.ReadBool(kMain, "Backup", c.Backup);
    c.BackupPath = Ini.ReadString(kMain, "BackupPath", c.BackupPath);
    c.BackupBackupMode = Clamp(Ini.ReadInteger(kMain, "BackupBackupMode", c.BackupBackupMode), 0, 2);
    c.CanUndoAfterSave = Ini.ReadBool(kMain, "CanUndoAfterSave", c.CanUndoAfterSave);
    c.SearchSelection = Ini.ReadBool(kMain, "SearchSelection", c.SearchSelection);
    c.Filter = Ini.ReadString(kMain, "Filter", c.Filter);
    c.HistoryNum = Ini.ReadInteger(kMain, "HistoryNum", c.HistoryNum);
    c.ToolBarFlat = Ini.ReadBool(kMain, "ToolBar.Flat", c.ToolBarFlat);
    s.ToolBar = Ini.ReadBool(kMain, "ToolBar", s.ToolBar);
    s.StatusBar = Ini.ReadBool(kMain, "StatusBar", s.StatusBar);

    ReadItemList(Ini, "Toolbar", s.ToolBarItems);
    ReadItemList(Ini, "PopupMenu", s.PopupMenuItems);
    return s;
}

void WriteExitSettings(TIniFile& Ini, const TWindowPlacement& P, bool ToolBar, bool ToolBarFlat, bool StatusBar) {
    // Version 1 tells ReadShortCuts to look up shortcut keys by command name.
    Ini.WriteInteger("IniFile", "Version", 1);
    Ini.WriteInteger(kMain, "Form.Flags", P.Flags);
    Ini.WriteInteger(kMain, "Form.Show", P.Show);
    Ini.WriteInteger(kMain, "Form.MaxX", P.MaxX);
    Ini.WriteInteger(kMain, "Form.MaxY", P.MaxY);
    Ini.WriteInteger(kMain, "Form.X", P.Normal.Left);
    Ini.WriteInteger(kMain, "Form.Y", P.Normal.Top);
    Ini.WriteInteger(kMain, "Form.XSize", P.Normal.Right);
    Ini.WriteInteger(kMain, "Form.YSize", P.Normal.Bottom);
    Ini.WriteBool(kMain, "ToolBar", ToolBar);
    Ini.WriteBool(kMain, "ToolBar.Flat", ToolBarFlat);
    Ini.WriteBool(kMain, "StatusBar", StatusBar);
}

void WriteOptions(TIniFile& Ini, const TOrvaneConfig& C, const TTabOptions& T,
                  const std::vector<std::string>& ToolBarItems, const std::vector<std::string>& PopupMenuItems) {
    WriteTabOptions(Ini, T);
    Ini.WriteString(kMain, "QuoteMark", C.QuoteMark);
    Ini.WriteString(kMain, "DateTimeFormat", C.DateTimeFormat);
    Ini.WriteBool(kMain, "Backup", C.Backup);
    Ini.WriteString(kMain, "BackupPath", C.BackupPath);
    Ini.WriteInteger(kMain, "BackupBackupMode", C.BackupBackupMode);
    Ini.WriteBool(kMain, "CanUndoAfterSave", C.CanUndoAfterSave);
    Ini.WriteBool(kMain, "SearchSelection", C.SearchSelection);
    Ini.WriteString(kMain, "Filter", C.Filter);
    Ini.WriteInteger(kMain, "HistoryNum", C.HistoryNum);
    WriteItemList(Ini, "Toolbar", ToolBarItems);
    WriteItemList(Ini, "PopupMenu", PopupMenuItems);
}

void WriteTabOptions(TIniFile& Ini, const TTabOptions& T) {
    Ini.WriteBool(kMain, "Tab.ShowIcon", T.ShowIcon);
    Ini.WriteBool(kMain, "Tab.HidePath", T.HidePath);
    Ini.WriteBool(kMain, "Tab.HideExt", T.HideExt);
    Ini.WriteInteger(kMain, "MaxTabLength", T.MaxTabLength);
    Ini.WriteInteger(kMain, "Tab.Path", T.TabPath);
}

void ReadItemList(const TIniFile& Ini, std::string_view Section, std::vector<std::string>& List) {
    // A missing section keeps the caller's list, so the built-in items stay.
    if (!Ini.SectionExists(Section)) return;
    // A damaged count must not make a list of millions of entries.
    const int n = Clamp(Ini.ReadInteger(Section, "Items.Count", int(List.size())), 0, 1000);
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) {
        // A missing entry falls back to the item at the same index, or to empty. With 10 defaults,
        // Items.Count 12 and no Items.11, entry 11 is "".
        const std::string fallback = i < int(List.size()) ? List[std::size_t(i)] : std::string();
        items.push_back(Ini.ReadString(Section, "Items." + std::to_string(i), fallback));
    }
    // The list is replaced only after all entries are read.
    List = std::move(items);
}

void WriteItemList(TIniFile& Ini, std::string_view Section, const std::vector<std::string>& List) {
    Ini.WriteInteger(Section, "Items.Count", int(List.size()));
    for (std::size_t i = 0; i < List.size(); ++i) Ini.WriteString(Section, "Items." + std::to_string(i), List[i]);
}

void ReadShortCuts(const TIniFile& Ini, int Version, std::span<TShortCut> ShortCuts) {
    const auto table = CommandTable();
    // Stops at the shorter of the two, so extra slots on either side are left untouched.
    for (std::size_t i = 0; i < ShortCuts.size() && i < table.size(); ++i) {
        // Version 1 files key each shortcut by command name, as Actions[<name>].ShortCut; other
        // files key it by table position. Only keys that exist overwrite, so absent ones keep the
        // shortcut already in ShortCuts.
        const std::string key = Version == 1 ? "Actions[" + std::string(table[i].Name) + "].ShortCut"
                                             : "Actions[" + std::to_string(i) + "].ShortCut";
        if (Ini.ValueExists(kMain, key)) ShortCuts[i] = TextToShortCut(Ini.ReadString(kMain, key, ""));
    }
}

void WriteShortCuts(TIniFile& Ini, std::span<const TShortCut> ShortCuts) {
    const auto table = CommandTable();
    // Always writes by name, the form ReadShortCuts expects when Version is 1.
    for (std::size_t i = 0; i < ShortCuts.size() && i < table.size(); ++i)
        Ini.WriteString(kMain, "Actions[" + std::string(table[i].Name) + "].ShortCut", ShortCutToText(ShortCuts[i]));
}

void WriteEditingFiles(TIniFile& Ini, const std::vector<std::string>& Files) {
    // The count is written first; entries are keyed "00", "01" and so on by TwoDigits.
    Ini.WriteInteger("EditingFiles", "Count", int(Files.size()));
    for (std::size_t i = 0; i < Files.size(); ++i) Ini.WriteString("EditingFiles", TwoDigits(int(i)), Files[i]);
}

std::vector<std::string> ReadEditingFiles(const TIniFile& Ini) {
    std::vector<std::string> files;
    // The count is clamped the same way as the item lists. A missing key is skipped rather than
    // read as empty, so the result can be shorter than Count.
    const int n = Clamp(Ini.ReadInteger("EditingFiles", "Count", 0), 0, 1000);
    for (int i = 0; i < n; ++i) {
        const std::string key = TwoDigits(i);
        if (Ini.ValueExists("EditingFiles", key)) files.push_back(Ini.ReadString("EditingFiles", key, ""));
    }
    return files;
}

}  // namespace orvane
