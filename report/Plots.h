#pragma once

// The class summary's two plots, painted with QPainter into a rectangle, so that the class sheet's
// summary on screen and the class report on paper draw them with the same code. Both use the
// painter's font for their labels and leave the painter as they found it.

#include <QColor>
#include <QPainter>
#include <QRectF>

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

}  // namespace report
