#pragma once

// The class book's figures as the plots and the trend take them: a cadet's history over the dates, and the class's
// trend.

#include <QDate>

#include <vector>

#include "classbook/ClassBook.h"
#include "report/Plots.h"
#include "report/Trend.h"

namespace report {

// A book's day as the windows take it, and back; and as the book writes it ("2026-04-13").
QDate ToQDate(classbook::Date day);
classbook::Date FromQDate(const QDate& day);
QString DayText(classbook::Date day);

// Each date of the book in figures.
std::vector<DateTrend> TrendOf(const std::vector<classbook::DateFigures>& dates);

// The cadet's total on each date, with that date's pass mark.
DatePlot CadetTotalPlot(const std::vector<classbook::HistoryEntry>& history);

// The cadet's points in each test on each date, a line a test.
DatePlot CadetPointsPlot(const std::vector<classbook::HistoryEntry>& history);

}  // namespace report
