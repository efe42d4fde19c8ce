/*
 * Paints three plots into a caller's rectangle with QPainter: a histogram of the class's totals,
 * bars of the mean points per test, and lines over test dates. Each public painter saves the
 * painter, measures its labels in the painter's font to carve the plot out of the area, maps
 * values to positions through small lambdas, and restores the painter at the end. The shared
 * helpers pick a round axis (TickStep, AxisFor), keep centred labels inside the area, draw the
 * dashed mark with its label above the plot, and colour bars by whether they reach the mark.
 */
#include "report/Plots.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "charts/DisplayConstants.h"
#include "charts/TestKind.h"

namespace report {
namespace {

// The axis holds at most this many steps from 0 to its top.
constexpr int kMostTicks = 5;
constexpr double kBarShare = 0.6;  // of a test's row, the rest is space between the bars
const QColor kAxisColour = Qt::black;
const QColor kMarkColour = QColor(160, 0, 0);
const QColor kGridColour = QColor(225, 225, 225);
// The form of the dates along the bottom of a date plot; PaintDatePlot measures a sample of this
// width to space them.
constexpr char kDateFormat[] = "yyyy-MM-dd";

// The smallest round step (1, 2 or 5 times a power of ten) that covers 0 to top in kMostTicks steps.
double TickStep(double top) {
    // Tries 1, 2, 5, 10, 20, 50 and so on in turn and stops at the first whose five steps reach
    // top. For top 37, 25 falls short and 50 reaches it, so the step is 10. Steps never go below
    // 1, so any top up to 5, zero or negative included, gives 1.
    for (double power = 1;; power *= 10)
        for (const double step : {1.0, 2.0, 5.0})
            if (step * power * kMostTicks >= top) return step * power;
}

// The axis from 0 to a whole number of steps at or above top (at least one step).
struct Axis {
    double Step;
    double Top;
};
Axis AxisFor(double top) {
    // The step is chosen for a top of at least 1 and the axis is at least one step high, so an
    // all-zero plot still runs from 0 to 1 and nothing divides by zero; top 37 gives step 10 and
    // top 40.
    const double step = TickStep(std::max(top, 1.0));
    return {step, std::max(1.0, std::ceil(top / step)) * step};
}

QFontMetricsF Metrics(const QPainter& painter) {
    // Measured for the painter's device, so widths and heights match what is drawn on it.
    return QFontMetricsF(painter.font(), painter.device());
}

QString Number(double value) {
    // One decimal, with the default locale's digits and separator.
    return QLocale().toString(value, 'f', 1);
}

// A line of text centred on x as far as the area lets it, its top at y.
void DrawCentredText(QPainter& painter, const QRectF& area, double x, double y, const QString& text) {
    const QFontMetricsF metrics = Metrics(painter);
    const double width = metrics.horizontalAdvance(text);
    // The upper bound is raised to area.left() when the text is wider than the area, so clamp
    // always gets its bounds in order and a too-wide text starts at the left edge.
    const double left = std::clamp(x - width / 2, area.left(), std::max(area.left(), area.right() - width));
    painter.drawText(QRectF(left, y, width, metrics.height()), Qt::AlignCenter, text);
}

// A dashed line across the plot at x, and its label above the plot.
void DrawMark(QPainter& painter, const QRectF& area, const QRectF& plot, double x, const QString& label) {
    QPen pen(kMarkColour);
    pen.setStyle(Qt::DashLine);
    // The dash is an eighth of a text line thick, so it scales with the font.
    pen.setWidthF(Metrics(painter).height() / 8);
    painter.setPen(pen);
    // The line stops one text line below the area's top, leaving that line for the label painted
    // next.
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, area.top() + Metrics(painter).height()));
    painter.setPen(kMarkColour);
    DrawCentredText(painter, area, x, area.top(), label);
}

void DrawBar(QPainter& painter, const QRectF& bar, bool reachesMark) {
    // A zero-width pen is a cosmetic outline one pixel wide, whatever the painter's scale.
    painter.setPen(QPen(kAxisColour, 0));
    painter.setBrush(reachesMark ? kPassingBarColour : kFailingBarColour);
    painter.drawRect(bar);
}

QPen SeriesPen(const QPainter& painter, const PlotSeries& series) {
    QPen pen(series.Colour);
    pen.setWidthF(Metrics(painter).height() / 8);
    if (series.Dashed) pen.setStyle(Qt::DashLine);
    return pen;
}

// The key of a date plot: each line's name after a short stroke of its pen, in rows as wide as the area. Returns
// the height the key takes; paints only when asked.
double DrawKey(QPainter& painter, const QRectF& area, const DatePlot& plot, bool paint) {
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double stroke = 1.5 * line;
    double x = area.left();
    double y = area.top();
    for (const PlotSeries& series : plot.Series) {
        const double width = stroke + line / 3 + metrics.horizontalAdvance(series.Name);
        // An entry moves to the next row only when it is not the first on its row, so a name wider
        // than the area still gets a row of its own.
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += line;
        }
        if (paint) {
            painter.setPen(SeriesPen(painter, series));
            painter.drawLine(QPointF(x, y + line / 2), QPointF(x + stroke, y + line / 2));
            painter.setPen(series.Colour);
            painter.drawText(QRectF(x + stroke + line / 3, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                             series.Name);
        }
        // A whole line height separates the entries on a row.
        x += width + line;
    }
    // The height runs from the area's top to the bottom of the last row; with no series the key
    // takes no space.
    return plot.Series.empty() ? 0 : y + line - area.top();
}

// The largest value of any line, 0 without one.
double LargestValue(const DatePlot& plot) {
    // Starts at 0, so negative values never raise the axis; missing values are skipped.
    double largest = 0;
    for (const PlotSeries& series : plot.Series)
        for (const std::optional<double>& value : series.Values)
            if (value) largest = std::max(largest, *value);
    return largest;
}

}  // namespace

void PaintTotalsHistogram(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary) {
    // Saved here and restored at the end, so the pens and brushes set below do not reach the
    // caller.
    painter.save();
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double gap = line / 3;
    const std::vector<roster::HistogramBin> bins = roster::HistogramOfTotals(summary);
    int mostInBin = 0;
    for (const roster::HistogramBin& bin : bins) mostInBin = std::max(mostInBin, bin.Count);
    // The count axis reaches the fullest bin; with every bin empty it still runs from 0 to 1.
    const Axis counts = AxisFor(mostInBin);

    double widest = 0;  // of the edges' labels; the last one is centred on the plot's right end
    for (const roster::HistogramBin& bin : bins)
        widest = std::max({widest, metrics.horizontalAdvance(QString::number(bin.Low)),
                           metrics.horizontalAdvance(QString::number(bin.High))});

    const double countWidth = metrics.horizontalAdvance(QString::number(counts.Top)) + gap;
    // The plot leaves room for the count labels on the left and a text line and gap on top for the
    // pass-mark label. On the right it leaves half the widest edge label, at least a line, so the
    // last edge label fits. Below it leaves a line and a gap for the edge labels.
    const QRectF plot = area.adjusted(countWidth, line + gap, -std::max(line, widest / 2), -(line + gap));
    // Every bin gets the same width on the page.
    const double binWidth = plot.width() / bins.size();
    const auto xOfBin = [&](std::size_t index) { return plot.left() + index * binWidth; };
    // Counts grow upward from the plot's bottom; counts.Top is at least 1.
    const auto yOfCount = [&](double count) { return plot.bottom() - count / counts.Top * plot.height(); };

    for (std::size_t i = 0; i < bins.size(); ++i) {
        // Empty bins draw nothing, not even a flat outline.
        if (bins[i].Count == 0) continue;
        DrawBar(painter, QRectF(QPointF(xOfBin(i), yOfCount(bins[i].Count)), QPointF(xOfBin(i + 1), plot.bottom())),
                bins[i].Low >= summary.PassMark);
    }

    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // Labels each step from 0 up to counts.Top, right aligned against the plot.
    for (double count = 0; count <= counts.Top; count += counts.Step) {
        const QRectF label(area.left(), yOfCount(count) - line / 2, countWidth - gap, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    // Edges labelled as often as their texts fit side by side.
    const std::size_t every = std::max<std::size_t>(1, std::ceil((widest + gap) / binWidth));
    for (std::size_t i = 0; i <= bins.size(); i += every) {
        // Each edge but the last is its bin's low total; the last is the last bin's high one.
        const qint64 edge = i < bins.size() ? bins[i].Low : bins.back().High;
        DrawCentredText(painter, area, xOfBin(i), plot.bottom() + gap, QString::number(edge));
    }

    // The pass mark's place is counted in widths of the first bin from its low edge. With the
    // first bin from 0 to 50 and a pass mark of 300, the mark stands at edge 6.
    const double passX = xOfBin((summary.PassMark - bins.front().Low) / (bins.front().High - bins.front().Low));
    DrawMark(painter, area, plot, passX, QStringLiteral("Pass mark %1").arg(summary.PassMark));
    painter.restore();
}

void PaintMeanPointsBars(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary) {
    painter.save();
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double gap = line / 3;
    // The pass mark divided by kTestsPerPassMark, which the mark's label below calls a fifth of
    // it.
    const double share = summary.PassMark / double(charts::kTestsPerPassMark);
    // The axis covers both the largest mean and the mark, so neither falls beyond the plot's right
    // end.
    const Axis points = AxisFor(std::max(share, *std::ranges::max_element(summary.MeanPoints)));

    double titleWidth = 0;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(charts::KindTitle(charts::TestKind(kind))));
    const double valueWidth = metrics.horizontalAdvance(Number(points.Top)) + gap;
    // Leaves room on the left for the widest test title and on the right for the mean's text past
    // a full bar. Above it leaves room for the mark's label, and below for the tick labels.
    const QRectF plot = area.adjusted(titleWidth + gap, line + gap, -valueWidth, -(line + gap));
    // Each test gets an equal row down the plot, in TestKind order.
    const double row = plot.height() / charts::kTestKindCount;
    // A negative mean is drawn as 0, so its bar has no width.
    const auto xOfPoints = [&](double value) { return plot.left() + std::max(0.0, value) / points.Top * plot.width(); };

    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        const double mean = summary.MeanPoints[kind];
        const double top = plot.top() + kind * row;
        // The bar takes the middle 60% of its row, leaving 20% above and 20% below.
        const double barTop = top + row * (1 - kBarShare) / 2;
        DrawBar(painter, QRectF(QPointF(plot.left(), barTop), QPointF(xOfPoints(mean), barTop + row * kBarShare)),
                mean >= share);
        painter.setPen(kAxisColour);
        painter.drawText(QRectF(area.left(), top, titleWidth, row), Qt::AlignRight | Qt::AlignVCenter,
                         charts::KindTitle(charts::TestKind(kind)));
        // The mean is written just after its bar's end.
        painter.drawText(QRectF(xOfPoints(mean) + gap, top, valueWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         Number(mean));
    }

    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // A tick label at each step from 0 to points.Top along the bottom.
    for (double value = 0; value <= points.Top; value += points.Step)
        DrawCentredText(painter, area, xOfPoints(value), plot.bottom() + gap, QString::number(value));

    DrawMark(painter, area, plot, xOfPoints(share), QStringLiteral("A fifth of the pass mark: %1").arg(Number(share)));
    painter.restore();
}

void PaintDatePlot(QPainter& painter, const QRectF& area, const DatePlot& plot) {
    painter.save();
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double gap = line / 3;
    // A given Top is kept as it is, with a round step for it (100 gives 20); otherwise the axis is
    // rounded up from the largest value.
    const Axis values = plot.Top ? Axis{TickStep(*plot.Top), *plot.Top} : AxisFor(LargestValue(plot));
    const auto valueText = [&](double value) { return QString::number(value) + plot.ValueSuffix; };

    // Measured without painting first, so the chart can start below the key; the key itself is
    // painted last.
    const double keyHeight = DrawKey(painter, area, plot, false);
    const double valueWidth = metrics.horizontalAdvance(valueText(values.Top)) + gap;
    // The chart sits below the key and half a line, with a gap on the right and a line and gap
    // under it for the dates.
    const QRectF chart = area.adjusted(valueWidth, keyHeight + line / 2 + gap, -gap, -(line + gap));
    // At least one slot, so a plot without dates still divides its width.
    const std::size_t dates = std::max<std::size_t>(1, plot.Dates.size());
    const double slot = chart.width() / dates;
    // Each date stands at the middle of its slot.
    const auto xOfDate = [&](std::size_t index) { return chart.left() + (index + 0.5) * slot; };
    const auto yOfValue = [&](double value) {
        // Values outside 0 to the axis's top are pinned to the chart's edges, as can happen with a
        // fixed Top.
        return chart.bottom() - std::clamp(value / values.Top, 0.0, 1.0) * chart.height();
    };

    for (double value = 0; value <= values.Top; value += values.Step) {
        painter.setPen(QPen(kGridColour, 0));
        painter.drawLine(QPointF(chart.left(), yOfValue(value)), QPointF(chart.right(), yOfValue(value)));
        painter.setPen(kAxisColour);
        painter.drawText(QRectF(area.left(), yOfValue(value) - line / 2, valueWidth - gap, line),
                         Qt::AlignRight | Qt::AlignVCenter, valueText(value));
    }
    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(chart.bottomLeft(), chart.topLeft());
    painter.drawLine(chart.bottomLeft(), chart.bottomRight());
    // Dates labelled as often as their texts fit side by side.
    const double dateWidth = metrics.horizontalAdvance(QStringLiteral("0000-00-00"));
    const std::size_t every = std::max<std::size_t>(1, std::ceil((dateWidth + gap) / slot));
    for (std::size_t i = 0; i < plot.Dates.size(); i += every)
        DrawCentredText(painter, area, xOfDate(i), chart.bottom() + gap,
                        plot.Dates[i].toString(QLatin1String(kDateFormat)));

    // Antialiasing is on only for the lines and dots and is turned off again before the key.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlotSeries& series : plot.Series) {
        painter.setPen(SeriesPen(painter, series));
        if (series.Dashed) {
            // A mark holds across its date's whole slot, so that one date shows it too and a change shows as a step.
            for (std::size_t i = 0; i < series.Values.size(); ++i)
                if (series.Values[i])
                    painter.drawLine(QPointF(xOfDate(i) - slot / 2, yOfValue(*series.Values[i])),
                                     QPointF(xOfDate(i) + slot / 2, yOfValue(*series.Values[i])));
            // A dashed series draws no dots and no joins between dates.
            continue;
        }
        // A segment joins two neighbouring dates only when both have a value, so a missing value
        // breaks the line.
        for (std::size_t i = 1; i < series.Values.size(); ++i)
            if (series.Values[i - 1] && series.Values[i])
                painter.drawLine(QPointF(xOfDate(i - 1), yOfValue(*series.Values[i - 1])),
                                 QPointF(xOfDate(i), yOfValue(*series.Values[i])));
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.Colour);
        // Dots with the gap as their radius, filled in the series colour without an outline.
        for (std::size_t i = 0; i < series.Values.size(); ++i)
            if (series.Values[i]) painter.drawEllipse(QPointF(xOfDate(i), yOfValue(*series.Values[i])), gap, gap);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawKey(painter, area, plot, true);
    painter.restore();
}

}  // namespace report
