#pragma once

#include <string>

namespace platform {

// Root keys of the system registry, by their numeric handle values.
enum class RegistryRoot : unsigned long {
    ClassesRoot = 0x80000000UL,
    CurrentUser = 0x80000001UL,
    LocalMachine = 0x80000002UL,
    Users = 0x80000003UL,
};

struct RegistryValue {
    bool Found = false;
    std::string Text;
};

// Reads a text value under a key of the registry. On Windows this is the system registry;
// elsewhere there is no registry and every look-up finds nothing.
RegistryValue GetKeyValue(RegistryRoot root, const std::string& keyName, const std::string& valueName);

}  // namespace platform
