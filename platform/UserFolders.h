#pragma once

#include <optional>
#include <string>

namespace platform {

// True when the current user may make and delete files in the folder.
bool CanWriteFolder(const std::string& folder);

// True when the folder is a real folder (not a link) that belongs to the current (effective) user, who may make
// and delete files in it. Root may write anywhere, so writing alone does not make a folder the user's own.
bool IsUsersOwnFolder(const std::string& folder);

// A folder for work files that only the current user may enter.
struct WorkFolder {
    std::string Folder;  // with a trailing separator
    // Made for this run alone, because the usual folder could not be had: no other run finds it, and the run that
    // made it removes it at its end.
    bool Fresh = false;
};

// The programs' own work folder: "fitmark" in the user's runtime folder ($XDG_RUNTIME_DIR) when there is one,
// else "fitmark-UID" in the temporary folder (on Windows, "fitmark" in the user's own temporary folder). It is
// made when missing and kept afterwards, so the next run of the same user finds it again. One that exists
// already is used only when it is a real folder, not a link, owned by the user, that no one else may enter.
// When that name is taken by anything else (another user may make it first, to keep the programs out or to see
// their files), a fresh folder with a name of its own is made in the temporary folder instead. Nothing only when
// no folder at all can be made there.
std::optional<WorkFolder> PrivateWorkFolder();

}  // namespace platform
