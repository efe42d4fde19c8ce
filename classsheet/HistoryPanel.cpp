/*
 * Shows one cadet's results from a class book as a table and two plots. ShowCadet reads at most
 * roster::kMaxDatesListed entries of the cadet's history and passes them to ShowEntries, which
 * writes one row per test date and gives the same entries to the plot view. A missing book or
 * cadet, an empty history or a read error goes to ShowNothing instead, which empties and disables
 * the table and hides the plot. Every call rebuilds the table from the entries it is given, so
 * nothing of an earlier cadet stays.
 */
#include "classsheet/HistoryPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/DisplayConstants.h"
#include "classsheet/BookDocument.h"
#include "classsheet/DatePlotView.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "report/ProgressReport.h"
#include "roster/Limits.h"

namespace classsheet {
namespace {

// Numbers are right-aligned by default; the date and passed cells pass their own alignment. Cells
// are never editable.
QTableWidgetItem* Item(const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// "45 (100 pts, +20)": the result as typed, its points and their change since the previous test when there is one.
QString TestCell(const classbook::HistoryEntry& entry, std::size_t kind) {
    // kind is the same index into the typed results, their points and their changes.
    const QString points = QObject::tr("%1 pts").arg(entry.Result.Points[kind]);
    const QString typed = platform::FromContentText(entry.Result.Entered[kind]);
    // Without a previous test there is no change to show, as "45 (100 pts)".
    if (!entry.PointsChange) return QStringLiteral("%1 (%2)").arg(typed, points);
    return QStringLiteral("%1 (%2, %3)").arg(typed, points, report::ChangeText((*entry.PointsChange)[kind]));
}

}  // namespace

HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("history"));
    setAccessibleName(tr("History"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHistory_ = new QLabel(this);
    lblHistory_->setObjectName(QStringLiteral("lblHistory"));
    lblHistory_->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblHistory_->setWordWrap(true);
    layout->addWidget(lblHistory_);

    tblHistory_ = new QTableWidget(0, kColumnCount, this);
    tblHistory_->setObjectName(QStringLiteral("tblHistory"));
    tblHistory_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblHistory_->verticalHeader()->hide();
    tblHistory_->setHorizontalHeaderLabels({tr("Date"), tr("Sit-ups"), tr("Pull-ups"), tr("Push-ups"), tr("Run"),
                                            tr("Jump"), tr("Total"), tr("Change"), tr("Passed")});
    // The five test columns follow one another in Column, from kSitUps to kJump.
    for (int column = kSitUps; column <= kJump; ++column)
        tblHistory_->horizontalHeaderItem(column)->setToolTip(
            tr("The result as typed (its points, and their change since the previous test)"));
    tblHistory_->horizontalHeaderItem(kChange)->setToolTip(tr("The total's change since the previous test"));
    layout->addWidget(tblHistory_, 1);

    plot_ = new DatePlotView(this);
    plot_->setObjectName(QStringLiteral("plotHistory"));
    plot_->setAccessibleName(tr("Total and points over the test dates"));
    layout->addWidget(plot_, 2);
    // The panel starts as it is when no class book is open.
    ShowNothing(tr("History: the sheet shows a roster, not a class book."));
}

void HistoryPanel::ShowCadet(const classbook::ClassBook* book, std::optional<classbook::CadetId> cadet) {
    if (book == nullptr) return ShowNothing(tr("History: the sheet shows a roster, not a class book."));
    if (!cadet) return ShowNothing(tr("History: choose a cadet in the table."));
    const classbook::Result<std::vector<classbook::HistoryEntry>> history =
        book->History(*cadet, static_cast<std::int64_t>(roster::kMaxDatesListed));
    if (const auto* error = std::get_if<classbook::BookError>(&history))
        return ShowNothing(tr("History cannot be read: %1").arg(MessageOf(*error)));
    ShowEntries(std::get<std::vector<classbook::HistoryEntry>>(history));
}

void HistoryPanel::ShowEntries(const std::vector<classbook::HistoryEntry>& history) {
    // Ruled out first, because the cadet's name is taken from the first entry.
    if (history.empty()) return ShowNothing(tr("History: the cadet has no results yet."));
    const classbook::BookCadet& cadet = history.front().Result.Cadet;
    const QString name = platform::FromContentText(cadet.Name);
    lblHistory_->setText(tr("History of %1").arg(name));
    tblHistory_->setAccessibleName(lblHistory_->text());
    // The pull-ups caption depends on the cadet's gender, so the header is set again for each
    // cadet.
    tblHistory_->horizontalHeaderItem(kPullUps)->setText(
        QLatin1String(charts::TestCaption(charts::TestKind::PullUps, cadet.CadetGender)));
    tblHistory_->setRowCount(int(history.size()));
    for (int row = 0; row < int(history.size()); ++row) {
        const classbook::HistoryEntry& entry = history[std::size_t(row)];
        tblHistory_->setItem(row, kDate, Item(report::DayText(entry.Result.Day), Qt::AlignLeft | Qt::AlignVCenter));
        // Test kind k goes to column kSitUps + k, so test 0 fills kSitUps and test 4 fills kJump.
        for (int kind = 0; kind < charts::kTestKindCount; ++kind)
            tblHistory_->setItem(row, kSitUps + kind, Item(TestCell(entry, std::size_t(kind))));
        tblHistory_->setItem(row, kTotal, Item(QString::number(entry.Result.Total)));
        tblHistory_->setItem(row, kChange,
                             Item(entry.TotalChange ? report::ChangeText(*entry.TotalChange) : QString()));
        QTableWidgetItem* passed = Item(report::page::YesOrNo(entry.Result.Passed), Qt::AlignCenter);
        passed->setForeground(entry.Result.Passed ? report::page::kPassedColour : report::page::kFailedColour);
        tblHistory_->setItem(row, kPassed, passed);
    }
    // Sized after every row is filled, so the widest cell of any row sets each column's width.
    tblHistory_->resizeColumnsToContents();
    tblHistory_->setEnabled(true);
    // The total and the points plots are built from the same entries as the table.
    plot_->SetPlots({report::CadetTotalPlot(history), report::CadetPointsPlot(history)});
    plot_->show();
}

void HistoryPanel::ShowNothing(const QString& why) {
    lblHistory_->setText(why);
    tblHistory_->setRowCount(0);
    // Disabled and the plot hidden, so an empty panel never looks like a cadet with no rows.
    tblHistory_->setEnabled(false);
    plot_->SetPlots({});
    plot_->hide();
}

}  // namespace classsheet
