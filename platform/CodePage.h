#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Program text (paths, names, the libraries' messages) is UTF-8 on every system. Member names are stored one byte
// per character in the 8-bit Windows code page: Windows-1252 on Linux, the system's ANSI code page on Windows.

// The stored bytes of a name, or nothing when the code page cannot hold one of its characters.
std::optional<std::string> NameToArchiveBytes(std::string_view name);

// The program text of stored name bytes; every byte value yields a character.
std::string NameFromArchiveBytes(std::string_view bytes);

// Whether program text holds a control character: one of C0 (below U+0020), DEL, or C1 (U+0080 to U+009F).
bool HasControlCharacter(std::string_view text);

#ifdef _WIN32
// Program text as UTF-16, for the system's wide calls and the C++ library's paths, and back. Every call that names
// a file takes its name so: the narrow calls would take the ANSI code page, which cannot name every folder.
std::wstring WideFromProgramText(std::string_view text);
std::string ProgramTextFromWide(std::wstring_view wide);
#endif

}  // namespace platform
