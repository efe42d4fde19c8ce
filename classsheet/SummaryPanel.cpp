/*
 * Shows the class's figures beside the table. SummaryPanel builds its labels, a form of per-test
 * means, a HistogramView and a trend section that starts hidden. Show fills the labels and hands
 * the summary on to the histogram. ShowTrend fills the trend table and plot and reveals the
 * section, and HideTrend hides it and empties it again. HistogramView keeps its own copy of the
 * summary, so that it can repaint at any time through report::PaintTotalsHistogram.
 */
#include "classsheet/SummaryPanel.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "classsheet/DatePlotView.h"
#include "platform/gui/ProgramText.h"
#include "report/ClassReport.h"
#include "report/Plots.h"

namespace classsheet {
namespace {

// The preferred size that sizeHint reports; the Expanding size policy lets the layout grow the
// histogram past it.
constexpr int kHistogramWidth = 240;
constexpr int kHistogramHeight = 180;
// The least room the histogram is given, so that the panel beside the table can be narrow on a small screen.
constexpr int kHistogramMinimumWidth = 140;
constexpr int kHistogramMinimumHeight = 120;

// The tests as the summary names them, in TestKind order.
constexpr const char* kMeanCaptions[charts::kTestKindCount] = {
    "Sit-ups:", "Pull-ups / hang:", "Push-ups:", "Run:", "Jump:"};
// Object names for the mean labels, in the same order as kMeanCaptions, so that both arrays are
// indexed by the same test kind.
constexpr const char* kMeanNames[charts::kTestKindCount] = {"lblMeanSitUps", "lblMeanPullUps", "lblMeanPushUps",
                                                            "lblMeanRun", "lblMeanJump"};

// The label is parented to the given widget, which owns and deletes it; its text can be selected
// by mouse or keyboard for copying.
QLabel* NamedLabel(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Reached by Tab from the table, so that a screen reader's user hears the figures.
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

// A label's text, also as its accessible description: a screen reader reads the label's name
// ("Mean points, Run") and then its value.
void ShowValue(QLabel& label, const QString& text) {
    label.setText(text);
    label.setAccessibleDescription(text);
}

}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("histogram"));
    setAccessibleName(tr("Histogram of totals"));
    setMinimumSize(kHistogramMinimumWidth, kHistogramMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize HistogramView::sizeHint() const {
    return {kHistogramWidth, kHistogramHeight};
}

// The summary is stored because paintEvent draws from it later; update() only schedules a repaint.
// Totals.size() counts only the scored cadets, as in Show.
void HistogramView::SetSummary(const roster::ClassSummary& summary) {
    summary_ = summary;
    setAccessibleDescription(tr("Totals of %1 cadets; pass mark %2").arg(summary.Totals.size()).arg(summary.PassMark));
    update();
}

void HistogramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The base colour is filled first, so that each repaint starts from an empty background before
    // the pen is set for the plot.
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    report::PaintTotalsHistogram(painter, QRectF(rect()), summary_);
}

SummaryPanel::SummaryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("summary"));
    setAccessibleName(tr("Class summary"));
    auto* layout = new QVBoxLayout(this);
    lblClassSize_ = NamedLabel("lblClassSize", tr("Class size"), this);
    lblPassed_ = NamedLabel("lblPassed", tr("Passed"), this);
    layout->addWidget(lblClassSize_);
    layout->addWidget(lblPassed_);
    auto* meansTitle = new QLabel(tr("Mean points per test"), this);
    meansTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(meansTitle);
    auto* means = new QFormLayout;
    // Each caption ends in a colon, and chopped(1) removes it for the accessible name: "Run:"
    // becomes "Mean points, Run".
    for (int kind = 0; kind < charts::kTestKindCount; ++kind) {
        const QString caption = tr(kMeanCaptions[kind]);
        lblMeans_[static_cast<std::size_t>(kind)] =
            NamedLabel(kMeanNames[kind], tr("Mean points, %1").arg(caption.chopped(1)), this);
        means->addRow(caption, lblMeans_[static_cast<std::size_t>(kind)]);
    }
    layout->addLayout(means);
    histogram_ = new HistogramView(this);
    // Stretch 1 here against stretch 2 for the trend section: once the trend is shown, it gets
    // twice the histogram's share of spare height.
    layout->addWidget(histogram_, 1);
    BuildTrend(*layout);
}

void SummaryPanel::BuildTrend(QVBoxLayout& layout) {
    trend_ = new QWidget(this);
    trend_->setObjectName(QStringLiteral("trend"));
    auto* trendLayout = new QVBoxLayout(trend_);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Class trend"), trend_);
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    trendLayout->addWidget(title);
    // The table starts with no rows, and its column count comes from the TrendColumn enum, so the
    // header labels below must follow that enum's order.
    tblTrend_ = new QTableWidget(0, kTrendColumnCount, trend_);
    tblTrend_->setObjectName(QStringLiteral("tblTrend"));
    tblTrend_->setAccessibleName(tr("Class trend"));
    tblTrend_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTrend_->verticalHeader()->hide();
    tblTrend_->setHorizontalHeaderLabels(
        {tr("Date"), tr("Class size"), tr("Passed"), tr("Pass rate"), tr("Mean total")});
    trendLayout->addWidget(tblTrend_);
    plotTrend_ = new DatePlotView(trend_);
    plotTrend_->setObjectName(QStringLiteral("plotTrend"));
    plotTrend_->setAccessibleName(tr("Pass rate and mean total over the test dates"));
    trendLayout->addWidget(plotTrend_, 1);
    layout.addWidget(trend_, 2);
    // Hidden until ShowTrend is called; while a plain roster is open, the panel shows no trend.
    trend_->hide();
}

void SummaryPanel::Show(const roster::ClassSummary& summary) {
    // Totals holds only the scored cadets, so unscored is what remains: ClassSize 30 with 27
    // totals shows "Class size: 30 (3 not scored yet)".
    const int scored = static_cast<int>(summary.Totals.size());
    const int unscored = summary.ClassSize - scored;
    const QString size = tr("Class size: %1").arg(summary.ClassSize);
    ShowValue(*lblClassSize_, unscored == 0 ? size : tr("%1 (%n not scored yet)", nullptr, unscored).arg(size));
    // The passed line is built with the user's locale's decimal point, so that its rate reads like
    // the other figures.
    ShowValue(*lblPassed_, platform::FromContentText(
                               roster::PassedLine(summary, platform::ToContentText(QLocale().decimalPoint()))));
    for (std::size_t kind = 0; kind < lblMeans_.size(); ++kind)
        ShowValue(*lblMeans_[kind], report::MeanPointsText(summary.MeanPoints[kind], scored));
    histogram_->SetSummary(summary);
}

void SummaryPanel::ShowTrend(const std::vector<report::DateTrend>& trend) {
    // setRowCount drops rows beyond the new trend's length, and setItem below replaces the items
    // in the rows that remain.
    tblTrend_->setRowCount(int(trend.size()));
    for (int row = 0; row < int(trend.size()); ++row) {
        const report::DateTrend& date = trend[std::size_t(row)];
        const QString cells[kTrendColumnCount] = {date.Day.toString(Qt::ISODate), QString::number(date.ClassSize),
                                                  QString::number(date.Passed), report::PassRateText(date),
                                                  QLocale().toString(date.MeanTotal, 'f', 1)};
        for (int column = 0; column < kTrendColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The date is left-aligned and the counts right-aligned, so that the digits of each
            // column line up.
            item->setTextAlignment((column == kTrendDate ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            tblTrend_->setItem(row, column, item);
        }
    }
    tblTrend_->resizeColumnsToContents();
    plotTrend_->SetPlots({report::PassRatePlot(trend), report::MeanTotalPlot(trend)});
    trend_->show();
}

void SummaryPanel::HideTrend() {
    trend_->hide();
    // Rows and plots are cleared as well as hidden, so that a later ShowTrend never starts from
    // the previous book's figures.
    tblTrend_->setRowCount(0);
    plotTrend_->SetPlots({});
}

}  // namespace classsheet
