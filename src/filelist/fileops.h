// The file list's operations on the user's files: copy, move, rename, duplicate, new folder, new
// page and delete to the trash. None of them loses a file: a copy is written beside its target
// and renamed into place only when complete, nothing is overwritten without asking, a move across
// file systems removes its source only after the copy was read back, and a delete goes to the
// trash or, after asking again, nowhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

enum class TConflictAnswer { Replace, ReplaceAll, Skip, SkipAll, Cancel };

// What the operations ask the user and tell them; the panel answers with dialogs, tests with a
// script.
class IFileOpsUser {
public:
    virtual ~IFileOpsUser() = default;
    // Target already exists where Source is to go.
    virtual TConflictAnswer AskConflict(const std::string& Source, const std::string& Target) = 0;
    // A yes/no question (No is the safe answer).
    virtual bool Confirm(const std::string& Message) = 0;
    virtual void Error(const std::string& Message) = 0;
    // Done of Total bytes, Current being worked on; false when the user cancelled. Called often:
    // the window answers meanwhile.
    virtual bool Progress(std::uint64_t Done, std::uint64_t Total, const std::string& Current) = 0;
};

struct TFileOpResult {
    bool Cancelled = false;
    // The paths made (copies, moved entries, new names), in the order of the sources.
    std::vector<std::string> Created;
    std::vector<std::string> Failed;  // "path: reason" for each entry that was not done
    bool Ok() const noexcept { return !Cancelled && Failed.empty(); }
};

// The messages of the operations (also used by the panel).
inline constexpr const char* kDeleteQuestion = "%d 個の項目をごみ箱に移動します。よろしいですか？";
inline constexpr const char* kIntoItself = "フォルダをそれ自身の中にコピーまたは移動することはできません";

// Copies Sources into Folder under free names ("コピー ～ " in front while the name exists), as a
// paste of copied files does. A cancel or a failure (a full disk) removes what this call made.
TFileOpResult CopyInto(const std::vector<std::string>& Sources, const std::string& Folder, IFileOpsUser& User);
// Copies each source beside itself under a free name.
TFileOpResult Duplicate(const std::vector<std::string>& Sources, IFileOpsUser& User);
// Moves Sources into Folder. An entry of the same name there is replaced, skipped or the move
// cancelled as the user answers; folders of the same name are merged. Across file systems each
// file is copied, read back and only then removed. An entry already in Folder stays.
TFileOpResult MoveInto(const std::vector<std::string>& Sources, const std::string& Folder, IFileOpsUser& User);
// Renames Path to NewName in its folder; false with Error set when the name is impossible or
// taken (nothing is overwritten).
bool RenameEntry(const std::string& Path, const std::string& NewName, std::string& NewPath, std::string& Error);
// Asks, then moves Paths to the trash; entries the trash cannot take are deleted for good only
// when the user agrees to a second question. Created lists the paths that went away.
TFileOpResult DeleteToTrash(const std::vector<std::string>& Paths, IFileOpsUser& User);

// A reason NewName cannot be a name in Folder ("" when it can).
std::string InvalidNameReason(const std::string& Folder, const std::string& NewName);
// Folder + "コピー ～ " in front of Name as often as needed for a name nothing has.
std::string FreeCopyName(const std::string& Folder, const std::string& Name);
// Makes "新しいフォルダ" (then "新しいフォルダ (2)", ...) in Folder; its path. Throws
// orvane::Exception when it cannot.
std::string NewFolder(const std::string& Folder);
// Writes a new HTML page "新しいページ.html" (then "新しいページ (2).html", ...) in Folder; its path.
std::string NewPage(const std::string& Folder);
// The text of a new page (thirteen lines, CR LF after each).
std::string NewPageText();

}  // namespace orvane
