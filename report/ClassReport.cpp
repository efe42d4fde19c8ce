/*
 * Paints the class report on a paged device: a summary page, then table pages listing the scored
 * cadets followed by the not-scored ones, then card pages holding up to three scored cadets each.
 * PageGeometry derives the page count from the printable size in points, and ReportPainter paints
 * the pages in that same order. After each page it calls EndPage, which tells the progress and can
 * stop the painting with an outcome. The free functions format results and means for display,
 * build the class summary, and wrap the painter for a device or a PDF file.
 */
#include "report/ClassReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <variant>

#include "charts/TestKind.h"
#include "report/Plots.h"
#include "roster/ClassSummary.h"

namespace report {
namespace {

using namespace page;

// Each card takes a third of the content height; PaintCardPage and CardPages both rely on this
// count.
constexpr int kCardsPerPage = 3;
// The mark after a result the grader accepted though implausible, and what it means, wherever the mark is shown.
constexpr char kAcceptedMark[] = "!";
constexpr char kAcceptedNote[] =
    "! marks a result outside its test's plausible range that the grader accepted as typed: check it";
// The mark after a gender other than the one the class book had for the cadet's name on the date before.
constexpr char kGenderMark[] = "?";
constexpr char kGenderNote[] =
    "? marks a gender unlike the class book's for the name on the test date before: check it";
// The inset, in points, on each side of a card inside its slot on the page.
constexpr double kCardPadding = 12;

// The class table's columns: the caption, a sample of the widest content, and the alignment. The
// name column takes the width the others leave.
struct Column {
    const char* Caption;
    const char* WidestContent;
    Qt::Alignment Align;
};
constexpr int kTableColumns = 10;
// The index of "Passed" in kColumns. TableRow paints only this column in the verdict colour, so
// the index must move with the column.
constexpr int kPassedColumn = 8;
// A sample such as "000!" leaves room for three digits and the accepted mark. The name's empty
// sample is never measured, because ColumnWidths starts at column 1.
constexpr std::array<Column, kTableColumns> kColumns = {{{"Name", "", Qt::AlignLeft},
                                                         {"Gender", "Female?", Qt::AlignLeft},
                                                         {"Sit-ups", "000!", Qt::AlignRight},
                                                         {"Pull-ups", "000!", Qt::AlignRight},
                                                         {"Push-ups", "000!", Qt::AlignRight},
                                                         {"Run", "000!", Qt::AlignRight},
                                                         {"Jump", "000!", Qt::AlignRight},
                                                         {"Total", "0000", Qt::AlignRight},
                                                         {"Passed", "Yes", Qt::AlignRight},
                                                         {"Distance", "0000", Qt::AlignRight}}};

// The text with the accepted mark after it when the grader accepted the result.
QString Marked(const QString& text, bool accepted) {
    return accepted ? text + QLatin1String(kAcceptedMark) : text;
}

// The cadet's gender, marked when it asks for a look.
QString MarkedGender(const roster::Cadet& cadet) {
    const QString gender = GenderName(cadet.Results.CadetGender);
    return cadet.GenderDiffers ? gender + QLatin1String(kGenderMark) : gender;
}

bool AnyAccepted(const roster::Cadet& cadet) {
    // True when the grader accepted any of the cadet's test results despite it being implausible;
    // Accepted is indexed by test kind.
    return std::ranges::find(cadet.Accepted, true) != cadet.Accepted.end();
}

// A value with at most one decimal, the decimal left out when it is nought.
QString Figure(double value, const QLocale& locale) {
    // Rounds to tenths first, so 7.96 prints as "8" and 7.94 prints as "7.9"; the locale supplies
    // the decimal sign.
    const double tenths = std::round(value * 10) / 10;
    return locale.toString(tenths, 'f', tenths == std::floor(tenths) ? 0 : 1);
}

// The page's geometry in points and what fits on it.
class PageGeometry {
  public:
    explicit PageGeometry(const QSizeF& printable) : size_(printable) {}

    const QSizeF& Size() const { return size_; }
    // The content stops above the footer's height.
    double ContentHeight() const { return size_.height() - kFooterHeight; }
    // Room for the table page's heading line and its header row.
    double TableTop() const { return LineHeight(kHeadingSize) + LineHeight(kBodySize); }
    // The rows below the header, never fewer than one. For example, 700 points of content, 40
    // above the table and 14 per line give 47 rows.
    int TableRowsPerPage() const { return std::max(1, int((ContentHeight() - TableTop()) / LineHeight(kBodySize))); }
    int TablePages(std::size_t tableRows) const {
        // Ceiling division, with at least one page so the header prints even for an empty class;
        // 100 rows at 47 a page give 3 pages.
        return std::max<int>(1, (tableRows + TableRowsPerPage() - 1) / TableRowsPerPage());
    }
    // Ceiling division with no minimum: no scored cadets means no card pages, and 7 cadets give 3.
    int CardPages(std::size_t cadets) const { return (cadets + kCardsPerPage - 1) / kCardsPerPage; }
    // The table lists every cadet; only the scored have a scorecard.
    int PageCount(const ClassReport& report) const {
        // The leading 1 is the summary page. This count must equal the pages Paint emits, because
        // EndPage uses it to tell the last page from the others.
        return 1 + TablePages(TableRows(report)) + CardPages(report.Cadets.size());
    }
    // Not-scored cadets add table rows but no cards.
    static std::size_t TableRows(const ClassReport& report) { return report.Cadets.size() + report.NotScored.size(); }

  private:
    QSizeF size_;
};

// Paints the report page by page, telling the progress after each.
class ReportPainter {
  public:
    // page_ is declared before pageCount_, as the initialiser of pageCount_ calls page_.PageCount.
    ReportPainter(QPagedPaintDevice& device, QPainter& painter, const ClassReport& report,
                  const ReportProgress& progress)
        : device_(device),
          painter_(painter),
          report_(report),
          progress_(progress),
          page_(SizeInPoints(device)),
          pageCount_(page_.PageCount(report)) {
        summary_ = SummaryOf(report);
        // ColumnWidths reads page_'s width, which the initialiser list has already set.
        columnWidths_ = ColumnWidths();
        ScaleToPoints(painter_, device);
    }

    // Paints the pages in the order PageCount counts them: summary, table pages, card pages. Any
    // EndPage outcome stops the painting and is returned; otherwise the result is Finished after
    // the last card page.
    RenderOutcome Paint() {
        PaintSummaryPage();
        if (const auto outcome = EndPage(); outcome) return *outcome;
        // Table page t covers rows t × rows up to the end; with 47 rows a page, the second page
        // starts at row 47.
        const std::size_t rows = page_.TableRowsPerPage();
        for (int table = 0; table < page_.TablePages(PageGeometry::TableRows(report_)); ++table) {
            PaintTablePage(table * rows, rows);
            if (const auto outcome = EndPage(); outcome) return *outcome;
        }
        // Steps by three, so each card page starts with the first cadet not yet painted.
        for (std::size_t first = 0; first < report_.Cadets.size(); first += kCardsPerPage) {
            PaintCardPage(first);
            if (const auto outcome = EndPage(); outcome) return *outcome;
        }
        return RenderOutcome::Finished;
    }

  private:
    // The page number, the progress, and the next page unless this was the last; an outcome
    // when the painting ends here.
    std::optional<RenderOutcome> EndPage() {
        // pageCount_ lets EndPage tell the last page from the others.
        return page::EndPage(painter_, device_, page_.Size(), pagesDone_, pageCount_, progress_);
    }

    // One line of text at the top of the rest of the page, moving y below it.
    void Line(double& y, const QString& text, int size, bool bold = false) {
        PaintLine(painter_, y, page_.Size().width(), text, size, bold);
    }

    void PaintSummaryPage() {
        double y = 0;
        Line(y, QStringLiteral("Class Report"), kTitleSize, true);
        // The edition's three text lines are each printed in the small size, even when empty.
        for (const std::string* line :
             {&report_.Edition.CreatedBy, &report_.Edition.DesignedFor, &report_.Edition.Revision})
            Line(y, Text(*line), kSmallSize);
        y += LineHeight(kBodySize) / 2;
        if (!report_.ClassName.isEmpty()) Line(y, QStringLiteral("Class: %1").arg(report_.ClassName), kBodySize, true);
        Line(y, QStringLiteral("Test date: %1").arg(QLocale().toString(report_.TestDate, QLocale::LongFormat)),
             kBodySize);
        if (!report_.GraderName.isEmpty()) Line(y, QStringLiteral("Grader: %1").arg(report_.GraderName), kBodySize);
        Line(y, QStringLiteral("Class size: %1").arg(summary_.ClassSize), kBodySize);
        // Shown only when some cadet went unscored, in bold.
        if (!report_.NotScored.empty()) Line(y, NotScoredLine(), kBodySize, true);
        Line(y, QString::fromStdString(roster::PassedLine(summary_, QLocale().decimalPoint().toStdString())), kBodySize,
             true);
        Line(y, QStringLiteral("Pass mark: %1 points").arg(summary_.PassMark), kBodySize);
        // The accepted note appears only when some scored cadet has an accepted result, so that
        // every mark printed in the table is explained.
        if (std::ranges::any_of(report_.Cadets, [](const roster::ScoredCadet& c) { return AnyAccepted(c.Entry); }))
            Line(y, QLatin1String(kAcceptedNote), kBodySize);
        if (std::ranges::any_of(report_.Cadets, [](const roster::ScoredCadet& c) { return c.Entry.GenderDiffers; }))
            Line(y, QLatin1String(kGenderNote), kBodySize);
        Line(y, QStringLiteral("Mean points per test:"), kBodySize);
        // One line per test in TestKind order. The count of summary totals is passed as the class
        // size, so a class with no scored cadet shows a dash.
        for (int kind = 0; kind < charts::kTestKindCount; ++kind)
            Line(y,
                 QStringLiteral("    %1: %2")
                     .arg(QLatin1String(charts::KindTitle(charts::TestKind(kind))),
                          MeanPointsText(summary_.MeanPoints[kind], int(summary_.Totals.size()))),
                 kBodySize);

        // Each plot gets half the height left below the text, less its heading line; with 300
        // points left and 20-point headings, each plot gets 130.
        const double plotHeight = (page_.ContentHeight() - y) / 2 - LineHeight(kHeadingSize);
        PaintPlot(y, QStringLiteral("Totals"), plotHeight, PaintTotalsHistogram);
        PaintPlot(y, QStringLiteral("Mean points per test"), plotHeight, PaintMeanPointsBars);
    }

    // "2 not scored: Gabriel Stone (row 1), Ann Lee (row 4)", cut to the page's width (the table lists them all).
    QString NotScoredLine() const {
        QStringList cadets;
        for (const NotScoredCadet& cadet : report_.NotScored) cadets << NotScoredName(cadet);
        const QString line =
            QStringLiteral("%1 not scored: %2").arg(report_.NotScored.size()).arg(cadets.join(QStringLiteral(", ")));
        // Elided in the same bold body font the line is painted with, so the cut falls at the
        // page's edge.
        return QFontMetricsF(Font(kBodySize, true)).elidedText(line, Qt::ElideRight, page_.Size().width());
    }
    static QString NotScoredName(const NotScoredCadet& cadet) {
        // An empty name shows as "(no name)", so the row still points at its place.
        const QString name = NameText(cadet.Name).isEmpty() ? QStringLiteral("(no name)") : NameText(cadet.Name);
        return QStringLiteral("%1 (%2)").arg(name, cadet.Place);
    }

    void PaintPlot(double& y, const QString& heading, double height,
                   void (*paint)(QPainter&, const QRectF&, const roster::ClassSummary&)) {
        // The block takes a half line, the heading and then height less that half line, so it uses
        // exactly the given height plus the heading line.
        y += LineHeight(kBodySize) / 2;
        Line(y, heading, kHeadingSize, true);
        // The small font is set before the paint function runs, so the plot's labels use it unless
        // that function sets another.
        painter_.setFont(Font(kSmallSize));
        paint(painter_, QRectF(0, y, page_.Size().width(), height - LineHeight(kBodySize) / 2), summary_);
        y += height - LineHeight(kBodySize) / 2;
    }

    // Each column as wide as its caption or its widest content; the name takes the rest.
    std::array<double, kTableColumns> ColumnWidths() const {
        // Measured in the bold body font of the header row, so no caption is cut.
        const QFontMetricsF metrics(Font(kBodySize, true));
        std::array<double, kTableColumns> widths{};
        double others = 0;
        for (int column = 1; column < kTableColumns; ++column) {
            widths[column] = std::max(metrics.horizontalAdvance(QLatin1String(kColumns[column].Caption)),
                                      metrics.horizontalAdvance(QLatin1String(kColumns[column].WidestContent))) +
                             2 * kCellPadding;
            others += widths[column];
        }
        // The name column takes what the others leave, so the columns together span the page
        // width.
        widths[0] = page_.Size().width() - others;
        return widths;
    }

    // The cells of one table row, each in its column.
    void TableRow(double y, const std::array<QString, kTableColumns>& cells, bool bold,
                  const QColor& verdictColour = kTextColour) {
        painter_.setFont(Font(kBodySize, bold));
        double x = 0;
        for (int column = 0; column < kTableColumns; ++column) {
            const double width = columnWidths_[column];
            const double padding = kCellPadding;
            // Only the Passed column takes the verdict colour; the header row keeps the default
            // text colour.
            painter_.setPen(column == kPassedColumn ? verdictColour : kTextColour);
            // The padding lies inside the column: text is inset on both sides and elided to the
            // width that remains.
            const QRectF cell(x + padding, y, width - 2 * padding, LineHeight(kBodySize));
            const QString text = QFontMetricsF(painter_.font()).elidedText(cells[column], Qt::ElideRight, cell.width());
            painter_.drawText(cell, kColumns[column].Align | Qt::AlignVCenter, text);
            x += width;
        }
    }

    void PaintTablePage(std::size_t first, std::size_t rows) {
        double y = 0;
        Line(y, QStringLiteral("Class Table (points per test)"), kHeadingSize, true);
        std::array<QString, kTableColumns> header;
        std::ranges::transform(kColumns, header.begin(), [](const Column& c) { return QLatin1String(c.Caption); });
        TableRow(y, header, true);
        y += LineHeight(kBodySize);
        painter_.setPen(QPen(kRuleColour, 0.5));
        painter_.drawLine(QPointF(0, y), QPointF(page_.Size().width(), y));

        // first + rows can pass the row count on the last page, so the end is clamped.
        const std::size_t end = std::min(PageGeometry::TableRows(report_), first + rows);
        for (std::size_t i = first; i < end; ++i, y += LineHeight(kBodySize)) {
            // The stripe counts from each page's first row, so every page starts with an unstriped
            // row.
            if ((i - first) % 2 == 1)
                painter_.fillRect(QRectF(0, y, page_.Size().width(), LineHeight(kBodySize)), kStripeColour);
            // The cadets not scored close the table, their rows saying so.
            if (i >= report_.Cadets.size()) {
                // Rows past the scored cadets map onto NotScored; with 10 scored cadets, row 12 is
                // NotScored[2].
                PaintNotScoredRow(y, report_.NotScored[i - report_.Cadets.size()]);
                continue;
            }
            const roster::ScoredCadet& cadet = report_.Cadets[i];
            std::array<QString, kTableColumns> cells;
            cells[0] = NameText(cadet.Entry.Name);
            cells[1] = MarkedGender(cadet.Entry);
            for (int kind = 0; kind < charts::kTestKindCount; ++kind)
                cells[2 + kind] = Marked(QString::number(cadet.Score.TestPoints[kind]), cadet.Entry.Accepted[kind]);
            cells[7] = QString::number(cadet.Score.Total);
            cells[8] = YesOrNo(cadet.Score.Passed);
            // The distance is left blank for a cadet who passed.
            cells[9] = cadet.Score.Passed ? QString() : QString::number(cadet.Score.Distance);
            TableRow(y, cells, false, cadet.Score.Passed ? kPassedColour : kFailedColour);
        }
    }

    // A row of the table across its width: the cadet, where to find the cadet, and that there is no score.
    void PaintNotScoredRow(double y, const NotScoredCadet& cadet) {
        painter_.setFont(Font(kBodySize));
        painter_.setPen(kTextColour);
        // A not-scored row spans the full width and ignores the columns.
        const QRectF row(kCellPadding, y, page_.Size().width() - 2 * kCellPadding, LineHeight(kBodySize));
        const QString text = QStringLiteral("%1: not scored").arg(NotScoredName(cadet));
        painter_.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(painter_.font()).elidedText(text, Qt::ElideRight, row.width()));
    }

    void PaintCardPage(std::size_t first) {
        // Each card has a third of the content height; the last page may hold fewer cards and
        // leave its lower slots empty.
        const double height = page_.ContentHeight() / kCardsPerPage;
        const std::size_t end = std::min(report_.Cadets.size(), first + kCardsPerPage);
        for (std::size_t i = first; i < end; ++i) {
            const QRectF card(0, (i - first) * height, page_.Size().width(), height);
            PaintCard(report_.Cadets[i], card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding));
            // Cut lines go only between cards on the same page, never below the last card.
            if (i + 1 < end) {
                // A dashed line to cut along.
                QPen cut(kRuleColour, 0.5, Qt::DashLine);
                painter_.setPen(cut);
                painter_.drawLine(card.bottomLeft(), card.bottomRight());
            }
        }
    }

    // Text in a column of the card's row.
    void CardText(const QRectF& card, double y, double left, double width, const QString& text, bool bold = false,
                  const QColor& colour = kTextColour) {
        painter_.setFont(Font(kBodySize, bold));
        painter_.setPen(colour);
        painter_.drawText(QRectF(card.left() + left, y, width, LineHeight(kBodySize)), Qt::AlignLeft | Qt::AlignVCenter,
                          text);
    }

    void PaintCard(const roster::ScoredCadet& cadet, const QRectF& card) {
        const double width = card.width();
        const charts::Gender gender = cadet.Entry.Results.CadetGender;
        double y = card.top();
        painter_.setFont(Font(kHeadingSize, true));
        painter_.setPen(kTextColour);
        // The name is elided to the card's width in the heading font.
        painter_.drawText(QRectF(card.left(), y, width, LineHeight(kHeadingSize)), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(painter_.font()).elidedText(NameText(cadet.Entry.Name), Qt::ElideRight, width));
        y += LineHeight(kHeadingSize);
        if (!report_.ClassName.isEmpty()) {
            CardText(card, y, 0, width, QStringLiteral("Class: %1").arg(report_.ClassName));
            y += LineHeight(kBodySize);
        }
        CardText(card, y, 0, width / 2, QStringLiteral("Gender: %1").arg(MarkedGender(cadet.Entry)));
        CardText(card, y, width / 2, width / 2,
                 QStringLiteral("Test date: %1").arg(QLocale().toString(report_.TestDate, QLocale::ShortFormat)));
        // One and a half lines of space separate the heading block from the test rows.
        y += LineHeight(kBodySize) * 1.5;

        // The test column runs to 45% of the width, the result column to 70%, and the points
        // column takes the rest.
        const double resultLeft = width * 0.45;
        const double pointsLeft = width * 0.7;
        CardText(card, y, 0, resultLeft, QStringLiteral("Test"), true);
        CardText(card, y, resultLeft, pointsLeft - resultLeft, QStringLiteral("Result"), true);
        CardText(card, y, pointsLeft, width - pointsLeft, QStringLiteral("Points"), true);
        y += LineHeight(kBodySize);
        for (int kind = 0; kind < charts::kTestKindCount; ++kind, y += LineHeight(kBodySize)) {
            CardText(card, y, 0, resultLeft, TestCaption(kind, gender));
            // The result follows ResultText's formats, with the accepted mark after it when the
            // grader accepted the result.
            CardText(card, y, resultLeft, pointsLeft - resultLeft,
                     Marked(ResultText(charts::TestKind(kind), gender, cadet.Entry.Results.Values[kind]),
                            cadet.Entry.Accepted[kind]));
            CardText(card, y, pointsLeft, width - pointsLeft, QString::number(cadet.Score.TestPoints[kind]));
        }
        y += LineHeight(kBodySize) / 2;
        const QColor verdict = cadet.Score.Passed ? kPassedColour : kFailedColour;
        CardText(card, y, 0, width / 3, QStringLiteral("Total points: %1").arg(cadet.Score.Total), true);
        CardText(card, y, width / 3, width / 3, QStringLiteral("Passed? %1").arg(YesOrNo(cadet.Score.Passed)), true,
                 verdict);
        // The distance is shown only for a cadet who failed, in the verdict colour.
        if (!cadet.Score.Passed)
            CardText(card, y, 2 * width / 3, width / 3,
                     QStringLiteral("Distance from passing: %1").arg(cadet.Score.Distance), false, verdict);
        // Each note takes one more line, and only when it applies to this cadet.
        if (AnyAccepted(cadet.Entry)) {
            y += LineHeight(kBodySize);
            CardText(card, y, 0, width, QLatin1String(kAcceptedNote));
        }
        if (cadet.Entry.GenderDiffers) {
            y += LineHeight(kBodySize);
            CardText(card, y, 0, width, QLatin1String(kGenderNote));
        }

        // The grader's name and signature, on lines at the card's foot.
        const double signY = card.bottom() - LineHeight(kBodySize);
        // When known, the grader's name is written slightly above the label's line, starting at
        // 17% of the width, where the rule below begins.
        CardText(card, signY, 0, width / 2, QStringLiteral("Grader's name:"));
        if (!report_.GraderName.isEmpty())
            CardText(card, signY - LineHeight(kBodySize) * 0.1, width * 0.17, width / 2 - width * 0.17 - kCardPadding,
                     report_.GraderName);
        CardText(card, signY, width / 2, width / 2, QStringLiteral("Signature:"));
        painter_.setPen(QPen(kTextColour, 0.5));
        // One rule per half, from 17% of the width to the half's end less the padding, drawn 0.8
        // of a line below the labels' top so it sits under the text.
        for (const double left : {0.0, width / 2}) {
            const double lineLeft = card.left() + left + width * 0.17;
            painter_.drawLine(
                QPointF(lineLeft, signY + LineHeight(kBodySize) * 0.8),
                QPointF(card.left() + left + width / 2 - kCardPadding, signY + LineHeight(kBodySize) * 0.8));
        }
    }

    QPagedPaintDevice& device_;
    QPainter& painter_;
    const ClassReport& report_;
    const ReportProgress& progress_;
    PageGeometry page_;
    int pageCount_;
    // Pages ended so far, handed to EndPage together with pageCount_.
    int pagesDone_ = 0;
    // Computed once in the constructor and read by the summary page and both plots.
    roster::ClassSummary summary_;
    std::array<double, kTableColumns> columnWidths_{};
};

}  // namespace

// Only scored cadets contribute scores; the count of not-scored cadets is passed alongside them.
roster::ClassSummary SummaryOf(const ClassReport& report) {
    std::vector<charts::ScoreSummary> scores;
    scores.reserve(report.Cadets.size());
    for (const roster::ScoredCadet& cadet : report.Cadets) scores.push_back(cadet.Score);
    // The pass mark comes from the edition's minimum points.
    return roster::SummarizeClass(scores, report.Edition.MinimumPoints, static_cast<int>(report.NotScored.size()));
}

QString ResultText(charts::TestKind kind, charts::Gender gender, double value, const QLocale& locale) {
    switch (kind) {
        case charts::TestKind::Run: {
            // Whole seconds as m:ss; a tenth where one was timed.
            const double tenths = std::round(value * 10) / 10;
            const int minutes = static_cast<int>(tenths / 60);
            const double seconds = tenths - minutes * 60;
            QString secondsText = Figure(seconds, locale);
            // The zero keeps two digits before any decimal in the seconds.
            if (seconds < 10) secondsText.prepend(QLatin1Char('0'));
            return QStringLiteral("%1:%2").arg(minutes).arg(secondsText);
        }
        case charts::TestKind::LongJump: {
            // 75.5 inches gives 6'3.5" (75.5 in); the feet are whole and the inches keep at most a
            // tenth.
            const double inches = std::round(value * 10) / 10;
            const int feet = static_cast<int>(inches / 12);
            return QStringLiteral("%1'%2\" (%3 in)")
                .arg(feet)
                .arg(Figure(inches - feet * 12, locale), Figure(inches, locale));
        }
        case charts::TestKind::PullUps:
            // A non-male pull-up result is a time shown with " s"; a male result is a count and
            // falls through to the plain figure.
            if (gender != charts::Gender::Male) return QStringLiteral("%1 s").arg(Figure(value, locale));
            break;
        default:
            break;
    }
    return Figure(value, locale);
}

QString TypedResultText(charts::TestKind kind, charts::Gender gender, const std::string& typed, const QLocale& locale) {
    // A typed text that parses as a number is formatted like a stored result and keeps the
    // accepted mark when it ended with one; any other text is shown as typed.
    const std::variant<double, std::string> value = roster::ParseTestResult(kind, typed);
    if (const double* read = std::get_if<double>(&value))
        return Marked(ResultText(kind, gender, *read, locale), Text(typed).endsWith(QLatin1String(kAcceptedMark)));
    return Text(typed);
}

QString MeanPointsText(double mean, int classSize, const QLocale& locale) {
    // An en dash replaces the mean when no cadet was scored, so a 0.0 is not read as a real mean.
    return classSize == 0 ? QStringLiteral("\u2013") : locale.toString(mean, 'f', 1);
}

int ReportPageCount(const ClassReport& report, const QSizeF& printableSize) {
    // Counts the pages from the same geometry the painter uses, without painting anything.
    return PageGeometry(printableSize).PageCount(report);
}

RenderOutcome RenderClassReport(QPagedPaintDevice& device, const ClassReport& report, const ReportProgress& progress) {
    // The painter is built inside the callback, once the QPainter exists, and the outcome of Paint
    // is returned.
    return RenderOnDevice(device,
                          [&](QPainter& painter) { return ReportPainter(device, painter, report, progress).Paint(); });
}

RenderOutcome WriteClassReportPdf(const QString& path, const ClassReport& report, const QLocale& locale, QString& error,
                                  const ReportProgress& progress) {
    return WriteReportPdf(path, QStringLiteral("Class Report"), locale, error,
                          [&](QPagedPaintDevice& device) { return RenderClassReport(device, report, progress); });
}

}  // namespace report
