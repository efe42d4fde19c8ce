// The report's tests paint headless, under the C locale unless FITMARK_TEST_LOCALE names another.

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray locale = qgetenv("FITMARK_TEST_LOCALE");
    qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C") : locale);
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
