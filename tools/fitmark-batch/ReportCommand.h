#pragma once

// fitmark-batch --report: the class report of a roster as a PDF file, rendered offscreen.

#include <ostream>
#include <string>

namespace batch {

// Scores the roster as ScoreRoster does and writes the class report, dated today, to pdfPath: the
// whole file or nothing. Rows left out are reported on err with their lines; the report then holds
// the others and the exit status is kExitProblems.
int ReportRoster(const std::string& pdfPath, const std::string& archivePath, const std::string& rosterPath,
                 bool acceptImplausible, std::ostream& err);

}  // namespace batch
