/*
 * Turns class book dates and histories into Qt dates and plot series: a cadet's total beside each
 * date's pass mark, and the cadet's points per test with one coloured line each. Both plots take
 * their x-axis days from the history's order, with one value per entry in every series.
 */
#include "report/BookPlots.h"

#include <array>

#include "charts/DisplayConstants.h"

namespace report {
namespace {

const QColor kTotalColour = QColor(21, 101, 192);
const QColor kPassMarkColour = QColor(160, 0, 0);
// One colour a test, in TestKind order, told apart on screen and on paper.
const std::array<QColor, charts::kTestKindCount> kTestColours = {
    QColor(230, 81, 0), QColor(106, 27, 154), QColor(0, 131, 143), QColor(46, 125, 50), QColor(93, 64, 55)};

// One day per history entry, in the history's order, so the days line up index by index with every
// series' values.
std::vector<QDate> DaysOf(const std::vector<classbook::HistoryEntry>& history) {
    std::vector<QDate> days;
    for (const classbook::HistoryEntry& entry : history) days.push_back(ToQDate(entry.Result.Day));
    return days;
}

}  // namespace

QDate ToQDate(classbook::Date day) {
    // The chrono fields go in as plain numbers; a combination Qt rejects gives an invalid QDate.
    return QDate(int(day.year()), unsigned(day.month()), unsigned(day.day()));
}

classbook::Date FromQDate(const QDate& day) {
    return classbook::Date{std::chrono::year(day.year()), std::chrono::month(unsigned(day.month())),
                           std::chrono::day(unsigned(day.day()))};
}

QString DayText(classbook::Date day) {
    return QString::fromStdString(classbook::DateText(day));
}

std::vector<DateTrend> TrendOf(const std::vector<classbook::DateFigures>& dates) {
    std::vector<DateTrend> trend;
    for (const classbook::DateFigures& date : dates)
        trend.push_back({ToQDate(date.Day), date.ClassSize, date.Passed, date.MeanTotal, date.Edition.MinimumPoints});
    return trend;
}

DatePlot CadetTotalPlot(const std::vector<classbook::HistoryEntry>& history) {
    PlotSeries total{QStringLiteral("Total"), kTotalColour, {}};
    PlotSeries mark{QStringLiteral("Pass mark"), kPassMarkColour, {}, true};
    for (const classbook::HistoryEntry& entry : history) {
        total.Values.push_back(double(entry.Result.Total));
        // The distance is the date's pass mark minus the total.
        mark.Values.push_back(double(entry.Result.Total + entry.Result.Distance));
    }
    return {DaysOf(history), {total, mark}, std::nullopt, {}};
}

DatePlot CadetPointsPlot(const std::vector<classbook::HistoryEntry>& history) {
    DatePlot plot{DaysOf(history), {}, std::nullopt, {}};
    // The test captions depend on gender, so the first entry's gender names every series. An empty
    // history falls back to Male and gives series with no values.
    const charts::Gender gender = history.empty() ? charts::Gender::Male : history.front().Result.Cadet.CadetGender;
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        PlotSeries test{
            QLatin1String(charts::TestCaption(charts::TestKind(kind), gender)), kTestColours[std::size_t(kind)], {}};
        for (const classbook::HistoryEntry& entry : history)
            test.Values.push_back(double(entry.Result.Points[std::size_t(kind)]));
        plot.Series.push_back(std::move(test));
    }
    return plot;
}

}  // namespace report
