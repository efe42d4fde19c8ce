/*
 * Builds the due list from the book's entries and paints it page after page. Each page repeats the
 * title, the line of figures and the column captions before its share of rows. DueListOf keeps
 * only those due but takes the class size from every entry, so RenderDueList can print "N of M
 * cadets are due". The rows a page holds and the page count come from the device's page size in
 * points.
 */
#include "report/DueListReport.h"

#include <QPainter>

#include <algorithm>
#include <array>

#include "report/BookPlots.h"

namespace report {
namespace {

using namespace page;

// The columns' shares of the page's width: name, gender, last passed, due since.
constexpr std::array<double, 4> kColumnShares = {0.46, 0.14, 0.2, 0.2};
// Counted off the rows a page can hold in RenderDueList.
constexpr int kHeaderLines = 3;  // the title, the line of figures and the column captions

// Paints one table row at y and moves y down one body line. Each cell sits in its share of the
// width, padded on both sides and left aligned on a single line; the caller passes bold for the
// caption row.
void PaintRow(QPainter& painter, double& y, double width, const std::array<QString, 4>& cells, bool bold) {
    painter.setFont(Font(kBodySize, bold));
    painter.setPen(kTextColour);
    double x = 0;
    const double height = LineHeight(kBodySize);
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const double cellWidth = kColumnShares[column] * width;
        painter.drawText(QRectF(x + kCellPadding, y, cellWidth - 2 * kCellPadding, height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cells[column]);
        x += cellWidth;
    }
    y += height;
}

}  // namespace

DueListReport DueListOf(QString bookName, classbook::Date asOf, int months,
                        const std::vector<classbook::DueEntry>& everyone) {
    // ClassSize counts every entry given, due or not; Due starts empty and is filled below.
    DueListReport report{std::move(bookName), asOf, months, static_cast<int>(everyone.size()), {}};
    // The pointer to the Due member serves as the predicate, so an entry is kept when its Due flag
    // is true; the kept entries stay in their given order.
    std::ranges::copy_if(everyone, std::back_inserter(report.Due), &classbook::DueEntry::Due);
    return report;
}

RenderOutcome RenderDueList(QPagedPaintDevice& device, const DueListReport& report, const ReportProgress& progress) {
    return RenderOnDevice(device, [&](QPainter& painter) -> RenderOutcome {
        ScaleToPoints(painter, device);
        const QSizeF size = SizeInPoints(device);
        const double rowHeight = LineHeight(kBodySize);
        const double bodyHeight = size.height() - kFooterHeight - LineHeight(kTitleSize) - 2 * rowHeight;
        // For example, if the body height holds 40 body lines, rowsPerPage is 37; a page too short
        // for any row still gets one.
        const int rowsPerPage = std::max(1, static_cast<int>(bodyHeight / rowHeight) - kHeaderLines);
        const int dueCount = static_cast<int>(report.Due.size());
        // Rounded up and at least one page, so an empty due list still prints a page with its
        // title, figures and captions.
        const int pageCount = std::max(1, (dueCount + rowsPerPage - 1) / rowsPerPage);
        int pagesDone = 0;
        // The loop is counted by pagesDone, which is handed to EndPage, while first steps through
        // the rows a page at a time.
        for (int first = 0; pagesDone < pageCount; first += rowsPerPage) {
            double y = 0;
            PaintLine(painter, y, size.width(), QStringLiteral("Who is due: %1").arg(report.BookName), kTitleSize,
                      true);
            PaintLine(painter, y, size.width(),
                      QStringLiteral("On %1 a pass is good for %2 months: %3 of %4 cadets are due.")
                          .arg(DayText(report.AsOf))
                          .arg(report.DueMonths)
                          .arg(dueCount)
                          .arg(report.ClassSize),
                      kBodySize);
            PaintRow(painter, y, size.width(),
                     {QStringLiteral("Name"), QStringLiteral("Gender"), QStringLiteral("Last passed"),
                      QStringLiteral("Due since")},
                     true);
            // The last page stops at dueCount, so it may hold fewer rows.
            for (int row = first; row < std::min(dueCount, first + rowsPerPage); ++row) {
                const classbook::DueEntry& entry = report.Due[static_cast<std::size_t>(row)];
                // A cadet who never passed shows "never" in the last-passed column.
                PaintRow(
                    painter, y, size.width(),
                    {NameText(entry.Cadet.Name), GenderName(entry.Cadet.CadetGender),
                     entry.LastPassed ? DayText(*entry.LastPassed) : QStringLiteral("never"), DayText(entry.DueSince)},
                    false);
            }
            // When EndPage yields an outcome, painting stops and that outcome is returned at once.
            if (const auto outcome = EndPage(painter, device, size, pagesDone, pageCount, progress)) return *outcome;
        }
        return RenderOutcome::Finished;
    });
}

}  // namespace report
