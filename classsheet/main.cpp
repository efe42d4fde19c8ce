// fitmark-class: the class sheet. Reads the chart archive as Fitmark does (beside the program
// first), then opens the roster or class book named on the command line, if any.

#include <QApplication>
#include <QIcon>

#include <optional>
#include <variant>

#include "charts/ChartSet.h"
#include "classsheet/frmClassSheet.h"
#include "platform/DataFolders.h"
#include "platform/gui/CommandLine.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/SettingsPlace.h"
#include "roster/ScoringCharts.h"

namespace {

constexpr int kExitFailure = 1;

}  // namespace

void NameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("fitmark-class"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FITMARK_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Fitmark"));
}

int main(int argc, char* argv[]) {
    NameProgram();
    QString rosterPath;
    {
        // The command line is read before the window system is reached, so that --help, --version and a usage
        // error need no display.
        QCoreApplication commandLine(argc, argv);
        if (const std::optional<int> exitStatus =
                platform::AnswerCommandLine(commandLine, QStringLiteral("Scores a whole class in one window."),
                                            QStringLiteral("ROSTER.csv|BOOK.fitbook"),
                                            QStringLiteral("The roster or class book to open."), rosterPath))
            return *exitStatus;
    }
    QApplication application(argc, argv);
    platform::ChooseSettingsPlace(QCoreApplication::applicationDirPath());
    // The icon lives in the classsheet library's resources, which a static library must register by name.
    Q_INIT_RESOURCE(classsheet);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/classsheet/icon.png")));
    // Desktops tie the windows to the menu entry by this name (Wayland) and by the application's name, which is
    // the window class on X11 (StartupWMClass in the entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fitmark.ClassSheet"));

    // Beside the program first, as Fitmark reads it, then in the install's data folders.
    auto loaded = roster::LoadChartArchive(platform::FindProgramData(charts::kChartArchiveName));
    if (const auto* failure = std::get_if<roster::ChartLoadFailure>(&loaded)) {
        if (failure->Startup)
            platform::ShowMessage(QString::fromLatin1(failure->Startup->Title),
                                  QString::fromLatin1(failure->Startup->Text), platform::MessageIcon::Critical);
        else
            platform::ShowMessage(QStringLiteral("Fitmark Class Sheet"),
                                  platform::FromProgramText(failure->FolderProblem), platform::MessageIcon::Critical);
        return kExitFailure;
    }
    const roster::ScoringCharts& charts = std::get<roster::ScoringCharts>(loaded);
    classsheet::frmClassSheet window(charts);
    window.show();
    if (!rosterPath.isEmpty())
        window.OpenRoster(rosterPath);
    else
        window.OfferRecoveredNewRoster();
    return QApplication::exec();
}
