/*
 * Lists the folders where the program looks for its data files, and finds a named file in them.
 * Outside Windows the user's data home comes first (XDG_DATA_HOME, or else HOME/.local/share),
 * then each entry of XDG_DATA_DIRS, then the share folder of the install root above the program's
 * folder; each folder gets a "fitmark" subfolder appended. FindProgramData tries the program's own
 * folder before that list and returns the path beside the program when no folder holds a regular
 * file by that name, so callers always get a path.
 */
#include "platform/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/Paths.h"

namespace platform {
namespace {

constexpr char kDataFolderName[] = "fitmark";

// A folder named by the environment counts only when it is absolute, as the data-folder convention asks.
void AddDataFolder(std::vector<std::string>& folders, std::string_view base) {
    // A relative or empty entry adds nothing, e.g. "share" in XDG_DATA_DIRS.
    if (base.empty() || !NativePath(std::string(base)).is_absolute()) return;
    folders.push_back(WithTrailingSeparator(std::string(base)) + kDataFolderName + kPathSeparator);
}

#ifndef _WIN32
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void AddEnvironmentDataFolders(std::vector<std::string>& folders) {
    const std::string dataHome = Environment("XDG_DATA_HOME");
    const std::string home = Environment("HOME");
    if (!dataHome.empty()) {
        AddDataFolder(folders, dataHome);
    } else if (!home.empty()) {
        AddDataFolder(folders, WithTrailingSeparator(home) + ".local/share");
    }

    std::string dataDirs = Environment("XDG_DATA_DIRS");
    // An unset variable and an empty one both fall back to these two folders.
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        AddDataFolder(folders, rest.substr(0, colon));
        // For the last entry colon is npos, so substr takes the rest and the loop ends; "/a::/b"
        // adds /a/fitmark/ and /b/fitmark/, with the empty middle entry dropped by AddDataFolder.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
}
#endif

}  // namespace

std::vector<std::string> DataFolders(const std::string& programFolder) {
    std::vector<std::string> folders;
#ifndef _WIN32
    AddEnvironmentDataFolders(folders);
#endif
    // The folder above the program's, whether or not the program's folder is given with a trailing separator.
    const std::filesystem::path installRoot = (NativePath(programFolder) / "..").lexically_normal();
    // For programFolder "/opt/fm/bin" or "/opt/fm/bin/", this adds "/opt/fm/share/fitmark/".
    AddDataFolder(folders, PathText(installRoot / "share"));
    return folders;
}

std::string FindProgramData(const std::string& programFolder, const std::string& fileName) {
    const std::string besideProgram = WithTrailingSeparator(programFolder) + fileName;
    std::error_code error;
    // With the error_code overload, a path that cannot be checked counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(NativePath(besideProgram), error)) return besideProgram;
    for (const std::string& folder : DataFolders(programFolder))
        if (std::filesystem::is_regular_file(NativePath(folder + fileName), error)) return folder + fileName;
    return besideProgram;
}

std::string FindProgramData(const std::string& fileName) {
    return FindProgramData(ExecutableFolder(), fileName);
}

}  // namespace platform
