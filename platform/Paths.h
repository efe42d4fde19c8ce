#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The separator between a folder and a name: "\" on Windows, "/" elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder with the separator appended unless it already ends in one; an empty folder
// becomes the separator alone.
std::string WithTrailingSeparator(std::string folder);

// A path in program text as the C++ library's path, and back. On Windows program text is in the ANSI code page,
// which the library's own conversions of narrow text do not follow there.
std::filesystem::path NativePath(const std::string& text);
std::string PathText(const std::filesystem::path& path);

// The folder that holds the running program file, without a trailing separator
// (except for a root folder, which is its own separator form).
std::string ExecutableFolder();

}  // namespace platform
