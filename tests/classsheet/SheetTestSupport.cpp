#include "tests/classsheet/SheetTestSupport.h"

#include <QStringList>

#include "tests/StopTest.h"

namespace classsheet::test {

const roster::ScoringCharts& SampleCharts() {
    static const std::optional<roster::ScoringCharts> charts = roster::ScoringCharts::Read(FITMARK_SAMPLE_CHARTS "/");
    if (!charts) test_support::StopTest("the sample charts in " FITMARK_SAMPLE_CHARTS " cannot be read");
    return *charts;
}

CellTexts Cells(const QString& commaSeparated) {
    CellTexts cells;
    const QStringList parts = commaSeparated.split(QLatin1Char(','));
    for (qsizetype i = 0; i < parts.size() && i < static_cast<qsizetype>(cells.size()); ++i)
        cells[static_cast<std::size_t>(i)] = parts[i].toStdString();
    return cells;
}

}  // namespace classsheet::test
