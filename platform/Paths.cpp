#include "platform/Paths.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/CodePage.h"

namespace platform {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
    return folder;
}

#ifdef _WIN32
std::filesystem::path NativePath(const std::string& text) {
    return WideFromProgramText(text);
}

std::string PathText(const std::filesystem::path& path) {
    return ProgramTextFromWide(path.native());
}
#else
std::filesystem::path NativePath(const std::string& text) {
    return text;
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}
#endif

std::string ExecutableFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    const std::filesystem::path program = NativePath(std::string(buffer, length));
#else
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
#endif
    return PathText(program.parent_path());
}

}  // namespace platform
