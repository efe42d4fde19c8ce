// Fitmark: the score calculator. Its main window prepares the chart workspace before it is shown,
// and every way of ending goes through the workspace's clean-up.

#include <QApplication>

#include "calculator/ChartWorkspace.h"
#include "calculator/WindowLayout.h"
#include "calculator/frmMain.h"
#include "platform/gui/CommandLine.h"
#include "platform/gui/EndSignals.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fitmark"));
    QApplication::setApplicationVersion(QStringLiteral(FITMARK_VERSION));
    if (const std::optional<int> exitStatus = platform::AnswerCommandLine(
            application, QStringLiteral("Fitmark: scores a cadet's physical-training tests against the charts.")))
        return *exitStatus;

    calculator::UseProgramLook();
    calculator::frmMain window(calculator::AppDir());
    platform::CloseOnEndSignals(window);
    if (!window.Load()) return 1;
    window.show();
    return QApplication::exec();
}
