#pragma once

#include <optional>
#include <string>

namespace platform {

// True when the current user may make and delete files in the folder.
bool CanWriteFolder(const std::string& folder);

// A folder of the programs' own that only the current user may enter, for work files when the program's folder
// cannot be written: "fitmark" in the user's runtime folder ($XDG_RUNTIME_DIR) when there is one, else
// "fitmark-UID" in the temporary folder (on Windows, "fitmark" in the user's own temporary folder). It is made
// when missing and kept afterwards. One that exists already is used only when it is a real folder, not a link,
// owned by the user, that no one else may enter: the same folder is found again by the next run of the same user.
// With a trailing separator; nothing when no such folder can be had.
std::optional<std::string> PrivateWorkFolder();

}  // namespace platform
