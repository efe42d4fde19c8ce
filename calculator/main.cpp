// Fitmark: the score calculator. Its main window prepares the chart workspace before it is shown,
// and every way of ending goes through the workspace's clean-up.

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"

namespace {

int endSignalPipe[2] = {-1, -1};

void OnEndSignal(int) {
    const char byte = 1;
    (void)!write(endSignalPipe[1], &byte, 1);
}

// The end of the session and a terminal's end signals close the main window as its close box
// does, so that the chart workspace goes with the program. The handler only writes to a pipe;
// the window closes from the event loop.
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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    calculator::UseProgramLook();
    calculator::frmMain window(calculator::AppDir());
    CloseOnEndSignals(window);
    if (!window.Load()) return 1;
    window.show();
    return QApplication::exec();
}
