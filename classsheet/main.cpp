// fitmark-class: the class sheet. Reads the chart archive as Fitmark does (beside the program
// first), then opens the roster named on the command line, if any.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <variant>

#include "charts/ChartSet.h"
#include "classsheet/frmClassSheet.h"
#include "platform/DataFolders.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "roster/ScoringCharts.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The options are read before any window is made; the parser's own --help and --version print on
// the standard output, and a command line it cannot use is a usage error.
QString RosterArgument(QCommandLineParser& parser, const QStringList& arguments, int& exitStatus) {
    parser.setApplicationDescription(QStringLiteral("Scores a whole class in one window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("ROSTER.csv"), QStringLiteral("The roster to open."),
                                 QStringLiteral("[ROSTER.csv]"));
    exitStatus = -1;
    if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
        const QString why =
            parser.errorText().isEmpty() ? QStringLiteral("Only one roster can be opened.") : parser.errorText();
        std::fprintf(stderr, "fitmark-class: %s\n%s", qPrintable(why), qPrintable(parser.helpText()));
        exitStatus = kExitUsage;
        return {};
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        const QString text = parser.isSet(help) ? parser.helpText()
                                                : QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                                                QCoreApplication::applicationVersion());
        std::fputs(qPrintable(text), stdout);
        exitStatus = 0;
        return {};
    }
    return parser.positionalArguments().value(0);
}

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
        QCommandLineParser parser;
        int exitStatus = 0;
        rosterPath = RosterArgument(parser, QCoreApplication::arguments(), exitStatus);
        if (exitStatus >= 0) return exitStatus;
    }
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/classsheet/icon.png")));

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
    if (!rosterPath.isEmpty()) window.OpenRoster(rosterPath);
    return QApplication::exec();
}
