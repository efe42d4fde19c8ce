/*
 * Paints the progress report for a class book. A class page with the trend table, two date plots
 * and the most improved cadets comes first. Blocks of cadets' results on the two compared days
 * follow, then the due list, each page finished through page::EndPage with the page count known up
 * front. ProgressGeometry turns the printable size in points into blocks and rows per page and a
 * total page count, and ProgressPainter follows the same split when it paints, so the count given
 * to the progress matches the pages made.
 */
#include "report/ProgressReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "report/BookPlots.h"
#include "report/ClassReport.h"
#include "report/Plots.h"
#include "report/Trend.h"

namespace report {
namespace {

using namespace page;

constexpr int kTrendRowsShown = 10;  // the latest dates; the plots show every date
constexpr int kCadetBlockLines = 9;  // name, header, five tests, total, passed
// The height in points of the two date plots on the class page.
constexpr double kPlotHeight = 230;
const QString kNotTested = QStringLiteral("not tested");
// An en dash for a value that is missing.
const QString kNone = QStringLiteral("\u2013");

// A table's column: its share of the page's width and its alignment.
struct Column {
    double Share;
    Qt::Alignment Align;
};
// Date, class size, passed, pass rate, mean total and pass mark; the shares of each table here add
// up to 1.
constexpr std::array<Column, 6> kTrendColumns = {{{0.22, Qt::AlignLeft},
                                                  {0.14, Qt::AlignRight},
                                                  {0.14, Qt::AlignRight},
                                                  {0.16, Qt::AlignRight},
                                                  {0.17, Qt::AlignRight},
                                                  {0.17, Qt::AlignRight}}};
// Name, the two compared days and the change.
constexpr std::array<Column, 4> kImprovedColumns = {
    {{0.46, Qt::AlignLeft}, {0.18, Qt::AlignRight}, {0.18, Qt::AlignRight}, {0.18, Qt::AlignRight}}};
// Test, then result and points on each compared day, then the change.
constexpr std::array<Column, 6> kCadetColumns = {{{0.26, Qt::AlignLeft},
                                                  {0.18, Qt::AlignRight},
                                                  {0.11, Qt::AlignRight},
                                                  {0.18, Qt::AlignRight},
                                                  {0.11, Qt::AlignRight},
                                                  {0.16, Qt::AlignRight}}};
// Name, gender, last passed and the due mark.
constexpr std::array<Column, 4> kDueColumns = {
    {{0.46, Qt::AlignLeft}, {0.18, Qt::AlignLeft}, {0.2, Qt::AlignRight}, {0.16, Qt::AlignRight}}};

QString TotalText(const std::optional<classbook::DateResult>& result) {
    // A missing result prints the dash rather than a total.
    return result ? QString::number(result->Total) : kNone;
}

// The page's geometry in points and what fits on it.
class ProgressGeometry {
  public:
    explicit ProgressGeometry(const QSizeF& printable) : size_(printable) {}

    const QSizeF& Size() const { return size_; }
    double ContentHeight() const { return size_.height() - kFooterHeight; }
    // A block is nine lines plus the half line PaintCadetPage leaves after each cadet.
    double BlockHeight() const { return (kCadetBlockLines + 0.5) * LineHeight(kBodySize); }
    // The page's heading line comes off first, and even a short page holds one block. For example,
    // with 600 points of content, a 20-point heading and 14-point lines, 580 divided by 133 gives
    // 4 blocks.
    int BlocksPerPage() const { return std::max(1, int((ContentHeight() - LineHeight(kHeadingSize)) / BlockHeight())); }
    int DueRowsPerPage() const {
        // The two lines below the heading go to the figures line and the caption row; at least one
        // row remains.
        return std::max(1, int((ContentHeight() - LineHeight(kHeadingSize)) / LineHeight(kBodySize)) - 2);
    }
    // Rounded up, and no page at all when there are no cadets.
    int CadetPages(std::size_t cadets) const { return int((cadets + BlocksPerPage() - 1) / BlocksPerPage()); }
    // Always at least one page, so the due list's heading and figures print even when the list is
    // empty.
    int DuePages(std::size_t due) const { return std::max(1, int((due + DueRowsPerPage() - 1) / DueRowsPerPage())); }
    int PageCount(const classbook::BookProgress& progress) const {
        // The class page, the cadet pages and the due pages: the same split Paint makes.
        return 1 + CadetPages(progress.Cadets.size()) + DuePages(progress.Due.size());
    }

  private:
    QSizeF size_;
};

// Paints the report page by page, telling the progress after each.
class ProgressPainter {
  public:
    ProgressPainter(QPagedPaintDevice& device, QPainter& painter, const ProgressReport& report,
                    const ReportProgress& progress)
        : device_(device),
          painter_(painter),
          report_(report),
          book_(report.Progress),
          progress_(progress),
          page_(SizeInPoints(device)),
          pageCount_(page_.PageCount(report.Progress)) {
        // Scales the painting so the geometry's points map onto the device.
        ScaleToPoints(painter_, device);
    }

    RenderOutcome Paint() {
        PaintClassPage();
        // When an EndPage yields an outcome, it is returned without painting further pages.
        if (const auto outcome = EndPage(); outcome) return *outcome;
        const std::span<const classbook::CadetProgress> cadets(book_.Cadets);
        for (std::size_t first = 0; first < cadets.size(); first += page_.BlocksPerPage()) {
            // The last slice holds what is left, so a page never reads past the list.
            PaintCadetPage(cadets.subspan(first, std::min<std::size_t>(page_.BlocksPerPage(), cadets.size() - first)));
            if (const auto outcome = EndPage(); outcome) return *outcome;
        }
        const std::span<const classbook::DueEntry> due(book_.Due);
        // Runs at least once, so an empty due list gives a page with an empty slice.
        for (int duePage = 0; duePage < page_.DuePages(due.size()); ++duePage) {
            const std::size_t first = std::size_t(duePage) * page_.DueRowsPerPage();
            PaintDuePage(due.subspan(first, std::min<std::size_t>(page_.DueRowsPerPage(), due.size() - first)));
            if (const auto outcome = EndPage(); outcome) return *outcome;
        }
        return RenderOutcome::Finished;
    }

  private:
    std::optional<RenderOutcome> EndPage() {
        return page::EndPage(painter_, device_, page_.Size(), pagesDone_, pageCount_, progress_);
    }

    void Line(double& y, const QString& text, int size, bool bold = false) {
        PaintLine(painter_, y, page_.Size().width(), text, size, bold);
    }

    // One row of a table, each cell in its column; the cells' colours where given. Moves y below it.
    template <std::size_t N>
    void Row(double& y, const std::array<Column, N>& columns, const std::array<QString, N>& cells, bool bold = false,
             const std::array<QColor, N>& colours = {}) {
        painter_.setFont(Font(kBodySize, bold));
        const QFontMetricsF metrics(painter_.font());
        double x = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const double width = columns[i].Share * page_.Size().width();
            const QRectF cell(x + kCellPadding, y, width - 2 * kCellPadding, LineHeight(kBodySize));
            // A default QColor is invalid, so a cell with no colour given uses the text colour.
            painter_.setPen(colours[i].isValid() ? colours[i] : kTextColour);
            // Text longer than its cell is cut with an ellipsis on the right instead of spilling
            // into the next column.
            painter_.drawText(cell, columns[i].Align | Qt::AlignVCenter,
                              metrics.elidedText(cells[i], Qt::ElideRight, cell.width()));
            x += width;
        }
        y += LineHeight(kBodySize);
    }

    void Rule(double y) {
        // A half-point rule across the whole width, drawn at y without moving it.
        painter_.setPen(QPen(kRuleColour, 0.5));
        painter_.drawLine(QPointF(0, y), QPointF(page_.Size().width(), y));
    }

    void PaintClassPage() {
        double y = 0;
        Line(y, QStringLiteral("Progress Report"), kTitleSize, true);
        Line(y, QStringLiteral("Class book: %1").arg(report_.BookName), kSmallSize);
        y += LineHeight(kBodySize) / 2;
        if (!report_.ClassName.isEmpty()) Line(y, QStringLiteral("Class: %1").arg(report_.ClassName), kBodySize, true);
        // Reads the first and last kept dates, so the book must hold at least one.
        const QString span =
            QStringLiteral("from %1 to %2").arg(DayText(book_.Dates.front().Day), DayText(book_.Dates.back().Day));
        // When the book has more dates than it kept, the line gives both counts and says how many
        // of the latest are shown.
        Line(y,
             static_cast<std::size_t>(book_.DateCount) > book_.Dates.size()
                 ? QStringLiteral("Test dates: %1, the latest %2 shown, %3")
                       .arg(book_.DateCount)
                       .arg(book_.Dates.size())
                       .arg(span)
                 : QStringLiteral("Test dates: %1, %2").arg(book_.Dates.size()).arg(span),
             kBodySize);
        Line(y, QStringLiteral("Compared: %1 and %2").arg(DayText(book_.From), DayText(book_.To)), kBodySize);

        y += LineHeight(kBodySize) / 2;
        Line(y, QStringLiteral("Class trend"), kHeadingSize, true);
        const std::vector<DateTrend> trend = TrendOf(book_.Dates);
        Row(y, kTrendColumns,
            {QStringLiteral("Date"), QStringLiteral("Class size"), QStringLiteral("Passed"),
             QStringLiteral("Pass rate"), QStringLiteral("Mean total"), QStringLiteral("Pass mark")},
            true);
        Rule(y);
        // Only the last kTrendRowsShown entries of the trend go in the table: with 14 entries, the
        // last 10 are shown and the note below says 10 of 14.
        const std::size_t shown = std::min<std::size_t>(trend.size(), kTrendRowsShown);
        for (auto date = trend.end() - std::ptrdiff_t(shown); date != trend.end(); ++date)
            Row(y, kTrendColumns,
                {date->Day.toString(Qt::ISODate), QString::number(date->ClassSize), QString::number(date->Passed),
                 PassRateText(*date), QLocale().toString(date->MeanTotal, 'f', 1), QString::number(date->PassMark)});
        if (shown < trend.size())
            Line(y, QStringLiteral("(the latest %1 of %2 dates; the plots show them all)").arg(shown).arg(trend.size()),
                 kSmallSize);

        y += LineHeight(kBodySize) / 2;
        // The plots take their labels' font from the painter, so the small size is set before
        // them.
        painter_.setFont(Font(kSmallSize));
        const double half = page_.Size().width() / 2;
        // The left plot stops a body line short of the middle, leaving a gap between the two
        // plots.
        PaintDatePlot(painter_, QRectF(0, y, half - LineHeight(kBodySize), kPlotHeight), PassRatePlot(trend));
        PaintDatePlot(painter_, QRectF(half, y, half, kPlotHeight), MeanTotalPlot(trend));
        // Moves y past the plots and a line of space before the next section.
        y += kPlotHeight + LineHeight(kBodySize);

        PaintMostImproved(y);
    }

    void PaintMostImproved(double& y) {
        Line(y, QStringLiteral("Most improved (total points)"), kHeadingSize, true);
        // Asks for at most kMostImprovedShown cadets.
        const std::vector<classbook::CadetProgress> improved =
            classbook::MostImproved(book_.Cadets, kMostImprovedShown);
        // With none, a line says so instead of an empty table.
        if (improved.empty()) {
            Line(y, QStringLiteral("No cadet's total rose from %1 to %2.").arg(DayText(book_.From), DayText(book_.To)),
                 kBodySize);
            return;
        }
        Row(y, kImprovedColumns,
            {QStringLiteral("Name"), DayText(book_.From), DayText(book_.To), QStringLiteral("Change")}, true);
        Rule(y);
        // TotalChange is dereferenced, so each cadet MostImproved returns is taken to have a
        // change.
        for (const classbook::CadetProgress& cadet : improved)
            Row(y, kImprovedColumns,
                {NameText(cadet.Cadet.Name), TotalText(cadet.From), TotalText(cadet.To),
                 ChangeText(*cadet.TotalChange())});
    }

    void PaintCadetPage(std::span<const classbook::CadetProgress> cadets) {
        double y = 0;
        Line(y, QStringLiteral("Cadets: %1 and %2").arg(DayText(book_.From), DayText(book_.To)), kHeadingSize, true);
        for (const classbook::CadetProgress& cadet : cadets) {
            PaintCadet(y, cadet);
            // The half line after each cadet is part of BlockHeight, so the blocks painted per
            // page match the geometry.
            y += LineHeight(kBodySize) / 2;
        }
    }

    void PaintCadet(double& y, const classbook::CadetProgress& cadet) {
        const charts::Gender gender = cadet.Cadet.CadetGender;
        Line(y, QStringLiteral("%1 (%2)").arg(NameText(cadet.Cadet.Name), GenderName(gender)), kBodySize, true);
        Row(y, kCadetColumns,
            {QStringLiteral("Test"), DayText(book_.From), QStringLiteral("Points"), DayText(book_.To),
             QStringLiteral("Points"), QStringLiteral("Change")},
            true);
        // The points for one test on a day, or the dash when the cadet has no result that day.
        const auto points = [](const std::optional<classbook::DateResult>& result, int kind) {
            return result ? QString::number(result->Points[std::size_t(kind)]) : kNone;
        };
        // Each result in one form with its unit, as the class report prints it.
        const auto entered = [gender](const std::optional<classbook::DateResult>& result, int kind) {
            // A day without a result shows "not tested" in the result column.
            return result ? TypedResultText(charts::TestKind(kind), gender, result->Entered[std::size_t(kind)])
                          : kNotTested;
        };
        // Changes are shown only when both days have a result; otherwise the change cells stay
        // blank.
        const bool both = cadet.From && cadet.To;
        for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
            const QString change =
                both ? ChangeText(cadet.To->Points[std::size_t(kind)] - cadet.From->Points[std::size_t(kind)])
                     : QString();
            Row(y, kCadetColumns,
                {TestCaption(kind, gender), entered(cadet.From, kind), points(cadet.From, kind),
                 entered(cadet.To, kind), points(cadet.To, kind), change});
        }
        Rule(y);
        Row(y, kCadetColumns,
            {QStringLiteral("Total"), QString(), TotalText(cadet.From), QString(), TotalText(cadet.To),
             both ? ChangeText(*cadet.TotalChange()) : QString()},
            true);
        const auto verdict = [](const std::optional<classbook::DateResult>& result) {
            return result ? YesOrNo(result->Passed) : kNone;
        };
        const auto colour = [](const std::optional<classbook::DateResult>& result) {
            // Passed in the passed colour, failed in the failed colour, a missing day in plain
            // text.
            return result ? (result->Passed ? kPassedColour : kFailedColour) : kTextColour;
        };
        // The colours line up with the cells; the invalid ones fall back to the text colour in
        // Row.
        Row(y, kCadetColumns,
            {QStringLiteral("Passed"), QString(), verdict(cadet.From), QString(), verdict(cadet.To), QString()}, true,
            {QColor(), QColor(), colour(cadet.From), QColor(), colour(cadet.To), QColor()});
    }

    void PaintDuePage(std::span<const classbook::DueEntry> due) {
        double y = 0;
        Line(y, QStringLiteral("Who is due"), kHeadingSize, true);
        // Counted over the whole due list, not this page's slice, so every due page carries the
        // same figures. The class size printed is the whole list's length, due or not.
        const auto dueCount = std::ranges::count_if(book_.Due, [](const classbook::DueEntry& e) { return e.Due; });
        Line(y,
             QStringLiteral("A pass is good for %1 months. On %2, %3 of %4 cadets are due.")
                 .arg(book_.DueMonths)
                 .arg(DayText(book_.Today))
                 .arg(dueCount)
                 .arg(book_.Due.size()),
             kBodySize);
        Row(y, kDueColumns,
            {QStringLiteral("Name"), QStringLiteral("Gender"), QStringLiteral("Last passed"), QStringLiteral("Due")},
            true);
        Rule(y);
        // Every entry is listed, due or not; only those due get the word "due", in the failed
        // colour.
        for (const classbook::DueEntry& entry : due)
            Row(y, kDueColumns,
                {NameText(entry.Cadet.Name), GenderName(entry.Cadet.CadetGender),
                 entry.LastPassed ? DayText(*entry.LastPassed) : QStringLiteral("never"),
                 entry.Due ? QStringLiteral("due") : QString()},
                false, {QColor(), QColor(), QColor(), entry.Due ? kFailedColour : QColor()});
    }

    // All held by reference, so the device, report and progress must outlive the painter;
    // RenderProgressReport builds it as a temporary within one render.
    QPagedPaintDevice& device_;
    QPainter& painter_;
    const ProgressReport& report_;
    const classbook::BookProgress& book_;
    const ReportProgress& progress_;
    ProgressGeometry page_;
    int pageCount_;
    // Handed to page::EndPage after each page is painted.
    int pagesDone_ = 0;
};

}  // namespace

QString ChangeText(std::int64_t change) {
    // Positive changes get a plus sign; zero prints as 0 and negatives keep their minus.
    return change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change);
}

RenderOutcome RenderProgressReport(QPagedPaintDevice& device, const ProgressReport& report,
                                   const ReportProgress& progress) {
    // The painter object lives only for this render and wraps the QPainter that RenderOnDevice
    // supplies.
    return RenderOnDevice(
        device, [&](QPainter& painter) { return ProgressPainter(device, painter, report, progress).Paint(); });
}

RenderOutcome WriteProgressReportPdf(const QString& path, const ProgressReport& report, const QLocale& locale,
                                     QString& error, const ReportProgress& progress) {
    // WriteReportPdf writes the file under the title "Progress Report" and calls back into
    // RenderProgressReport with its own device.
    return WriteReportPdf(path, QStringLiteral("Progress Report"), locale, error,
                          [&](QPagedPaintDevice& device) { return RenderProgressReport(device, report, progress); });
}

}  // namespace report
