#pragma once

#include <string>

namespace platform {

// The short 8.3 form of an existing path, lower-cased; empty where the system has no short names
// (everywhere but Windows) or the path has none.
std::string ShortPathName(const std::string& path);

}  // namespace platform
