#include "platform/ShortPath.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/SystemLibrary.h"
#endif

namespace platform {

#ifdef _WIN32
namespace {

// A short form that does not fit, terminator included, is not given.
constexpr DWORD kShortPathBufferSize = 256;

using GetShortPathNameAFunction = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);

}  // namespace

std::string ShortPathName(const std::string& path) {
    static const auto getShortPathNameA =
        FindSystemFunction<GetShortPathNameAFunction>("kernel32.dll", "GetShortPathNameA");
    if (getShortPathNameA == nullptr) return {};

    char buffer[kShortPathBufferSize];
    const DWORD length = getShortPathNameA(path.c_str(), buffer, kShortPathBufferSize);
    // 0 is a failure; a length of the buffer size or more is the size the short form would need.
    if (length == 0 || length >= kShortPathBufferSize) return {};
    CharLowerBuffA(buffer, length);
    return std::string(buffer, length);
}
#else
std::string ShortPathName(const std::string&) {
    return {};
}
#endif

}  // namespace platform
