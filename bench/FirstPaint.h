#pragma once

// Reports a window's first paint and leaves the event loop: prints "NANOSECONDS PEAK_KILOBYTES CPU_MICROSECONDS",
// the time since the moment given (the caller's clock just before it started the harness), the peak resident
// memory and the processor time so far. The start harnesses watch their windows with it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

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
