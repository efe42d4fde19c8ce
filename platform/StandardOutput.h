#pragma once

// The command-line tools write their output bytes as they are on every system. Windows would otherwise turn each
// "\n" into "\r\n", doubling the carriage returns of texts that carry their own line breaks ("\r\n" in status texts
// and CSV rows). Those bytes are program text, UTF-8 (platform/CodePage.h): a console of Windows is told to show
// them so while the tool runs, and is given its own code page back as the tool ends.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace platform {

inline void WriteStandardOutputUnchanged() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    static const UINT consoleCodePage = GetConsoleOutputCP();
    // No console (the output goes to a file or a pipe): nothing to tell.
    if (consoleCodePage == 0 || consoleCodePage == CP_UTF8) return;
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { SetConsoleOutputCP(consoleCodePage); });
#endif
}

}  // namespace platform
