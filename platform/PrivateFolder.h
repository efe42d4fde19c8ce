#pragma once

// A new folder only its owner can use, under a name no other process can take first.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

// Creates a new folder in parent named prefix followed by a unique part and gives its path (in
// program text, UTF-8); nothing, with the reason in error, when none can be created. On POSIX
// systems the folder has mode 0700 (mkdtemp); on Windows it is created under a random name, retried
// while the name is taken, and inherits the user's temporary folder's access.
std::optional<std::string> MakePrivateFolder(const std::filesystem::path& parent, const std::string& prefix,
                                             std::error_code& error);

}  // namespace platform
