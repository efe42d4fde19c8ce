#include "platform/CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#endif

namespace platform {

namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// C0, then DEL and C1, which follow one another.
bool IsControlCodePoint(char32_t c) {
    return c < kFirstPrintable || (c >= kDelete && c <= kLastC1);
}

}  // namespace

#ifdef _WIN32

namespace {

// Text in one of the system's code pages as UTF-16, and back; characters the code page lacks become its default
// character on the way back.
std::wstring WideFrom(UINT codePage, std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string NarrowFrom(UINT codePage, std::wstring_view wide, BOOL* lossy = nullptr) {
    const int size = static_cast<int>(wide.size());
    // UTF-8 takes no flags and no default character; the ANSI code page is asked for its exact characters only.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    std::string text(
        static_cast<std::size_t>(WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossy)),
        '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), static_cast<int>(text.size()), nullptr, lossy);
    return text;
}

}  // namespace

// Program text is UTF-8 on Windows too: a path may name any character, whatever the PC's code page, and the system
// calls that name files take it as UTF-16 (WideFromProgramText). Only member names keep the ANSI code page, as the
// archive format stores them: a name is stored when the code page holds each of its characters in one byte (not
// so for a double-byte or UTF-8 ANSI code page).
std::optional<std::string> NameToArchiveBytes(std::string_view name) {
    if (name.empty()) return std::string();
    const std::wstring wide = WideFromProgramText(name);
    BOOL lossy = FALSE;
    std::string bytes = NarrowFrom(CP_ACP, wide, &lossy);
    if (lossy || bytes.size() != wide.size()) return std::nullopt;
    return bytes;
}

std::string NameFromArchiveBytes(std::string_view bytes) {
    return ProgramTextFromWide(WideFrom(CP_ACP, bytes));
}

std::wstring WideFromProgramText(std::string_view text) {
    return WideFrom(CP_UTF8, text);
}

std::string ProgramTextFromWide(std::wstring_view wide) {
    return NarrowFrom(CP_UTF8, wide);
}

bool HasControlCharacter(std::string_view text) {
    for (const wchar_t c : WideFromProgramText(text)) {
        if (IsControlCodePoint(static_cast<char32_t>(c))) return true;
    }
    return false;
}

#else

namespace {

constexpr char kCodePage[] = "WINDOWS-1252";
constexpr char kProgramText[] = "UTF-8";

// Windows-1252 leaves these byte values undefined; the system maps each to the C1 control
// character of the same number, so every byte has a character and reading never fails.
constexpr std::array<unsigned char, 5> kUndefinedBytes{0x81, 0x8D, 0x8F, 0x90, 0x9D};

// UTF-8 of U+0080 to U+00BF is the lead byte C2 followed by the code point itself.
constexpr unsigned char kLatinLeadByte = 0xC2;

constexpr unsigned char kFirstNonAscii = 0x80;

// ASCII text is the same in both: most names need no conversion at all.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
}

bool IsUndefinedByte(unsigned char byte) {
    for (unsigned char undefined : kUndefinedBytes) {
        if (byte == undefined) return true;
    }
    return false;
}

// One iconv descriptor for one conversion, closed with the object.
class Converter {
  public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter() {
        if (Usable()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of the input as the code pages allow, appending to the output; the input is left at the
    // first character that cannot be converted. False only for other failures.
    bool Convert(std::string_view& input, std::string& output) {
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::array<char, 256> buffer;
        while (inLeft > 0) {
            char* out = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
            output.append(buffer.data(), buffer.size() - outLeft);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (errno != EILSEQ && errno != EINVAL) return false;
            break;
        }
        input = std::string_view(in, inLeft);
        return true;
    }

  private:
    iconv_t descriptor_;
};

}  // namespace

std::optional<std::string> NameToArchiveBytes(std::string_view name) {
    if (IsAscii(name)) return std::string(name);
    Converter converter(kCodePage, kProgramText);
    if (!converter.Usable()) return std::nullopt;
    std::string bytes;
    while (true) {
        if (!converter.Convert(name, bytes)) return std::nullopt;
        if (name.empty()) return bytes;
        // The only characters that iconv refuses but the code page holds are the C1 stand-ins.
        const bool c1StandIn = name.size() >= 2 && static_cast<unsigned char>(name[0]) == kLatinLeadByte &&
                               IsUndefinedByte(static_cast<unsigned char>(name[1]));
        if (!c1StandIn) return std::nullopt;
        bytes += name[1];
        name.remove_prefix(2);
    }
}

std::string NameFromArchiveBytes(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    Converter converter(kProgramText, kCodePage);
    std::string name;
    while (converter.Usable() && converter.Convert(bytes, name) && !bytes.empty()) {
        // iconv stops only at an undefined byte; it stands for the C1 control character of its number.
        name += static_cast<char>(kLatinLeadByte);
        name += bytes.front();
        bytes.remove_prefix(1);
    }
    return name;
}

bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // An ASCII byte is its own code point; U+0080 to U+00BF are the lead byte C2 followed by the code point.
        if (byte < kFirstNonAscii && IsControlCodePoint(byte)) return true;
        if (byte == kLatinLeadByte && i + 1 < text.size() &&
            IsControlCodePoint(static_cast<unsigned char>(text[i + 1]))) {
            return true;
        }
    }
    return false;
}

#endif

}  // namespace platform
