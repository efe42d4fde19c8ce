// The plots over test dates: the date labels along the bottom never print over each other, on the screen's panels
// and on the report's page, however many dates.

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <climits>

#include "report/Plots.h"
#include "report/ReportPages.h"

namespace report {
namespace {

// A paint device that keeps the rectangle of every text drawn on it, and draws nothing.
class TextRecorder : public QPaintDevice {
  public:
    // The size is reported through metric and becomes the painter's device width and height.
    explicit TextRecorder(QSize size) : size_(size) {}
    // The engine is mutable because Qt asks for it through a const method; the same engine
    // collects every text drawn.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<std::pair<QString, QRectF>>& Texts() const { return engine_.Texts; }

  protected:
    // A fixed 96 dots per inch and a pixel ratio of 1 give fonts the same size they have on a
    // plain screen, so text boxes match what a panel shows.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            default:
                return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only the transform is kept, so each text box can be mapped from the painter's
        // coordinates to the device's.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            // The item is drawn at its baseline, so the box starts one ascent above it and is
            // ascent plus descent tall.
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            Texts.emplace_back(item.text(), transform_.mapRect(box));
        }
        Type type() const override { return User; }
        std::vector<std::pair<QString, QRectF>> Texts;

      private:
        QTransform transform_;
    };
    QSize size_;
    mutable Engine engine_;
};

// Eight dates, the 28th of each month from January to August 2026, with pass rates 10% to 80% on a
// scale topped at 100.
DatePlot EightDates() {
    DatePlot plot;
    PlotSeries rate{QStringLiteral("Pass rate"), Qt::blue, {}};
    for (int month = 1; month <= 8; ++month) {
        plot.Dates.push_back(QDate(2026, month, 28));
        rate.Values.push_back(10.0 * month);
    }
    plot.Series.push_back(rate);
    plot.Top = 100;
    plot.ValueSuffix = QStringLiteral("%");
    return plot;
}

TEST(DatePlot, DateLabelsNeverOverlap) {
    const struct {
        const char* What;
        QSizeF Size;
        QFont Font;
    } cases[] = {
        {"the side panel at its narrowest", {240, 160}, QFont()},
        {"the side panel widened", {420, 200}, QFont()},
        {"half a page of the progress report", {260, 230}, page::Font(page::kSmallSize)},
        {"a whole page's width", {520, 230}, page::Font(page::kSmallSize)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TextRecorder device(c.Size.toSize());
        {
            QPainter painter(&device);
            painter.setFont(c.Font);
            PaintDatePlot(painter, QRectF(QPointF(0, 0), c.Size), EightDates());
        }
        std::vector<QRectF> dates;
        for (const auto& [text, box] : device.Texts())
            if (text.startsWith(QStringLiteral("2026-"))) dates.push_back(box);
        // Labels may be skipped to avoid overlap, but at least two dates must still be shown.
        ASSERT_GE(dates.size(), 2u) << "some dates are labelled";
        for (std::size_t i = 0; i < dates.size(); ++i) {
            // Each label must lie fully inside the plot's area, and no two labels may touch or
            // overlap.
            EXPECT_TRUE(QRectF(QPointF(0, 0), c.Size).contains(dates[i])) << i;
            for (std::size_t j = i + 1; j < dates.size(); ++j)
                EXPECT_FALSE(dates[i].intersects(dates[j])) << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace report
