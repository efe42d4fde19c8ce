#pragma once

// The class's trend over its test dates, as the class sheet's summary and the progress report show it: the pass
// rate and the mean total of each date, and their plots.

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "report/Plots.h"

namespace report {

// One test date in figures.
struct DateTrend {
    QDate Day;
    int ClassSize = 0;
    int Passed = 0;
    double MeanTotal = 0;
    std::int32_t PassMark = 0;  // of the chart edition that scored the date
};

// The share of the class that passed, in percent; nothing for a date without cadets.
std::optional<double> PassRate(const DateTrend& date);

// "80%", "66.7%": at most one decimal, in the locale's form; "–" for a date without cadets.
QString PassRateText(const DateTrend& date, const QLocale& locale = QLocale());

// The pass rate of each date, from 0 to 100%.
DatePlot PassRatePlot(const std::vector<DateTrend>& trend);

// The mean total of each date, with each date's pass mark.
DatePlot MeanTotalPlot(const std::vector<DateTrend>& trend);

}  // namespace report
