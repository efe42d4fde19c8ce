#include "platform/ShortPath.h"

namespace platform {

#ifndef _WIN32
std::string ShortPathName(const std::string&) { return {}; }
#endif

}  // namespace platform
