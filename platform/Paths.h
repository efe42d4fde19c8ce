#pragma once

#include <cstdio>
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

// A path in program text (UTF-8) as the C++ library's path, and back. On Windows the library's own conversions of
// narrow text take the ANSI code page, which cannot name every folder; these take UTF-8 to UTF-16.
std::filesystem::path NativePath(const std::string& text);
std::string PathText(const std::filesystem::path& path);

// A C stream on the file at the path, opened in the mode of std::fopen ("rb"); null when it cannot be opened.
std::FILE* OpenStream(const std::string& path, const char* mode);

// Whether the path is longer than the system's file calls take: on Windows 259 characters (MAX_PATH less the
// terminator) unless the system lets this program use long paths, and a name of more than 255 characters in any
// case; elsewhere PATH_MAX and NAME_MAX. A file under such a path cannot be opened or made, whatever it holds.
bool PathTooLong(const std::string& path);

// The folder that holds the running program file, without a trailing separator
// (except for a root folder, which is its own separator form).
std::string ExecutableFolder();

}  // namespace platform
