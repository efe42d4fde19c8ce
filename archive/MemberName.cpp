#include "archive/MemberName.h"

namespace stowbox {

namespace {

constexpr std::string_view kSeparators = "/\\:";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// The C1 control characters U+0080 to U+009F, in UTF-8: the lead byte C2 and a second byte from 80 to 9F.
constexpr unsigned char kC1LeadByte = 0xC2;
constexpr unsigned char kFirstC1Byte = 0x80;
constexpr unsigned char kLastC1Byte = 0x9F;

bool HasControlCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < kFirstPrintable || byte == kDelete) return true;
        if (byte == kC1LeadByte && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= kFirstC1Byte && next <= kLastC1Byte) return true;
        }
    }
    return false;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos &&
           !HasControlCharacter(name);
}

}  // namespace stowbox
