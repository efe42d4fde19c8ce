#include "platform/Paths.h"

#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/SystemLibrary.h"
#else
#include <climits>
#endif

#include "platform/CodePage.h"

namespace platform {

namespace {

// The longest name of one folder or file (NAME_MAX), in the units the system counts: UTF-16 on Windows, bytes
// elsewhere.
constexpr std::size_t kLongestName = 255;

template <typename Text>
bool HasNameLongerThan(const Text& path, std::size_t longest) {
    std::size_t name = 0;
    for (const auto c : path) {
        name = (c == '/' || c == kPathSeparator) ? 0 : name + 1;
        if (name > longest) return true;
    }
    return false;
}

}  // namespace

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

std::FILE* OpenStream(const std::string& path, const char* mode) {
    return _wfopen(WideFromProgramText(path).c_str(), WideFromProgramText(mode).c_str());
}

namespace {

// The longest path of the wide calls: the extended length when the system lets this program use it (its manifest
// asks, and Windows 10 and later allow it where the PC's policy does), else MAX_PATH less the terminator.
std::size_t LongestPath() {
    using AreLongPathsEnabled = BOOLEAN(NTAPI*)();
    static const auto enabled = FindSystemFunction<AreLongPathsEnabled>("ntdll.dll", "RtlAreLongPathsEnabled");
    constexpr std::size_t kExtendedLength = 32767;
    return enabled != nullptr && enabled() ? kExtendedLength : MAX_PATH - 1;
}

}  // namespace

bool PathTooLong(const std::string& path) {
    const std::wstring wide = WideFromProgramText(path);
    return wide.size() > LongestPath() || HasNameLongerThan(wide, kLongestName);
}
#else
std::filesystem::path NativePath(const std::string& text) {
    return text;
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool PathTooLong(const std::string& path) {
    return path.size() >= PATH_MAX || HasNameLongerThan(path, kLongestName);
}
#endif

std::string ExecutableFolder() {
#ifdef _WIN32
    // The buffer grows until the whole name fits: a folder may be longer than MAX_PATH.
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) == buffer.size()) {
        buffer.resize(buffer.size() * 2);
    }
    const std::filesystem::path program(std::wstring(buffer.data(), length));
#else
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
#endif
    return PathText(program.parent_path());
}

}  // namespace platform
