/*
 * Derives each test date's pass rate and its text, and builds two date plots laid over the same
 * days, which DaysOf takes in the trend's order. A date without cadets has no rate and no mean, so
 * it shows as a dash in text and as a gap in each plot.
 */
#include "report/Trend.h"

#include <cmath>

namespace report {
namespace {

constexpr double kWholePercent = 100;
const QColor kRateColour = QColor(46, 125, 50);
const QColor kMeanColour = QColor(21, 101, 192);
const QColor kPassMarkColour = QColor(160, 0, 0);

std::vector<QDate> DaysOf(const std::vector<DateTrend>& trend) {
    std::vector<QDate> days;
    for (const DateTrend& date : trend) days.push_back(date.Day);
    return days;
}

}  // namespace

std::optional<double> PassRate(const DateTrend& date) {
    if (date.ClassSize == 0) return std::nullopt;
    return kWholePercent * date.Passed / date.ClassSize;
}

QString PassRateText(const DateTrend& date, const QLocale& locale) {
    const std::optional<double> rate = PassRate(date);
    if (!rate) return QStringLiteral("\u2013");
    // Rounding to tenths comes first so the decimal count follows the rounded value: 2 of 3 gives
    // 66.67, then 66.7 and "66.7%"; 4 of 5 gives 80, a whole number, and "80%".
    const double tenths = std::round(*rate * 10) / 10;
    return locale.toString(tenths, 'f', tenths == std::floor(tenths) ? 0 : 1) + QLatin1Char('%');
}

DatePlot PassRatePlot(const std::vector<DateTrend>& trend) {
    PlotSeries rate{QStringLiteral("Pass rate"), kRateColour, {}};
    for (const DateTrend& date : trend) rate.Values.push_back(PassRate(date));
    return {DaysOf(trend), {rate}, kWholePercent, QStringLiteral("%")};
}

DatePlot MeanTotalPlot(const std::vector<DateTrend>& trend) {
    PlotSeries mean{QStringLiteral("Mean total"), kMeanColour, {}};
    PlotSeries mark{QStringLiteral("Pass mark"), kPassMarkColour, {}, true};
    for (const DateTrend& date : trend) {
        // A date without cadets leaves a gap rather than plotting its MeanTotal of 0 as a real
        // mean.
        mean.Values.push_back(date.ClassSize == 0 ? std::nullopt : std::optional<double>(date.MeanTotal));
        mark.Values.push_back(date.PassMark);
    }
    return {DaysOf(trend), {mean, mark}, std::nullopt, {}};
}

}  // namespace report
