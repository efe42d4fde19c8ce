#pragma once

// The history of the sheet's current cadet in the open class book: each date's results as typed with their points
// and the change since the previous test, the total and its change, whether the cadet passed, and a plot of the
// total and of each test's points over the dates.

#include <QWidget>

#include <optional>
#include <vector>

#include "classbook/ClassBook.h"

class QLabel;
class QTableWidget;

namespace classsheet {

class DatePlotView;

class HistoryPanel : public QWidget {
    Q_OBJECT
  public:
    // The history table's columns.
    enum Column { kDate, kSitUps, kPullUps, kPushUps, kRun, kJump, kTotal, kChange, kPassed, kColumnCount };

    explicit HistoryPanel(QWidget* parent = nullptr);

    // The cadet's history in the book; without a book or a cadet the panel says what it needs. The book is read
    // again on every call, so the window calls it after each change as well.
    void ShowCadet(const classbook::ClassBook* book, std::optional<classbook::CadetId> cadet);

  private:
    void ShowEntries(const std::vector<classbook::HistoryEntry>& history);
    void ShowNothing(const QString& why);

    QLabel* lblHistory_ = nullptr;
    QTableWidget* tblHistory_ = nullptr;
    DatePlotView* plot_ = nullptr;
};

}  // namespace classsheet
