#pragma once

// The command-line tools write their output bytes as they are on every system. Windows would otherwise turn each
// "\n" into "\r\n", doubling the carriage returns of texts that carry their own line breaks ("\r\n" in status texts
// and CSV rows).

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace platform {

inline void WriteStandardOutputUnchanged() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace platform
