/*
 * Helpers the class sheet's tests share: the sample charts read once for the whole run, the WCAG
 * contrast ratio of two colours, and a comma-separated line split into a row's cells.
 */
#include "tests/classsheet/SheetTestSupport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "tests/StopTest.h"

namespace classsheet::test {

const roster::ScoringCharts& SampleCharts() {
    // The static is read on the first call only; a failed read goes to StopTest.
    static const std::optional<roster::ScoringCharts> charts = roster::ScoringCharts::Read(FITMARK_SAMPLE_CHARTS "/");
    if (!charts) test_support::StopTest("the sample charts in " FITMARK_SAMPLE_CHARTS " cannot be read");
    return *charts;
}

double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // Lighter over darker keeps the ratio at least 1; black on white gives 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

CellTexts Cells(const QString& commaSeparated) {
    CellTexts cells;
    const QStringList parts = commaSeparated.split(QLatin1Char(','));
    // Parts past the row's cell count are dropped; missing ones leave their cells as they were
    // made.
    for (qsizetype i = 0; i < parts.size() && i < static_cast<qsizetype>(cells.size()); ++i)
        cells[static_cast<std::size_t>(i)] = parts[i].toStdString();
    return cells;
}

}  // namespace classsheet::test
