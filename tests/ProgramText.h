#pragma once

// Texts with characters beyond ASCII as the program holds them: UTF-8 on Linux; on Windows the system's ANSI code
// page, which the narrow system calls give and take there.

#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#endif

namespace test_support {

// The program's text for a UTF-8 literal.
inline std::string ProgramText(const std::string& utf8) {
#ifdef _WIN32
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return platform::ProgramTextFromWide(wide);
#else
    return utf8;
#endif
}

}  // namespace test_support
