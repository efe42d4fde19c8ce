#pragma once

// The progress report of a class book, on paper or as a PDF file: a class page (the dates in figures, the pass rate
// and mean total plotted over them, and the most improved), then each cadet's results on two dates side by side with
// the change, then who is due. Every page carries its number. Qt Gui only, so it renders without a display.

#include <QLocale>
#include <QPagedPaintDevice>
#include <QString>

#include "classbook/Progress.h"
#include "report/ReportPages.h"

namespace report {

// How many of the most improved the class page names.
inline constexpr std::size_t kMostImprovedShown = 5;

struct ProgressReport {
    classbook::BookProgress Progress;
    QString BookName;        // the book's file name, on the class page
    QString ClassName = {};  // the class or unit; left out when empty
};

// A change of points as the report and the history give it: "+20", "-5", "0".
QString ChangeText(std::int64_t change);

// Renders the report onto the device, which stands at its first, empty page; Failed when the device cannot be
// painted on.
RenderOutcome RenderProgressReport(QPagedPaintDevice& device, const ProgressReport& report,
                                   const ReportProgress& progress = {});

// Writes the report as a PDF file on the page size of the locale: the whole file or nothing. The reason of a
// failure in error.
RenderOutcome WriteProgressReportPdf(const QString& path, const ProgressReport& report, const QLocale& locale,
                                     QString& error, const ReportProgress& progress = {});

}  // namespace report
