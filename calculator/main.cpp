// Fitmark: the score calculator. Its main window prepares the chart workspace before it is shown,
// and every way of ending goes through the workspace's clean-up.

#include <QApplication>

#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "platform/gui/CommandLine.h"
#include "platform/gui/EndProgram.h"
#include "platform/gui/EndSignals.h"
#include "platform/gui/SettingsPlace.h"

int main(int argc, char* argv[]) {
    // First of all: a signal in the first moments must not end the program before its clean-up is in place.
    platform::CatchEndSignals();
    QApplication::setApplicationName(QStringLiteral("fitmark"));
    QApplication::setApplicationVersion(QStringLiteral(FITMARK_VERSION));
    const QString description = QStringLiteral("Fitmark: scores a cadet's physical-training tests against the charts.");
    {
        // The command line is answered before the window system is reached, so that --help, --version and a usage
        // error need no display.
        const QCoreApplication commandLine(argc, argv);
        if (const std::optional<int> exitStatus = platform::AnswerCommandLine(commandLine, description))
            return *exitStatus;
    }
    QApplication application(argc, argv);
    platform::ChooseSettingsPlace(QCoreApplication::applicationDirPath());

    calculator::UseProgramLook();
    calculator::frmMain window(calculator::AppDir());
    platform::CloseOnEndSignals(window);
    if (!window.Load()) return platform::LastEndStatus();
    window.show();
    return QApplication::exec();
}
