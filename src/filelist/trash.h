// The desktop's trash: a file moved there keeps a note of where it was and when, so that the
// desktop's trash window shows it and can put it back.
#pragma once

#include <string>

namespace orvane {

// The home trash: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::string HomeTrashFolder();

// Moves Path (a file, a folder or a link) to the trash of its file system: the home trash when
// it lies on the same one, else <mount>/.Trash/<uid> or <mount>/.Trash-<uid>. The note goes
// first into info/<name>.trashinfo, then the entry into files/<name>; afterwards both are looked
// at, and the entry must be gone from where it was. False with Error set (and nothing moved)
// when no trash can take it; Trashed is the entry's path in the trash.
bool MoveToTrash(const std::string& Path, std::string& Trashed, std::string& Error);

// Percent-encodes a path as a URI's path (and a trash note) has it: "/" and the unreserved
// characters stay.
std::string EncodePathForUri(const std::string& Path);
std::string DecodeUriPath(const std::string& Encoded);

}  // namespace orvane
