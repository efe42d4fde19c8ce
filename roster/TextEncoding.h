#pragma once

// The bytes of a roster as text: UTF-8 (with or without a byte order mark), or, when the bytes are not
// UTF-8, Windows-1252, the code page spreadsheets on Western Windows systems save CSV files in.

#include <string>
#include <string_view>

namespace roster {

enum class TextEncoding { Utf8, Windows1252 };

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The text of Windows-1252 bytes as UTF-8; the five byte values the code page leaves unassigned are
// taken as the C1 control characters of the same value.
std::string Utf8FromWindows1252(std::string_view bytes);

// The encoding the bytes are read in: UTF-8 when they are, Windows-1252 otherwise.
TextEncoding DetectEncoding(std::string_view bytes);

// At most maxBytes of the text's start, cut on a character boundary, with "…" when something was cut.
std::string ShortPrefix(std::string_view text, std::size_t maxBytes);

}  // namespace roster
