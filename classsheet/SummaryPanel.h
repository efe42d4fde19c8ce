#pragma once

// The class in a few figures beside the table: class size, how many passed, the mean points of
// each test, and the histogram of totals with the pass mark.

#include <QWidget>

#include <array>

#include "charts/TestKind.h"
#include "roster/ClassSummary.h"

class QLabel;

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

class SummaryPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SummaryPanel(QWidget* parent = nullptr);
    // The summary of the scored cadets, and how many more are on the sheet without a score yet.
    void Show(const roster::ClassSummary& summary, int unscored);

  private:
    QLabel* lblClassSize_ = nullptr;
    QLabel* lblPassed_ = nullptr;
    std::array<QLabel*, charts::kTestKindCount> lblMeans_{};
    HistogramView* histogram_ = nullptr;
};

}  // namespace classsheet
