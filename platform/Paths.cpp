#include "platform/Paths.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
    return folder;
}

std::string ExecutableFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    const std::filesystem::path program(std::string(buffer, length));
#else
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
#endif
    return program.parent_path().string();
}

}  // namespace platform
