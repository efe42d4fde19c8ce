#pragma once

// Waits until every event posted so far has been handled (a zero-time timer posted now fires after them): a check
// that something did not happen waits for that, never for a length of time. The timeout only stops a hung test.

#include <QTest>
#include <QTimer>

namespace test_support {

inline bool WaitForPostedEvents(int timeoutMs = 30000) {
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    return QTest::qWaitFor([&reached] { return reached; }, timeoutMs);
}

}  // namespace test_support
