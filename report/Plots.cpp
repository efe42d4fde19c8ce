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

constexpr int kMostTicks = 5;
constexpr double kBarShare = 0.6;  // of a test's row, the rest is space between the bars
const QColor kAxisColour = Qt::black;
const QColor kMarkColour = QColor(160, 0, 0);

// The smallest round step (1, 2 or 5 times a power of ten) that covers 0 to top in kMostTicks steps.
double TickStep(double top) {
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
    const double step = TickStep(std::max(top, 1.0));
    return {step, std::max(1.0, std::ceil(top / step)) * step};
}

QFontMetricsF Metrics(const QPainter& painter) {
    return QFontMetricsF(painter.font(), painter.device());
}

QString Number(double value) {
    return QLocale().toString(value, 'f', 1);
}

// A line of text centred on x as far as the area lets it, its top at y.
void DrawCentredText(QPainter& painter, const QRectF& area, double x, double y, const QString& text) {
    const QFontMetricsF metrics = Metrics(painter);
    const double width = metrics.horizontalAdvance(text);
    const double left = std::clamp(x - width / 2, area.left(), std::max(area.left(), area.right() - width));
    painter.drawText(QRectF(left, y, width, metrics.height()), Qt::AlignCenter, text);
}

// A dashed line across the plot at x, and its label above the plot.
void DrawMark(QPainter& painter, const QRectF& area, const QRectF& plot, double x, const QString& label) {
    QPen pen(kMarkColour);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(Metrics(painter).height() / 8);
    painter.setPen(pen);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, area.top() + Metrics(painter).height()));
    painter.setPen(kMarkColour);
    DrawCentredText(painter, area, x, area.top(), label);
}

void DrawBar(QPainter& painter, const QRectF& bar, bool reachesMark) {
    painter.setPen(QPen(kAxisColour, 0));
    painter.setBrush(reachesMark ? kPassingBarColour : kFailingBarColour);
    painter.drawRect(bar);
}

}  // namespace

void PaintTotalsHistogram(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary) {
    painter.save();
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double gap = line / 3;
    const std::vector<roster::HistogramBin> bins = roster::HistogramOfTotals(summary);
    int mostInBin = 0;
    for (const roster::HistogramBin& bin : bins) mostInBin = std::max(mostInBin, bin.Count);
    const Axis counts = AxisFor(mostInBin);

    double widest = 0;  // of the edges' labels; the last one is centred on the plot's right end
    for (const roster::HistogramBin& bin : bins)
        widest = std::max({widest, metrics.horizontalAdvance(QString::number(bin.Low)),
                           metrics.horizontalAdvance(QString::number(bin.High))});

    const double countWidth = metrics.horizontalAdvance(QString::number(counts.Top)) + gap;
    const QRectF plot = area.adjusted(countWidth, line + gap, -std::max(line, widest / 2), -(line + gap));
    const double binWidth = plot.width() / bins.size();
    const auto xOfBin = [&](std::size_t index) { return plot.left() + index * binWidth; };
    const auto yOfCount = [&](double count) { return plot.bottom() - count / counts.Top * plot.height(); };

    for (std::size_t i = 0; i < bins.size(); ++i) {
        if (bins[i].Count == 0) continue;
        DrawBar(painter, QRectF(QPointF(xOfBin(i), yOfCount(bins[i].Count)), QPointF(xOfBin(i + 1), plot.bottom())),
                bins[i].Low >= summary.PassMark);
    }

    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (double count = 0; count <= counts.Top; count += counts.Step) {
        const QRectF label(area.left(), yOfCount(count) - line / 2, countWidth - gap, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    // Edges labelled as often as their texts fit side by side.
    const std::size_t every = std::max<std::size_t>(1, std::ceil((widest + gap) / binWidth));
    for (std::size_t i = 0; i <= bins.size(); i += every) {
        const qint64 edge = i < bins.size() ? bins[i].Low : bins.back().High;
        DrawCentredText(painter, area, xOfBin(i), plot.bottom() + gap, QString::number(edge));
    }

    const double passX = xOfBin((summary.PassMark - bins.front().Low) / (bins.front().High - bins.front().Low));
    DrawMark(painter, area, plot, passX, QStringLiteral("Pass mark %1").arg(summary.PassMark));
    painter.restore();
}

void PaintMeanPointsBars(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary) {
    painter.save();
    const QFontMetricsF metrics = Metrics(painter);
    const double line = metrics.height();
    const double gap = line / 3;
    const double share = summary.PassMark / double(charts::kTestsPerPassMark);
    const Axis points = AxisFor(std::max(share, *std::ranges::max_element(summary.MeanPoints)));

    double titleWidth = 0;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind)
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(charts::KindTitle(charts::TestKind(kind))));
    const double valueWidth = metrics.horizontalAdvance(Number(points.Top)) + gap;
    const QRectF plot = area.adjusted(titleWidth + gap, line + gap, -valueWidth, -(line + gap));
    const double row = plot.height() / charts::kTestKindCount;
    const auto xOfPoints = [&](double value) { return plot.left() + std::max(0.0, value) / points.Top * plot.width(); };

    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        const double mean = summary.MeanPoints[kind];
        const double top = plot.top() + kind * row;
        const double barTop = top + row * (1 - kBarShare) / 2;
        DrawBar(painter, QRectF(QPointF(plot.left(), barTop), QPointF(xOfPoints(mean), barTop + row * kBarShare)),
                mean >= share);
        painter.setPen(kAxisColour);
        painter.drawText(QRectF(area.left(), top, titleWidth, row), Qt::AlignRight | Qt::AlignVCenter,
                         charts::KindTitle(charts::TestKind(kind)));
        painter.drawText(QRectF(xOfPoints(mean) + gap, top, valueWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         Number(mean));
    }

    painter.setPen(QPen(kAxisColour, 0));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (double value = 0; value <= points.Top; value += points.Step)
        DrawCentredText(painter, area, xOfPoints(value), plot.bottom() + gap, QString::number(value));

    DrawMark(painter, area, plot, xOfPoints(share), QStringLiteral("A fifth of the pass mark: %1").arg(Number(share)));
    painter.restore();
}

}  // namespace report
