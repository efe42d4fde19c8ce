#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments a command-line tool was started with, its own name left out, as program text (UTF-8). On Windows
// they are read from the wide command line: the narrow `argv` holds them in the ANSI code page, which cannot name
// every file.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace platform
