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
    "Fitmark cannot unpack its charts: its own folder cannot be written, and no private folder could be made.\r\n"
    "Start Fitmark from a folder that you can write to.";
constexpr char kNameTakenBefore[] = "Fitmark unpacks its charts into the folder '";
constexpr char kNameTakenAfter[] =
    "', but a file of that name is in the way.\r\n"
    "Move or rename that file, then start Fitmark again.";

// The workspace that this run made or emptied, and the lock on the folder that holds it. A second Fitmark
// would empty and later delete the first one's workspace; the lock refuses it, and the system drops the lock
// when the process ends, so a crashed run never blocks the next start.
struct HeldWorkspace {
    std::string AppDir;  // the program's folder that it serves
    std::string Home;    // the folder that holds it, with a trailing separator
    platform::FolderLock Lock;
};

std::optional<HeldWorkspace>& Held() {
    static std::optional<HeldWorkspace> held;
    return held;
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

// The program's folder while it can be written, exactly as a portable copy has always used it; else the user's
// private work folder.
std::optional<std::string> ChooseWorkspaceHome(const std::string& appDir) {
    if (platform::CanWriteFolder(appDir)) return appDir;
    return platform::PrivateWorkFolder();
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

// Deletes every file in the workspace folder, leaving subfolders; failures are ignored.
void DeleteWorkspaceFiles(const std::string& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(platform::NativePath(folder), error), end; !error && it != end; it.increment(error))
        if (it->symlink_status(error).type() != fs::file_type::directory) files.push_back(it->path());
    for (const fs::path& file : files) fs::remove(file, error);
}

// Creates the workspace folder, or empties the one that an earlier run left; a failure of either is left to the
// extraction to show. False only when something other than a folder has the workspace's name: a user's file or
// a link, which stays untouched.
bool CreateOrEmptyWorkspace(const std::string& folder) {
    std::error_code error;
    if (fs::create_directory(platform::NativePath(folder), error)) return true;
    if (IsRealFolder(folder)) {
        DeleteWorkspaceFiles(folder);
        return true;
    }
    return !fs::exists(fs::symlink_status(platform::NativePath(folder), error));
}

// Ends a start that made and emptied nothing: the lock goes, nothing on disk is touched.
bool EndUntouched(const QString& text) {
    ShowCritical(QString::fromUtf8(kProgramTitle), text);
    platform::EndProgram();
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
    const std::optional<std::string> home = ChooseWorkspaceHome(appDir);
    if (!home) return EndUntouched(QString::fromUtf8(kNoWorkFolderText));
    platform::FolderLock lock;
    if (!lock.TryLock(*home)) return EndUntouched(QString::fromUtf8(kSecondCopyText));
    const std::string folder = *home + kWorkspaceFolderName;
    if (!CreateOrEmptyWorkspace(folder))
        return EndUntouched(QString::fromUtf8(kNameTakenBefore) + platform::FromProgramText(folder) +
                            QString::fromUtf8(kNameTakenAfter));
    Held() = HeldWorkspace{appDir, *home, std::move(lock)};

    const std::string archive = platform::FindProgramData(appDir, charts::kChartArchiveName);
    const std::string status = stowbox::ExtractAllFiles(archive, folder);
    if (status == stowbox::kSuccess) return VerifyCharts(appDir);

    ShowStartupMessage(status == stowbox::kUnableToOpenCabinet ? charts::kMissingFileMessage
                                                               : charts::kCorruptFileMessage);
    CleanUpAndEnd(appDir);
    return false;
}

bool PrepareChartWorkspace() {
    return PrepareChartWorkspace(AppDir());
}

bool VerifyCharts(const std::string& appDir) {
    if (charts::ChartSetComplete(ChartWorkspace(appDir))) return true;
    ShowStartupMessage(charts::kCorruptFileMessage);
    CleanUpAndEnd(appDir);
    return false;
}

void CleanUpAndEnd(const std::string& appDir) {
    // Every file is opened and closed within one operation, so none is open here to block the deletions.
    const std::string folder = WorkspaceFolder(appDir);
    if (IsRealFolder(folder)) {
        DeleteWorkspaceFiles(folder);
        std::error_code error;
        fs::remove(platform::NativePath(folder), error);
    }
    if (Held() && Held()->AppDir == appDir) Held().reset();
    platform::EndProgram();
}

void CleanUpAndEnd() {
    CleanUpAndEnd(AppDir());
}

}  // namespace calculator
