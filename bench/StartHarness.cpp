// Times a start to the first paint of its window: Fitmark's main window (the chart archive beside this program
// unpacked and checked first, as Fitmark's own start does), a bare Qt window, or a bare window with one line of text
// (which starts the font system as every window with text does), all measured by the same program. Prints
// "NANOSECONDS PEAK_KILOBYTES CPU_MICROSECONDS": the time since the moment given on the command line (the caller's
// clock just before it started this program), the peak resident memory and the processor time so far; then ends.
//
//   fitmark-start-harness fitmark|bare|text START_NANOSECONDS_SINCE_EPOCH

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNotStarted = 1;
constexpr int kBareWidth = 400;
constexpr int kBareHeight = 300;

// Reports at the window's first paint and leaves the event loop.
class FirstPaint final : public QObject {
  public:
    explicit FirstPaint(long long startNanoseconds) : start_(startNanoseconds) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const auto microseconds = [](const timeval& time) { return time.tv_sec * 1'000'000L + time.tv_usec; };
            std::printf("%lld %ld %ld\n", now - start_, usage.ru_maxrss,
                        microseconds(usage.ru_utime) + microseconds(usage.ru_stime));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    long long start_;
    bool reported_ = false;
};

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
