#include "calculator/ChartWorkspace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "archive/Stowbox.h"
#include "charts/ChartSet.h"
#include "platform/Paths.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"

namespace calculator {
namespace {

namespace fs = std::filesystem;

constexpr char kWorkspaceFolderName[] = "tempchart";
constexpr char kProgramTitle[] = "Fitmark";
constexpr char kSecondCopyText[] =
    "Fitmark is already running from this folder, and both would use the same charts.\r\n"
    "Close the other Fitmark before you start it again.";

// The workspace folder without its trailing separator: the form that is created, removed and
// handed to the extraction.
std::string WorkspaceFolder(const std::string& appDir) {
    return appDir + kWorkspaceFolderName;
}

void ShowCritical(const std::string& title, const std::string& text) {
    platform::ShowMessage(QString::fromUtf8(title), QString::fromUtf8(text), platform::MessageIcon::Critical);
}

// Deletes every file in the workspace folder, leaving subfolders; failures are ignored.
void DeleteWorkspaceFiles(const std::string& appDir) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(WorkspaceFolder(appDir), error), end; !error && it != end; it.increment(error))
        if (it->symlink_status(error).type() != fs::file_type::directory) files.push_back(it->path());
    for (const fs::path& file : files) fs::remove(file, error);
}

// A second Fitmark from the same folder would empty and later delete the first one's workspace.
// Each run holds an advisory lock on the program's folder for as long as it runs; the system
// drops it when the process ends, so a crashed run never blocks the next start.
enum class StartPermission { Granted, OtherCopyRuns };

int& HeldLockDescriptor() {
    static int descriptor = -1;
    return descriptor;
}

void ReleaseProgramFolder() {
    int& descriptor = HeldLockDescriptor();
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

StartPermission LockProgramFolder(const std::string& appDir) {
    // Close-on-exec, so that programs started from Fitmark do not keep the lock alive.
    const int descriptor = open(appDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened cannot hold a workspace either; the start-up check reports that.
    if (descriptor < 0) return StartPermission::Granted;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(descriptor);
        return busy ? StartPermission::OtherCopyRuns : StartPermission::Granted;
    }
    ReleaseProgramFolder();
    HeldLockDescriptor() = descriptor;
    return StartPermission::Granted;
}

}  // namespace

std::string AppDir() {
    return platform::WithTrailingSeparator(platform::ExecutableFolder());
}

std::string ChartWorkspace(const std::string& appDir) {
    return WorkspaceFolder(appDir) + platform::kPathSeparator;
}

std::string ChartWorkspace() {
    return ChartWorkspace(AppDir());
}

bool PrepareChartWorkspace(const std::string& appDir) {
    if (LockProgramFolder(appDir) == StartPermission::OtherCopyRuns) {
        // The other copy's workspace stays untouched: no clean-up, only the end.
        ShowCritical(kProgramTitle, kSecondCopyText);
        platform::EndProgram();
        return false;
    }

    // A folder left over from an earlier run is emptied instead; neither step reports a failure.
    std::error_code error;
    if (!fs::create_directory(WorkspaceFolder(appDir), error)) DeleteWorkspaceFiles(appDir);

    const std::string status = stowbox::ExtractAllFiles(appDir + charts::kChartArchiveName, WorkspaceFolder(appDir));
    if (status == stowbox::kSuccess) return VerifyCharts(appDir);

    const charts::StartupMessage& message =
        status == stowbox::kUnableToOpenCabinet ? charts::kMissingFileMessage : charts::kCorruptFileMessage;
    ShowCritical(message.Title, message.Text);
    CleanUpAndEnd(appDir);
    return false;
}

bool PrepareChartWorkspace() {
    return PrepareChartWorkspace(AppDir());
}

bool VerifyCharts(const std::string& appDir) {
    if (charts::ChartSetComplete(ChartWorkspace(appDir))) return true;
    ShowCritical(charts::kCorruptFileMessage.Title, charts::kCorruptFileMessage.Text);
    CleanUpAndEnd(appDir);
    return false;
}

void CleanUpAndEnd(const std::string& appDir) {
    // Every file is opened and closed within one operation, so none is open here to block the deletions.
    DeleteWorkspaceFiles(appDir);
    std::error_code error;
    fs::remove(WorkspaceFolder(appDir), error);
    ReleaseProgramFolder();
    platform::EndProgram();
}

void CleanUpAndEnd() {
    CleanUpAndEnd(AppDir());
}

}  // namespace calculator
