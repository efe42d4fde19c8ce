#include "roster/PrivateChartFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "archive/Stowbox.h"
#include "platform/Paths.h"

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace roster {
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
        if (error) return std::nullopt;
    }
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

std::optional<PrivateChartFolder> PrivateChartFolder::Create(std::string& error) {
    std::error_code code;
    const fs::path parent = fs::temp_directory_path(code);
    std::optional<std::string> path;
    if (!code) path = MakeUniqueFolder(parent, code);
    if (!path) {
        error = "cannot create a temporary folder: " + code.message();
        return std::nullopt;
    }
    return PrivateChartFolder(*path);
}

PrivateChartFolder::PrivateChartFolder(PrivateChartFolder&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

PrivateChartFolder::~PrivateChartFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(platform::NativePath(path_), ignored);
}

std::string PrivateChartFolder::Workspace() const {
    return platform::WithTrailingSeparator(path_);
}

std::optional<charts::StartupMessage> PrivateChartFolder::UnpackChartSet(const std::string& archivePath) const {
    const std::string status = stowbox::ExtractAllFiles(archivePath, path_);
    if (status == stowbox::kUnableToOpenCabinet) return charts::kMissingFileMessage;
    if (status != stowbox::kSuccess) return charts::kCorruptFileMessage;
    if (!charts::ChartSetComplete(Workspace())) return charts::kCorruptFileMessage;
    return std::nullopt;
}

}  // namespace roster
