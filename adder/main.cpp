#include <QApplication>

#include "adder/mStowadd.h"
#include "platform/gui/CommandLine.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/SettingsPlace.h"

// Stowadd has no main window and takes no arguments beyond --help and --version: the whole run is Main.
int main(int argc, char* argv[]) {
    QApplication::setApplicationVersion(QStringLiteral(FITMARK_VERSION));
    QApplication::setApplicationName(QStringLiteral("stowadd"));
    const QString description =
        QStringLiteral("Stowadd: adds files to a Stowbox archive (.sbx), creating it when new.");
    {
        // The command line is answered before the window system is reached, so that --help, --version and a usage
        // error need no display.
        const QCoreApplication commandLine(argc, argv);
        if (const std::optional<int> exitStatus = platform::AnswerCommandLine(commandLine, description))
            return *exitStatus;
    }
    QApplication application(argc, argv);
    platform::ChooseSettingsPlace(QCoreApplication::applicationDirPath());
    stowadd::UseProgramLook();
    stowadd::Main();
    return platform::LastEndStatus();
}
