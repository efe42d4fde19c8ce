/*
 * Checks whether roster bytes are UTF-8 and converts Windows-1252 bytes to UTF-8. IsUtf8 walks the
 * bytes one sequence at a time and decodes each to its code point, so it can reject overlong
 * forms, surrogates and values above U+10FFFF. DetectEncoding picks the encoding from that answer
 * alone. Utf8FromWindows1252 maps each byte to a code point, using the table for 0x80 to 0x9F, and
 * AppendUtf8 writes that code point out. ShortPrefix moves its cut back off continuation bytes so
 * that no character is split.
 */
#include "roster/TextEncoding.h"

#include <array>
#include <cstdint>

namespace roster {
namespace {

// The characters of 0x80 to 0x9F in Windows-1252; 0 where the code page assigns none.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one to three bytes, which covers every code point below 0x10000; for example 0xE9 gives
// 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // Leads 0xC0 and 0xC1 fall to the else branch because any two-byte form they start is
        // overlong; leads from 0xF5 up would start values above U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes makes the whole text not UTF-8.
        if (bytes.size() - at < length) return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if (!IsContinuation(next)) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        at += length;
    }
    return true;
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t code = byte;
        // A byte whose table entry is 0 keeps its own value and so becomes the C1 control of that
        // number; every byte outside 0x80 to 0x9F is its own code point.
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) code = kHighControls[byte - 0x80];
        AppendUtf8(text, code);
    }
    return text;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    return IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string ShortPrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = maxBytes;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}

}  // namespace roster
