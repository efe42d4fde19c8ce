/*
 * Makes a private folder under the system's temporary folder, unpacks the chart archive into it,
 * checks the set, and removes the folder with its contents when the owner is destroyed. A move
 * hands the path over and leaves the source empty, so only one object removes the folder.
 */
#include "roster/PrivateChartFolder.h"

#include <filesystem>
#include <system_error>

#include "archive/Stowbox.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

namespace roster {
namespace {

namespace fs = std::filesystem;

constexpr char kFolderPrefix[] = "fitmark-batch-";

}  // namespace

std::optional<PrivateChartFolder> PrivateChartFolder::Create(std::string& error) {
    std::error_code code;
    const fs::path parent = fs::temp_directory_path(code);
    std::optional<std::string> path;
    // The folder is attempted only when the temporary folder was found, so the message carries the
    // error of whichever step failed.
    if (!code) path = platform::MakePrivateFolder(parent, kFolderPrefix, code);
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
    // Removal errors are ignored, as a destructor cannot report them.
    fs::remove_all(platform::NativePath(path_), ignored);
}

std::string PrivateChartFolder::Workspace() const {
    return platform::WithTrailingSeparator(path_);
}

std::optional<charts::StartupMessage> PrivateChartFolder::UnpackChartSet(const std::string& archivePath) const {
    const std::string status = stowbox::ExtractAllFiles(archivePath, path_);
    if (status != stowbox::kSuccess)
        return charts::UnpackFailureMessage(status != stowbox::kUnableToOpenCabinet,
                                            status.starts_with(stowbox::kUnableToOpenFile), archivePath, path_);
    // Extraction succeeding is not enough: the workspace must also pass ChartSetComplete, or the
    // corrupt-file message is returned.
    if (!charts::ChartSetComplete(Workspace())) return charts::kCorruptFileMessage;
    return std::nullopt;
}

}  // namespace roster
