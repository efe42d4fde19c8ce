#include "platform/gui/EndSignals.h"

#ifndef _WIN32
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <QApplication>

#include <atomic>

#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32
namespace {

std::atomic<QWidget*> endWindow = nullptr;

// Runs on a thread of its own that the system starts; the window closes on its own thread, and the system ends the
// program only once this returns, so the clean-up has run by then.
BOOL WINAPI OnConsoleEvent(DWORD) {
    QWidget* window = endWindow;
    if (window == nullptr) return FALSE;
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::BlockingQueuedConnection);
    return TRUE;
}

}  // namespace

// The end of the session (WM_ENDSESSION) reaches the program as the application's aboutToQuit, after which the
// system ends it; a console's Ctrl+C, Ctrl+Break, close, log-off and shut-down (when the program was given one)
// arrive through the console's handler.
void CloseOnEndSignals(QWidget& window) {
    endWindow = &window;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, [&window] {
        if (window.isVisible()) window.close();
    });
    QObject::connect(&window, &QObject::destroyed, [] { endWindow = nullptr; });
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// The console's events reach no handler before the window is named, and end the program as they would.
void CatchEndSignals() {}
#else
namespace {

int endSignalPipe[2] = {-1, -1};

void OnEndSignal(int) {
    const char byte = 1;
    (void)!write(endSignalPipe[1], &byte, 1);
}

}  // namespace

// The handler only writes to a pipe, where a signal waits until the window is there to close.
void CatchEndSignals() {
    if (endSignalPipe[0] >= 0 || pipe2(endSignalPipe, O_CLOEXEC) != 0) return;
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The window closes from the event loop.
void CloseOnEndSignals(QWidget& window) {
    CatchEndSignals();
    if (endSignalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] { window.close(); });
}
#endif

}  // namespace platform
