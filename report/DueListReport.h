#pragma once

// The due list on its own, printed or written as a PDF file: the cadets due for a test as of a day, with the day each
// became due, page after page.

#include <QLocale>
#include <QPagedPaintDevice>
#include <QString>

#include <vector>

#include "classbook/ClassBook.h"
#include "report/ReportPages.h"

namespace report {

struct DueListReport {
    QString BookName;
    classbook::Date AsOf;
    int DueMonths = classbook::kDefaultDueMonths;
    int ClassSize = 0;                     // the cadets in the class on that day
    std::vector<classbook::DueEntry> Due;  // those due, by name
};

// The due list from the book's as of the day, a pass good for `months`; only those due are kept.
DueListReport DueListOf(QString bookName, classbook::Date asOf, int months,
                        const std::vector<classbook::DueEntry>& everyone);

RenderOutcome RenderDueList(QPagedPaintDevice& device, const DueListReport& report,
                            const ReportProgress& progress = {});

}  // namespace report
