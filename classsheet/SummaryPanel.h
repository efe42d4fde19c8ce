#pragma once

// The class in a few figures beside the table: class size, how many passed, the mean points of
// each test, and the histogram of totals with the pass mark; with a class book open, the class's
// trend over its test dates too.

#include <QWidget>

#include <array>
#include <vector>

#include "charts/TestKind.h"
#include "report/Trend.h"
#include "roster/ClassSummary.h"

class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace classsheet {

class HistogramView : public QWidget {
    Q_OBJECT
  public:
    explicit HistogramView(QWidget* parent = nullptr);
    void SetSummary(const roster::ClassSummary& summary);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    roster::ClassSummary summary_;
};

class DatePlotView;

class SummaryPanel : public QWidget {
    Q_OBJECT
  public:
    // The trend table's columns.
    enum TrendColumn { kTrendDate, kTrendClassSize, kTrendPassed, kTrendPassRate, kTrendMeanTotal, kTrendColumnCount };

    explicit SummaryPanel(QWidget* parent = nullptr);
    // The class's summary: its size with how many of it are not scored yet, who passed, the means of those who score.
    void Show(const roster::ClassSummary& summary);
    // The class's trend over the book's test dates: the pass rate and mean total of each, in a table and plotted.
    void ShowTrend(const std::vector<report::DateTrend>& trend);
    // No trend: the sheet shows a roster.
    void HideTrend();

  private:
    void BuildTrend(QVBoxLayout& layout);

    QLabel* lblClassSize_ = nullptr;
    QLabel* lblPassed_ = nullptr;
    std::array<QLabel*, charts::kTestKindCount> lblMeans_{};
    HistogramView* histogram_ = nullptr;
    QWidget* trend_ = nullptr;
    QTableWidget* tblTrend_ = nullptr;
    DatePlotView* plotTrend_ = nullptr;
};

}  // namespace classsheet
