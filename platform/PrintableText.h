#pragma once

// Names and paths as the programs print them: on a terminal, in a line of output or in a message. A name is any
// text a file system or an archive holds, so it may carry control characters: an escape sequence would reach the
// terminal, and a line feed or tab would forge a line or a field of the output.

#include <string>
#include <string_view>

namespace platform {

// The text with every byte that is unsafe to print written as an escape: "\t", "\n" and "\r" for tab, line feed
// and carriage return, "\xHH" (two lower-case hexadecimal digits) for every other control character (C0, DEL and
// the two bytes of each C1 character) and for every byte that is no part of a
// character of the program text (malformed UTF-8); a backslash is doubled, so the printed text tells every original
// byte. On Windows, where the backslash separates folders and no name holds one (nor a control character), it
// stays single, so that paths read as they are typed. Everything else, letters of any script included, stays.
std::string PrintableText(std::string_view text);

}  // namespace platform
