#include "tools/fitmark-batch/ReportCommand.h"

#include <QGuiApplication>
#include <QLocale>
#include <memory>

#include "platform/PrintableText.h"
#include "platform/WriteTarget.h"
#include "platform/gui/ProgramText.h"
#include "report/ClassReport.h"
#include "tools/fitmark-batch/Batch.h"

namespace batch {
namespace {

// Qt's notes about the session it runs in (such as no runtime folder for a service account) are no
// concern of the report's reader; the tool's own failures are its messages, and Qt's errors still pass.
void KeepQtNotesOffTheTerminal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) qt_message_output(type, context, message);
}

}  // namespace

std::unique_ptr<QGuiApplication> OffscreenApplication() {
    if (QCoreApplication::instance()) return nullptr;
    qInstallMessageHandler(KeepQtNotesOffTheTerminal);
    static int argc = 3;
    static char name[] = "fitmark-batch";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int ReportNotWritten(const std::string& pdfPath, const std::string& reason, std::ostream& err) {
    err << "fitmark-batch: cannot write the report " << platform::PrintableText(pdfPath) << ": "
        << platform::PrintableText(reason) << '\n';
    return kExitProblems;
}

int ReportRoster(const std::string& pdfPath, const std::string& archivePath, const std::string& rosterPath,
                 bool acceptImplausible, std::ostream& err) {
    if (const auto refusal = platform::RefusedWholeFileTarget(pdfPath, {archivePath, rosterPath}))
        return ReportNotWritten(pdfPath, *refusal, err);
    const std::optional<ScoredRoster> scored = ScoreRosterFile(archivePath, rosterPath, acceptImplausible, err);
    if (!scored) return kExitProblems;
    const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
    report::ClassReport classReport{scored->Charts.List(), QDate::currentDate(), scored->Cadets};
    // The report counts the class as it is: the rows left out are named by their lines.
    for (const LeftOutRow& row : scored->LeftOut)
        classReport.NotScored.push_back({row.Name, QStringLiteral("line %1").arg(row.Line)});
    QString error;
    if (report::WriteClassReportPdf(platform::FromProgramText(pdfPath), classReport, QLocale::system(), error) !=
        report::RenderOutcome::Finished)
        return ReportNotWritten(pdfPath, platform::ToProgramText(error), err);
    return scored->AllScored ? kExitSuccess : kExitProblems;
}

}  // namespace batch
