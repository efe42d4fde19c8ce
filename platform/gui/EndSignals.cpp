#include "platform/gui/EndSignals.h"

#ifndef _WIN32
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32
void CloseOnEndSignals(QWidget&) {}
#else
namespace {

int endSignalPipe[2] = {-1, -1};

void OnEndSignal(int) {
    const char byte = 1;
    (void)!write(endSignalPipe[1], &byte, 1);
}

}  // namespace

// The handler only writes to a pipe; the window closes from the event loop.
void CloseOnEndSignals(QWidget& window) {
    if (pipe2(endSignalPipe, O_CLOEXEC) != 0) return;
    auto* notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] { window.close(); });
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
#endif

}  // namespace platform
