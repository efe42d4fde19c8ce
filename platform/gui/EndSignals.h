#pragma once

#include <QWidget>

namespace platform {

// The end of the session and a terminal's end signals (on Linux SIGTERM, SIGINT and SIGHUP) close the window as
// its close box does, so that what its closing cleans up goes with the program. Windows sends a windowed program
// no such signals: the end of a session reaches its windows through the toolkit.
void CloseOnEndSignals(QWidget& window);

}  // namespace platform
