#pragma once

// The class summary's two plots and the plots over test dates, painted with QPainter into a rectangle, so that
// the class sheet on screen and the reports on paper draw them with the same code. Each uses the painter's font
// for its labels and leaves the painter as it found it.

#include <QColor>
#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

#include "roster/ClassSummary.h"

namespace report {

// The bars of totals below the pass mark, and of those that reach it.
inline const QColor kFailingBarColour = QColor(229, 115, 115);
inline const QColor kPassingBarColour = QColor(129, 199, 132);

// A histogram of the class's totals: a bar for each bin of HistogramOfTotals, coloured by whether
// its totals reach the pass mark, the count of cadets up the side, the totals along the bottom,
// and the pass mark drawn as a line at its bin's edge, labelled "Pass mark N".
void PaintTotalsHistogram(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary);

// A bar for each test of its mean points, the test's name beside it and the mean at its end,
// coloured by whether the mean reaches a fifth of the pass mark, which is drawn as a line.
void PaintMeanPointsBars(QPainter& painter, const QRectF& area, const roster::ClassSummary& summary);

// A line over the test dates; a date without a value breaks the line there.
struct PlotSeries {
    QString Name;
    QColor Colour;
    std::vector<std::optional<double>> Values;  // one a date
    bool Dashed = false;  // a mark to reach, such as the pass mark: a dashed step across each date, without dots
};

// Values over test dates, the dates evenly spaced along the bottom.
struct DatePlot {
    std::vector<QDate> Dates;
    std::vector<PlotSeries> Series;
    std::optional<double> Top;  // the value axis's top (100 for a share); else a round value above the largest
    QString ValueSuffix;        // after the value axis's numbers ("%")
};

// The plot's lines with a dot at each value, the values up the side from 0, each date along the bottom as
// YYYY-MM-DD (as many as fit side by side), and above the plot a key naming each line in its colour.
void PaintDatePlot(QPainter& painter, const QRectF& area, const DatePlot& plot);

}  // namespace report
