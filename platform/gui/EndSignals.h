#pragma once

#include <QWidget>

namespace platform {

// The end of the session and a terminal's end signals (on Linux SIGTERM, SIGINT and SIGHUP) close the window as
// its close box does, so that what its closing cleans up goes with the program. Windows sends a windowed program
// no such signals: the end of a session reaches its windows through the toolkit.
void CloseOnEndSignals(QWidget& window);

// Takes the end signals over before anything else is done, so that one arriving while the program starts (before
// its window exists) no longer ends it at once: it is kept, and closes the window once CloseOnEndSignals names one.
// CloseOnEndSignals calls it when it has not been called.
void CatchEndSignals();

}  // namespace platform
