#pragma once

// The class report, on paper or as a PDF file: a summary page (the chart edition, the date, the
// class size with the cadets not scored named, how many passed, the mean points per test and the two plots), the class
// table over as many pages as it needs with its header on each, and a scorecard for every cadet, three to a page to be
// cut apart. Every page carries its number. Qt Gui only, so it renders without a display.

#include <QDate>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QSizeF>
#include <QString>
#include <string>
#include <vector>

#include "charts/ChartFile.h"
#include "charts/TestKind.h"
#include "report/ReportPages.h"
#include "roster/ClassSummary.h"
#include "roster/Roster.h"

namespace report {

// A cadet of the class who has no score yet: on the summary page and at the end of the class table, so that the
// report counts the class as it is.
struct NotScoredCadet {
    std::string Name;  // as typed (program text); may be blank
    QString Place;     // where the grader finds the cadet: "row 3" of the sheet, "line 4" of a roster file
};

struct ClassReport {
    charts::ChartList Edition;                   // the chart list the class was scored on
    QDate TestDate;                              // shown on the summary page and every scorecard
    std::vector<roster::ScoredCadet> Cadets;     // in the order the table and the scorecards give them
    QString ClassName = {};                      // the class or unit; left out when empty
    QString GraderName = {};                     // written on every scorecard; a line to fill in when empty
    std::vector<NotScoredCadet> NotScored = {};  // counted in the class size, listed, given no scorecard
};

// The class as the report counts it: every cadet in the class size, those not scored among none who passed, the
// means and totals of those who score. The class sheet's summary shows the same figures.
roster::ClassSummary SummaryOf(const ClassReport& report);

// A result as the report prints it, in one form with its unit: a count as it is ("45"), the hang in
// seconds ("30 s"), the run as minutes and seconds ("1:50"), the jump in feet and inches with the inches
// in brackets ("5'10\" (70 in)").
QString ResultText(charts::TestKind kind, charts::Gender gender, double value, const QLocale& locale = QLocale());

// A result as typed (a class book keeps them so) printed as ResultText prints it, the accept mark after it when the
// grader accepted it; a text that does not read as a result is printed as typed.
QString TypedResultText(charts::TestKind kind, charts::Gender gender, const std::string& typed,
                        const QLocale& locale = QLocale());

// A mean of points as the summary gives it: one decimal, or "–" when the class is empty.
QString MeanPointsText(double mean, int classSize, const QLocale& locale = QLocale());

// The pages the report takes on a page whose printable area is this size, in points.
int ReportPageCount(const ClassReport& report, const QSizeF& printableSize);

// Renders the report onto the device, which stands at its first, empty page; the page size and
// margins are the device's own. Failed when the device cannot be painted on.
RenderOutcome RenderClassReport(QPagedPaintDevice& device, const ClassReport& report,
                                const ReportProgress& progress = {});

// Writes the report as a PDF file on the page size of the locale: the whole file or, when cancelled
// or failed, nothing (the file as it was). The reason of a failure in error.
RenderOutcome WriteClassReportPdf(const QString& path, const ClassReport& report, const QLocale& locale, QString& error,
                                  const ReportProgress& progress = {});

}  // namespace report
