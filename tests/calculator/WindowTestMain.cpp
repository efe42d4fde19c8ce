// Window tests run headless, with settings of their own and the period as decimal separator
// whatever the machine's locale, or under the locale that FITMARK_TEST_LOCALE names.

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include "tests/PrivateSettings.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const test_support::PrivateSettings settings;
    const QByteArray locale = qgetenv("FITMARK_TEST_LOCALE");
    qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C") : locale);
    QApplication application(argc, argv);
#ifdef _WIN32
    // There the offscreen platform reads its fonts from a folder, without the aliases that fontconfig gives on Linux:
    // the system's fixed font, "monospace", gets the face that fontconfig gives it.
    QFont::insertSubstitution(QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
