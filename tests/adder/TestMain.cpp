#include <QApplication>

#include <gtest/gtest.h>

#include "tests/PrivateSettings.h"

// Every window test runs headless, with settings of its own.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const test_support::PrivateSettings settings;
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
