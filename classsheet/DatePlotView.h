#pragma once

// Plots over test dates on screen, one above the other, painted by the same code as the reports' plots.

#include <QWidget>

#include <vector>

#include "report/Plots.h"

namespace classsheet {

class DatePlotView : public QWidget {
    Q_OBJECT
  public:
    explicit DatePlotView(QWidget* parent = nullptr);
    void SetPlots(std::vector<report::DatePlot> plots);
    const std::vector<report::DatePlot>& Plots() const { return plots_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<report::DatePlot> plots_;
};

}  // namespace classsheet
