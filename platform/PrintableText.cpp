#include "platform/PrintableText.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

void AppendHexEscape(std::string& printed, unsigned char byte) {
    constexpr std::array<char, 16> kDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                           '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    printed += "\\x";
    printed += kDigits[byte >> 4];
    printed += kDigits[byte & 0x0F];
}

// Appends one byte below 0x80: a control character as its escape, the backslash doubled (except on Windows, where it
// separates folders and never stands in a name), anything else as it is.
void AppendAscii(std::string& printed, unsigned char byte) {
    switch (byte) {
#ifndef _WIN32
        case '\\':
            printed += "\\\\";
            return;
#endif
        case '\t':
            printed += "\\t";
            return;
        case '\n':
            printed += "\\n";
            return;
        case '\r':
            printed += "\\r";
            return;
        default:
            break;
    }
    if (byte < kFirstPrintable || byte == kDelete) {
        AppendHexEscape(printed, byte);
    } else {
        printed += static_cast<char>(byte);
    }
}

// The length of the well-formed UTF-8 character at the start of the text, or 0 when its bytes are no character
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, or a character cut short).
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrowed where the lead byte asks
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// U+0080 to U+009F: the lead byte C2 followed by the code point itself.
bool IsC1Control(std::string_view character) {
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
           static_cast<unsigned char>(character[1]) <= 0x9F;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string printed;
    printed.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            AppendAscii(printed, byte);
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(text.substr(i));
        const std::string_view character = text.substr(i, length == 0 ? 1 : length);
        if (length == 0 || IsC1Control(character)) {
            for (const char c : character) AppendHexEscape(printed, static_cast<unsigned char>(c));
        } else {
            printed += character;
        }
        i += character.size();
    }
    return printed;
}

}  // namespace platform
