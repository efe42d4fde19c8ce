#pragma once

// fitmark-batch --report: the class report of a roster as a PDF file, rendered offscreen.

#include <memory>
#include <ostream>
#include <string>

class QGuiApplication;

namespace batch {

// Fonts and painting need an application object; a command line has no display, so it paints offscreen. The
// application made when none runs yet (keep it while painting), else nothing.
std::unique_ptr<QGuiApplication> OffscreenApplication();

// "fitmark-batch: cannot write the report OUT.pdf: REASON" on err; returns kExitProblems.
int ReportNotWritten(const std::string& pdfPath, const std::string& reason, std::ostream& err);

// Scores the roster as ScoreRoster does and writes the class report, dated today, to pdfPath: the
// whole file or nothing. Rows left out are reported on err with their lines; the report then holds
// the others and the exit status is kExitProblems.
int ReportRoster(const std::string& pdfPath, const std::string& archivePath, const std::string& rosterPath,
                 bool acceptImplausible, std::ostream& err);

}  // namespace batch
