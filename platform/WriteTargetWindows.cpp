// The Windows half of the whole-file write's check: the name opened for no access at all, following its reparse
// points (symbolic links, junctions) to what they lead to, and that asked whether it is a file on a disk.

#include <windows.h>

#include "platform/WriteTarget.h"

#include "platform/CodePage.h"

namespace platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::optional<std::string> RefusedWholeFileTarget(const std::string& path) {
    if (path.empty()) return "No file name was given";
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, so that it can be told apart.
    const HANDLE handle = CreateFileW(WideFromProgramText(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing under the name, or a link's missing target: a new file is made there.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return "It cannot be looked at (system error " + std::to_string(error) + ")";
    }
    const DWORD type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    // Devices (NUL, CON, COM1 and the like) and named pipes are not files on a disk.
    if (type == FILE_TYPE_CHAR) return "It is a device, not a regular file, and was left as it was";
    if (type == FILE_TYPE_PIPE) return "It is a pipe, not a regular file, and was left as it was";
    if (type != FILE_TYPE_DISK || !known) return "It is not a regular file, and was left as it was";
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "It is a folder, not a regular file, and was left as it was";
    return std::nullopt;
}

std::optional<std::string> RefusedCompanionFile(const std::string& path, const std::string&) {
    const DWORD attributes = GetFileAttributesW(WideFromProgramText(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return "It is not a regular file";
    return std::nullopt;
}

}  // namespace platform
