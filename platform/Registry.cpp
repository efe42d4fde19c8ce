#include "platform/Registry.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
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

using RegOpenKeyExWFunction = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);
using RegQueryValueExWFunction = LONG(WINAPI*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using RegCloseKeyFunction = LONG(WINAPI*)(HKEY);

struct Advapi32 {
    RegOpenKeyExWFunction OpenKey = FindSystemFunction<RegOpenKeyExWFunction>(kAdvapi32, "RegOpenKeyExW");
    RegQueryValueExWFunction QueryValue = FindSystemFunction<RegQueryValueExWFunction>(kAdvapi32, "RegQueryValueExW");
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

// The queried bytes as program text: as many characters as the query reported bytes for, less one trailing NUL.
std::string KeptText(const wchar_t* buffer, DWORD bytes) {
    std::wstring_view text(buffer, bytes / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
    return ProgramTextFromWide(text);
}

}  // namespace

RegistryValue GetKeyValue(RegistryRoot root, const std::string& keyName, const std::string& valueName) {
    static const Advapi32 advapi32;
    if (!advapi32.Complete()) return {};

    HKEY key = nullptr;
    if (advapi32.OpenKey(RootKey(root), WideFromProgramText(keyName).c_str(), 0, kKeyAccess, &key) != ERROR_SUCCESS)
        return {};

    wchar_t buffer[kValueBufferSize];
    DWORD type = REG_NONE;
    DWORD length = sizeof(buffer);
    const LONG queried = advapi32.QueryValue(key, WideFromProgramText(valueName).c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(buffer), &length);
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
