#include "calculator/ChartWorkspace.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "archive/Stowbox.h"
#include "charts/ChartSet.h"
#include "platform/DataFolders.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/OtherCopy.h"
#include "platform/gui/ProgramText.h"

namespace calculator {
namespace {

namespace fs = std::filesystem;

constexpr char kWorkspaceFolderName[] = "tempchart";
constexpr char kProgramTitle[] = "Fitmark";
constexpr char kSecondCopyText[] =
    "Fitmark is already running from this folder, and both would use the same charts.\r\n"
    "Close the other Fitmark before you start it again.";
constexpr char kNoWorkFolderText[] =
    "Fitmark cannot unpack its charts: no private folder could be made for them.\r\n"
    "Make sure that your temporary folder can be written, then start Fitmark again.";
constexpr char kNameTakenBefore[] = "Fitmark unpacks its charts into the folder '";
constexpr char kNameTakenAfter[] =
    "', but a file of that name is in the way.\r\n"
    "Move or rename that file, then start Fitmark again.";

// The workspace that this run made or emptied, and the lock on the folder that holds it. A second Fitmark
// would empty and later delete the first one's workspace; the lock refuses it, and the system drops the lock
// when the process ends, so a crashed run never blocks the next start. Only the run that holds this may empty or
// remove the workspace: every other end leaves the disk as it found it.
struct HeldWorkspace {
    std::string AppDir;      // the program's folder that it serves
    std::string Home;        // the folder that holds it, with a trailing separator
    bool FreshHome = false;  // the home was made for this run alone and goes with it
    platform::FolderLock Lock;
};

std::optional<HeldWorkspace>& Held() {
    static std::optional<HeldWorkspace> held;
    return held;
}

// The exit status of a start that failed or was refused; the end that follows it (the message's OK, or an end
// signal while the message is up) ends with it.
int& StartFailure() {
    static int status = kExitSuccess;
    return status;
}

// The folder that holds the program's workspace: the one chosen at start, else the program's folder.
std::string WorkspaceHome(const std::string& appDir) {
    const std::optional<HeldWorkspace>& held = Held();
    return held && held->AppDir == appDir ? held->Home : appDir;
}

// The workspace folder without its trailing separator: the form that is created, removed and handed to the
// extraction.
std::string WorkspaceFolder(const std::string& appDir) {
    return WorkspaceHome(appDir) + kWorkspaceFolderName;
}

// A portable copy: the program's folder holds the chart archive and belongs to the user who runs it. Only then
// does the workspace go beside the program; an installed Fitmark (its folder the system's, its archive in the
// data folders) uses the user's private folder even when it could write its own folder, as root can.
bool IsPortableCopy(const std::string& appDir) {
    std::error_code error;
    return platform::IsUsersOwnFolder(appDir) &&
           fs::is_regular_file(platform::NativePath(appDir + charts::kChartArchiveName), error);
}

void ShowCritical(const QString& title, const QString& text) {
    platform::ShowMessage(title, text, platform::MessageIcon::Critical);
}

void ShowStartupMessage(const charts::StartupMessage& message) {
    ShowCritical(QString::fromUtf8(message.Title), QString::fromUtf8(message.Text));
}

bool IsRealFolder(const std::string& folder) {
    std::error_code error;
    return fs::symlink_status(platform::NativePath(folder), error).type() == fs::file_type::directory;
}

// Deletes everything in the workspace folder, subfolders with their contents included; failures are ignored.
// A link is removed as a link: nothing outside the workspace is reached through it.
void EmptyWorkspace(const std::string& folder) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(platform::NativePath(folder), error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const fs::path& entry : entries) fs::remove_all(entry, error);
}

// Creates the workspace folder, or empties the one that an earlier run left; a failure of either is left to the
// extraction to show. False only when something other than a folder has the workspace's name: a user's file or
// a link, which stays untouched.
bool CreateOrEmptyWorkspace(const std::string& folder) {
    std::error_code error;
    if (fs::create_directory(platform::NativePath(folder), error)) return true;
    if (IsRealFolder(folder)) {
        EmptyWorkspace(folder);
        return true;
    }
    return !fs::exists(fs::symlink_status(platform::NativePath(folder), error));
}

// Removes a fresh home made for this run and left unused.
void RemoveFreshHome(const platform::WorkFolder& home) {
    if (!home.Fresh) return;
    std::error_code error;
    fs::remove(platform::NativePath(home.Folder), error);
}

// Ends a start that made and emptied nothing: the lock goes, nothing on disk is touched.
bool EndUntouched(int exitStatus, const QString& text) {
    StartFailure() = exitStatus;
    ShowCritical(QString::fromUtf8(kProgramTitle), text);
    platform::EndProgram(exitStatus);
    return false;
}

// Ends a start refused because Fitmark already runs from this folder: the running one is brought to the front where
// the system allows it, else the message says why.
bool EndAsSecondCopy() {
    if (!platform::BringOtherCopyForward(QString::fromUtf8(kProgramTitle)))
        return EndUntouched(kExitAlreadyRunning, QString::fromUtf8(kSecondCopyText));
    StartFailure() = kExitAlreadyRunning;
    platform::EndProgram(kExitAlreadyRunning);
    return false;
}

// The folder that is to hold the workspace, locked for this run: the program's folder for a portable copy, else
// the user's private work folder. Nothing when the start ends, through EndUntouched.
std::optional<HeldWorkspace> TakeWorkspaceHome(const std::string& appDir) {
    platform::FolderLock lock;
    if (IsPortableCopy(appDir)) {
        const platform::LockOutcome outcome = lock.TryLock(appDir);
        if (outcome == platform::LockOutcome::Taken) return HeldWorkspace{appDir, appDir, false, std::move(lock)};
        if (outcome == platform::LockOutcome::HeldByAnother) {
            EndAsSecondCopy();
            return std::nullopt;
        }
        // A folder of the user's that cannot be opened to be locked: the private folder serves instead.
    }
    const std::optional<platform::WorkFolder> home = platform::PrivateWorkFolder();
    if (!home) {
        EndUntouched(kExitStartFailed, QString::fromUtf8(kNoWorkFolderText));
        return std::nullopt;
    }
    const platform::LockOutcome outcome = lock.TryLock(home->Folder);
    if (outcome == platform::LockOutcome::Taken)
        return HeldWorkspace{appDir, home->Folder, home->Fresh, std::move(lock)};
    RemoveFreshHome(*home);
    if (outcome == platform::LockOutcome::HeldByAnother)
        EndAsSecondCopy();
    else
        EndUntouched(kExitStartFailed, QString::fromUtf8(kNoWorkFolderText));
    return std::nullopt;
}

// Ends a start that failed after this run took its workspace: the message, then the clean-up.
bool EndFailedStart(const std::string& appDir, const charts::StartupMessage& message) {
    StartFailure() = kExitStartFailed;
    ShowStartupMessage(message);
    CleanUpAndEnd(appDir);
    return false;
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
    StartFailure() = kExitSuccess;
    std::optional<HeldWorkspace> taken = TakeWorkspaceHome(appDir);
    if (!taken) return false;
    const std::string folder = taken->Home + kWorkspaceFolderName;
    if (!CreateOrEmptyWorkspace(folder)) {
        RemoveFreshHome({taken->Home, taken->FreshHome});
        return EndUntouched(kExitStartFailed, QString::fromUtf8(kNameTakenBefore) + platform::FromProgramText(folder) +
                                                  QString::fromUtf8(kNameTakenAfter));
    }
    Held() = std::move(taken);

    const std::string archive = platform::FindProgramData(appDir, charts::kChartArchiveName);
    const std::string status = stowbox::ExtractAllFiles(archive, folder);
    if (status == stowbox::kSuccess) return VerifyCharts(appDir);
    return EndFailedStart(
        appDir, charts::UnpackFailureMessage(status != stowbox::kUnableToOpenCabinet,
                                             status.starts_with(stowbox::kUnableToOpenFile), archive, folder));
}

bool PrepareChartWorkspace() {
    return PrepareChartWorkspace(AppDir());
}

bool VerifyCharts(const std::string& appDir) {
    if (charts::ChartSetComplete(ChartWorkspace(appDir))) return true;
    return EndFailedStart(appDir, charts::kCorruptFileMessage);
}

void CleanUpAndEnd(const std::string& appDir) {
    // Only the run that holds the workspace touches it: a refused or failed start, and any end before the
    // workspace was taken, leave the disk as they found it.
    std::optional<HeldWorkspace>& held = Held();
    if (held && held->AppDir == appDir) {
        // Every file is opened and closed within one operation, so none is open here to block the deletions.
        const std::string folder = held->Home + kWorkspaceFolderName;
        std::error_code error;
        if (IsRealFolder(folder)) {
            EmptyWorkspace(folder);
            fs::remove(platform::NativePath(folder), error);
        }
        if (held->FreshHome) fs::remove(platform::NativePath(held->Home), error);
        held.reset();
    }
    platform::EndProgram(StartFailure());
}

void CleanUpAndEnd() {
    CleanUpAndEnd(AppDir());
}

}  // namespace calculator
