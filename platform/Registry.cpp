#include "platform/Registry.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/SystemLibrary.h"
#endif

namespace platform {

#ifdef _WIN32
namespace {

// Read access together with the rights to set values, create subkeys and create links.
constexpr REGSAM kKeyAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;
static_assert(kKeyAccess == 0x2003F);

// A value longer than this does not fit and is not found.
constexpr DWORD kValueBufferSize = 1024;

constexpr char kAdvapi32[] = "advapi32.dll";

using RegOpenKeyExAFunction = LONG(WINAPI*)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
using RegQueryValueExAFunction = LONG(WINAPI*)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using RegCloseKeyFunction = LONG(WINAPI*)(HKEY);

struct Advapi32 {
    RegOpenKeyExAFunction OpenKey = FindSystemFunction<RegOpenKeyExAFunction>(kAdvapi32, "RegOpenKeyExA");
    RegQueryValueExAFunction QueryValue = FindSystemFunction<RegQueryValueExAFunction>(kAdvapi32, "RegQueryValueExA");
    RegCloseKeyFunction CloseKey = FindSystemFunction<RegCloseKeyFunction>(kAdvapi32, "RegCloseKey");

    bool Complete() const { return OpenKey != nullptr && QueryValue != nullptr && CloseKey != nullptr; }
};

HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users:
            return HKEY_USERS;
    }
    return nullptr;
}

// The queried bytes as text: as many as the query reported, less one trailing NUL.
std::string KeptText(const char* buffer, DWORD length) {
    std::string text(buffer, length);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

RegistryValue GetKeyValue(RegistryRoot root, const std::string& keyName, const std::string& valueName) {
    static const Advapi32 advapi32;
    if (!advapi32.Complete()) return {};

    HKEY key = nullptr;
    if (advapi32.OpenKey(RootKey(root), keyName.c_str(), 0, kKeyAccess, &key) != ERROR_SUCCESS) return {};

    char buffer[kValueBufferSize];
    DWORD type = REG_NONE;
    DWORD length = kValueBufferSize;
    const LONG queried =
        advapi32.QueryValue(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
    advapi32.CloseKey(key);
    if (queried != ERROR_SUCCESS) return {};

    // A value of another type is found but holds no text that could name a program.
    if (type != REG_SZ) return {.Found = true, .Text = {}};
    return {.Found = true, .Text = KeptText(buffer, length)};
}
#else
RegistryValue GetKeyValue(RegistryRoot, const std::string&, const std::string&) {
    return {};
}
#endif

}  // namespace platform
