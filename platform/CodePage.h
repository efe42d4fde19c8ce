#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Member names are stored one byte per character in the 8-bit Windows code page:
// Windows-1252 on Linux (program text is UTF-8), the system's ANSI code page on Windows.

// The stored bytes of a name, or nothing when the code page cannot hold one of its characters.
std::optional<std::string> NameToArchiveBytes(std::string_view name);

// The program text of stored name bytes; every byte value yields a character.
std::string NameFromArchiveBytes(std::string_view bytes);

}  // namespace platform
