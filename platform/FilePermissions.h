#pragma once

// Who may read the files the programs write. They hold students' names and results, so a whole file written over
// another keeps the other's permission bits (a private roster stays private, a shared one shared), and a file that
// is new is its user's alone (0600) whatever the umask; so is a file only its user's programs read (a recovery
// copy, a lock), and its folder (0700). On Windows, where files carry no such bits, nothing is changed.

#include <optional>
#include <string>

namespace platform {

inline constexpr unsigned kPrivateFilePermissions = 0600;
inline constexpr unsigned kPrivateFolderPermissions = 0700;

// The permission bits (read, write and run for owner, group and others) of what the path leads to; nothing when
// nothing can be examined there, and always nothing on Windows.
std::optional<unsigned> PermissionsOf(const std::string& path);

// The permission bits a whole-file write to the path gives its new file: those of the file it replaces (through a
// link, of the link's target), else kPrivateFilePermissions.
unsigned WholeFilePermissions(const std::string& path);

// Gives what the path leads to the permission bits; true once it has them (always on Windows).
bool SetPermissions(const std::string& path, unsigned permissions);

// Creates a new, empty file under the name (nothing, not even a link, may stand there) that has the permission bits
// from the start, so that nothing written into it is ever open to more users; false when it cannot be made.
bool CreateFileWithPermissions(const std::string& path, unsigned permissions);

}  // namespace platform
