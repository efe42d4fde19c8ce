/*
 * Makes a fresh folder under the system temporary folder and removes it, with its contents, when
 * the owning object is destroyed. Create finds the temporary folder, then a platform-specific
 * helper names a new subfolder: random names on Windows, mkdtemp elsewhere. A moved-from object
 * holds an empty path, which the destructor takes as nothing to remove.
 */
#include "tools/fitmark-batch/TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <random>

#include "platform/Paths.h"
#else
#include <stdlib.h>
#endif

namespace batch {
namespace {

namespace fs = std::filesystem;

constexpr char kFolderPrefix[] = "fitmark-batch-";

#ifdef _WIN32
constexpr int kNameAttempts = 100;

std::optional<std::string> MakeUniqueFolder(const fs::path& parent, std::error_code& error) {
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = parent / (kFolderPrefix + std::to_string(random()));
        if (fs::create_directory(candidate, error)) return platform::PathText(candidate);  // in the ANSI code page
        // create_directory returns false without an error when the name already exists, so only
        // that case tries another random name; any real error ends the search.
        if (error) return std::nullopt;
    }
    // Once every attempt has hit an existing name, the failure is reported as file_exists so
    // Create still has a message to show.
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}
#else
std::optional<std::string> MakeUniqueFolder(const fs::path& parent, std::error_code& error) {
    // mkdtemp creates the folder with mode 0700 under a name no other process can take first.
    std::string pattern = (parent / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    return pattern;
}
#endif

}  // namespace

std::optional<TempFolder> TempFolder::Create(std::string& error) {
    std::error_code code;
    const fs::path parent = fs::temp_directory_path(code);
    std::optional<std::string> path;
    // Either failure leaves code set, and its message goes into error.
    if (!code) path = MakeUniqueFolder(parent, code);
    if (!path) {
        error = "cannot create a temporary folder: " + code.message();
        return std::nullopt;
    }
    return TempFolder(*path);
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
    // Emptied so the moved-from object's destructor deletes nothing.
    other.path_.clear();
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace batch
