/*
 * Gives the arguments after the program's own name as UTF-8. On Windows they come from the wide
 * command line, split by CommandLineToArgvW, which is looked up once and kept. Elsewhere argv is
 * copied as it stands.
 */
#include "platform/ProgramArguments.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#include "platform/SystemLibrary.h"
#endif

namespace platform {

#ifdef _WIN32
std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    using CommandLineToArgvWFunction = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    static const auto split = FindSystemFunction<CommandLineToArgvWFunction>("shell32.dll", "CommandLineToArgvW");
    int count = 0;
    LPWSTR* wide = split != nullptr ? split(GetCommandLineW(), &count) : nullptr;
    // Without the system's own split, the narrow arguments are the best there is.
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    // Entry 0 of the split is the program's name, hence the start at 1. Each entry is copied
    // before the system's array is freed.
    for (int i = 1; i < count; ++i) arguments.push_back(ProgramTextFromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

}  // namespace platform
