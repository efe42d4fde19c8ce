#include "platform/SystemInfo.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Registry.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

namespace {

constexpr char kToolKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char kToolValue[] = "PATH";
constexpr char kToolFolderKey[] = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr char kToolFolderValue[] = "MSINFO";
constexpr char kToolFileName[] = "MSINFO32.EXE";

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string FindOnPath(std::span<const char* const> programs, const std::string& pathList) {
    for (const char* program : programs) {
        std::size_t start = 0;
        while (start <= pathList.size()) {
            std::size_t end = pathList.find(':', start);
            if (end == std::string::npos) end = pathList.size();
            const std::string folder = pathList.substr(start, end - start);
            start = end + 1;
            // An empty entry is no folder of ours: the current folder is never searched.
            if (folder.empty()) continue;
            const std::string candidate = WithTrailingSeparator(folder) + program;
#ifndef _WIN32
            if (IsFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
#else
            if (IsFile(candidate)) return candidate;
#endif
        }
    }
    return {};
}

std::string FindSystemInfoTool() {
    const RegistryValue tool = GetKeyValue(RegistryRoot::LocalMachine, kToolKey, kToolValue);
    if (tool.Found) return tool.Text;
    const RegistryValue folder = GetKeyValue(RegistryRoot::LocalMachine, kToolFolderKey, kToolFolderValue);
    if (folder.Found) {
        const std::string path = WithTrailingSeparator(folder.Text) + kToolFileName;
        if (IsFile(path)) return path;
    }
#ifdef _WIN32
    return {};
#else
    const char* pathList = std::getenv("PATH");
    return FindOnPath(kSystemInfoPrograms, pathList ? pathList : "");
#endif
}

#ifdef _WIN32

bool StartProgram(const std::string& path) {
    if (path.empty()) return false;
    std::wstring commandLine = L"\"" + WideFromProgramText(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

#else

// The program runs as a grandchild, so that it never waits as a zombie for this process. A pipe
// that closes on a successful exec tells the start apart from a failure: the grandchild writes
// its errno only when the exec failed. Only async-signal-safe calls run between fork and exec.
bool StartProgram(const std::string& path) {
    if (path.empty()) return false;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;

    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t program = fork();
        if (program == 0) execv(path.c_str(), arguments);
        // Reached by the middle child, and by the grandchild only when its exec failed.
        if (program <= 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof(error));
        }
        _exit(0);
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof(error))) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == 0;
}

#endif

}  // namespace platform
