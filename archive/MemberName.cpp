/*
 * Tests a candidate name with plain string checks and consults the code page only for control
 * characters, once those pass.
 */
#include "archive/MemberName.h"

#include "platform/CodePage.h"

namespace stowbox {

namespace {

constexpr std::string_view kSeparators = "/\\:";

}  // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos &&
           !platform::HasControlCharacter(name);
}

}  // namespace stowbox
