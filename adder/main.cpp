#include <QApplication>

#include "adder/mStowadd.h"
#include "platform/gui/CommandLine.h"

// Stowadd has no main window and takes no arguments beyond --help and --version: the whole run is Main.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(FITMARK_VERSION));
    QApplication::setApplicationName(QStringLiteral("stowadd"));
    if (const std::optional<int> exitStatus = platform::AnswerCommandLine(
            application, QStringLiteral("Stowadd: adds files to a Stowbox archive (.sbx), creating it when new.")))
        return *exitStatus;
    QApplication::setApplicationName(QStringLiteral("Stowadd"));
    stowadd::Main();
    return 0;
}
