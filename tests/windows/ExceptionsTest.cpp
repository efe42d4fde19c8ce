// An error that our code throws and catches a few frames up reaches its handler on Windows, through our own frames
// and through Qt's, in a program that has Qt's libraries loaded (and with them the compiler's runtime libraries
// that Qt loads). Each error path of the programs (a damaged archive, a refused book) goes this way.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <stdexcept>
#include <string>

namespace {

struct Refused {
    std::string Why;
};

// Frames that the optimiser keeps apart, so that the unwinder walks each one.
[[gnu::noinline]] int Descend(int depth) {
    if (depth == 0) throw Refused{"from the bottom"};
    return Descend(depth - 1) + 1;
}

[[gnu::noinline]] int DescendThroughCleanups(int depth) {
    const std::string held = "held " + std::to_string(depth);  // destroyed as the error passes
    if (depth == 0) throw std::runtime_error(held);
    return DescendThroughCleanups(depth - 1) + static_cast<int>(held.size());
}

class Thrower : public QObject {
    Q_OBJECT
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) Descend(3);
        return QObject::event(event);
    }
  signals:
    void Fired();
};

TEST(Exceptions, ReachTheirHandlerThroughOurOwnFrames) {
    EXPECT_THROW(Descend(8), Refused);
    try {
        DescendThroughCleanups(8);
        FAIL() << "nothing was thrown";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "held 0");
    }
}

TEST(Exceptions, ReachTheirHandlerThroughAQtSignalAndAnEvent) {
    int argc = 1;
    char name[] = "exceptions_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    Thrower thrower;
    QObject::connect(&thrower, &Thrower::Fired, [] { Descend(3); });
    try {
        emit thrower.Fired();
        FAIL() << "nothing was thrown through the signal";
    } catch (const Refused& error) {
        EXPECT_EQ(error.Why, "from the bottom");
    }
    QEvent event(QEvent::User);
    EXPECT_THROW(QCoreApplication::sendEvent(&thrower, &event), Refused);
}

}  // namespace

#include "ExceptionsTest.moc"
