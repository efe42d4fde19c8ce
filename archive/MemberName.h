#pragma once

#include <string_view>

namespace stowbox {

// Whether a name can stand for a file directly inside a folder: not empty, not "." or "..", and free of "/", "\",
// ":" and control characters. Member names come from the archive, so extraction checks every one with this.
bool IsPlainFileName(std::string_view name);

}  // namespace stowbox
