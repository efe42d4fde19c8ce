#pragma once

// Windows only: functions of system libraries found by name when they are first needed, so a
// program starts even where a library or one of its functions is missing.

#ifdef _WIN32
#include <windows.h>

namespace platform {

// The function `name` of the system library `library`, or nullptr when either cannot be found.
template <typename Function>
Function FindSystemFunction(const char* library, const char* name) {
    const HMODULE module = LoadLibraryA(library);
    if (module == nullptr) return nullptr;
    // FARPROC goes through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace platform
#endif
