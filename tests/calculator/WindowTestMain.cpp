// Window tests run headless, with settings of their own and the period as decimal separator
// whatever the machine's locale, or under the locale that FITMARK_TEST_LOCALE names.

#include <QApplication>

#include <gtest/gtest.h>

#include "tests/PrivateSettings.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const test_support::PrivateSettings settings;
    const QByteArray locale = qgetenv("FITMARK_TEST_LOCALE");
    qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C") : locale);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
