#include "platform/Registry.h"

namespace platform {

#ifndef _WIN32
RegistryValue GetKeyValue(RegistryRoot, const std::string&, const std::string&) { return {}; }
#endif

}  // namespace platform
