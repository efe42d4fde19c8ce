// Times a start to the first paint of its window: Fitmark's main window (the chart archive beside this program
// unpacked and checked first, as Fitmark's own start does), a bare Qt window, or a bare window with one line of text
// (which starts the font system as every window with text does), all measured by the same program. Prints
// "NANOSECONDS PEAK_KILOBYTES CPU_MICROSECONDS": the time since the moment given on the command line (the caller's
// clock just before it started this program), the peak resident memory and the processor time so far; then ends.
//
//   fitmark-start-harness fitmark|bare|text START_NANOSECONDS_SINCE_EPOCH

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/FirstPaint.h"
#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNotStarted = 1;
constexpr int kBareWidth = 400;
constexpr int kBareHeight = 300;

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "fitmark" && mode != "bare" && mode != "text") {
        std::fprintf(stderr, "usage: fitmark-start-harness fitmark|bare|text START_NANOSECONDS_SINCE_EPOCH\n");
        return kExitUsage;
    }
    FirstPaint firstPaint(std::atoll(argv[2]));
    QApplication application(argc, argv);

    std::unique_ptr<QWidget> window;
    if (mode == "fitmark") {
        calculator::UseProgramLook();
        auto main = std::make_unique<calculator::frmMain>(calculator::AppDir());
        if (!main->Load()) return kExitNotStarted;
        window = std::move(main);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(kBareWidth, kBareHeight);
        if (mode == "text") new QLabel(QStringLiteral("Sit-Ups"), window.get());
    }
    window->installEventFilter(&firstPaint);
    window->show();
    const int status = QApplication::exec();
    // Fitmark's own end: the workspace goes, and the process ends at once.
    if (mode == "fitmark") calculator::CleanUpAndEnd();
    return status;
}
