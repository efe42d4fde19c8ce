#pragma once

// A second program started beside a test, for tests of two programs at once (file locks, a kill halfway): it runs
// until it ends, is waited for, or is killed without warning (SIGKILL, TerminateProcess).

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "tests/RunProgram.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace test_support {

class ChildProcess {
  public:
    // Starts the program with the arguments; Started() tells whether it did.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
#ifdef _WIN32
        // By its full path, which a path from the build (/work/...) is not on Windows.
        std::string command =
            QuotedArgument(platform::PathText(std::filesystem::absolute(platform::NativePath(program))));
        for (const std::string& argument : arguments) command += " " + QuotedArgument(argument);
        std::wstring wide = platform::WideFromProgramText(command);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
        }
#else
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
#endif
    }
    ~ChildProcess() {
        if (Started()) {
            Kill();
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

#ifdef _WIN32
    bool Started() const {
        return process_ != nullptr;
    }
    void Kill() {
        killed_ = killed_ || TerminateProcess(process_, 1) != 0;
    }
    // The exit code; -1 when it was killed (or was not started).
    int Wait() {
        if (!Started()) return -1;
        WaitForSingleObject(process_, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(process_, &code);
        CloseHandle(process_);
        process_ = nullptr;
        return killed_ ? -1 : static_cast<int>(code);
    }
#else
    bool Started() const {
        return pid_ != 0;
    }
    void Kill() {
        kill(pid_, SIGKILL);
    }
    // The exit code; -1 when it was killed (or was not started).
    int Wait() {
        if (!Started()) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
#endif

  private:
#ifdef _WIN32
    HANDLE process_ = nullptr;
    bool killed_ = false;
#else
    pid_t pid_ = 0;
#endif
};

}  // namespace test_support
