#include "classsheet/DatePlotView.h"

#include <QPainter>

namespace classsheet {
namespace {

constexpr int kPlotWidth = 240;
constexpr int kPlotHeight = 160;
// The least room a plot is given, so that the panel beside the table can be narrow on a small screen.
constexpr int kPlotMinimumWidth = 140;
constexpr int kPlotMinimumHeight = 120;

}  // namespace

DatePlotView::DatePlotView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kPlotMinimumWidth, kPlotMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DatePlotView::SetPlots(std::vector<report::DatePlot> plots) {
    plots_ = std::move(plots);
    update();
}

QSize DatePlotView::sizeHint() const {
    return {kPlotWidth, kPlotHeight * std::max(1, int(plots_.size()))};
}

void DatePlotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    if (plots_.empty()) return;
    const double height = double(rect().height()) / plots_.size();
    for (std::size_t i = 0; i < plots_.size(); ++i)
        report::PaintDatePlot(painter, QRectF(0, i * height, width(), height).adjusted(4, 4, -4, -4), plots_[i]);
}

}  // namespace classsheet
