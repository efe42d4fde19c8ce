#pragma once

// Runs a command-line tool as a shell would, for the tools' end-to-end tests: through the POSIX shell on Linux and
// through cmd.exe on Windows.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace test_support {

#ifdef _WIN32
// An argument as the program reads it back from its command line: in double quotes, with the backslashes before a
// quote or the end doubled.
inline std::string QuotedArgument(const std::string& text) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

// A path after "cd" or a redirection, where cmd.exe knows no escapes.
inline std::string QuotedPath(const std::string& path) {
    return "\"" + path + "\"";
}
#else
inline std::string QuotedArgument(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string QuotedPath(const std::string& path) {
    return QuotedArgument(path);
}
#endif

// A program that did not end by itself (killed, or its runtime's loader gave up) leaves the reason in its error
// output, which the test's own output would not show: it is copied there, for whoever reads the failure.
inline void ShowErrorsOfAnUnendedRun(const std::string& command, const std::string& errors) {
    std::ifstream file(platform::NativePath(errors), std::ios::binary);
    std::cerr << "did not end by itself: " << command << "\n"
              << "its error output: " << std::string(std::istreambuf_iterator<char>(file), {}) << std::endl;
}

// Runs the program with the arguments in the working folder, its output and its errors going into the two files.
// Gives the program's exit code, or -1 when it did not end by itself.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder, const std::string& output, const std::string& errors) {
#ifdef _WIN32
    // "cd /d" changes the drive too, so the program goes by its full path.
    const std::string folder = platform::PathText(platform::NativePath(workingFolder).make_preferred());
    const std::string fullProgram = platform::PathText(std::filesystem::absolute(platform::NativePath(program)));
    std::string command = "cd /d " + QuotedPath(folder) + " && " + QuotedArgument(fullProgram);
#else
    std::string command = "cd " + QuotedPath(workingFolder) + " && " + QuotedArgument(program);
#endif
    for (const std::string& argument : arguments) command += " " + QuotedArgument(argument);
    command += " >" + QuotedPath(output) + " 2>" + QuotedPath(errors);
#ifdef _WIN32
    // "cmd /c" takes off the first and the last quote of the line, so the whole line goes in one more pair.
    // The wide call, so that any folder's name reaches cmd.exe and the program as it is.
    const std::wstring line = platform::WideFromProgramText("\"" + command + "\"");
    int exitCode = _wsystem(line.c_str());
    // -1 is no exit code of the program: the command interpreter itself could not be started (Wine, now and then, on
    // a loaded machine), so the program never ran. It is started once more.
    if (exitCode == -1) {
        std::cerr << "the command interpreter did not start (" << std::strerror(errno) << "); once more\n";
        exitCode = _wsystem(line.c_str());
    }
#else
    const int status = std::system(command.c_str());
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    if (exitCode == -1) ShowErrorsOfAnUnendedRun(command, errors);
    return exitCode;
}

}  // namespace test_support
