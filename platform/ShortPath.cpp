#include "platform/ShortPath.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#include "platform/SystemLibrary.h"
#endif

namespace platform {

#ifdef _WIN32
namespace {

// A short form that does not fit, terminator included, is not given.
constexpr DWORD kShortPathBufferSize = 256;

using GetShortPathNameWFunction = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);

}  // namespace

std::string ShortPathName(const std::string& path) {
    static const auto getShortPathNameW =
        FindSystemFunction<GetShortPathNameWFunction>("kernel32.dll", "GetShortPathNameW");
    if (getShortPathNameW == nullptr) return {};

    wchar_t buffer[kShortPathBufferSize];
    const DWORD length = getShortPathNameW(WideFromProgramText(path).c_str(), buffer, kShortPathBufferSize);
    // 0 is a failure; a length of the buffer size or more is the size the short form would need.
    if (length == 0 || length >= kShortPathBufferSize) return {};
    CharLowerBuffW(buffer, length);
    return ProgramTextFromWide(std::wstring_view(buffer, length));
}
#else
std::string ShortPathName(const std::string&) {
    return {};
}
#endif

}  // namespace platform
