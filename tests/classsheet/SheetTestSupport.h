#pragma once

// What the class sheet's tests share: the sample chart set read into memory, a cadet's texts in a
// line, and texts read plainly in failure messages.

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

#include "classsheet/SheetRow.h"
#include "roster/ScoringCharts.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace classsheet::test {

// The sample charts of data/charts (pass mark 500), read once.
const roster::ScoringCharts& SampleCharts();

// WCAG's contrast ratio of two colours, worked out here as the guidelines give it.
double Contrast(const QColor& a, const QColor& b);

// "Ann,F,45,30,40,1:50,70" as the seven cells of a row.
CellTexts Cells(const QString& commaSeparated);

}  // namespace classsheet::test
