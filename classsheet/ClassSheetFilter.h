#pragma once

// What the table shows of the class sheet: sorted by any column (numbers as numbers, rows that do
// not score after those that do, the blank row for a new cadet always last), and on demand only
// the cadets who failed.

#include <QSortFilterProxyModel>

namespace classsheet {

class ClassSheetFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ClassSheetFilter(QObject* parent = nullptr);

    void SetFailedOnly(bool failedOnly);
    bool FailedOnly() const { return failedOnly_; }

    // The first shown row after the given one (wrapping round) whose name holds the text, in any
    // case; an invalid index when none does.
    QModelIndex FindName(const QString& text, int afterRow) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    bool failedOnly_ = false;
};

}  // namespace classsheet
