#pragma once

// What the table shows of the class sheet: sorted by any column (numbers as numbers, rows that do
// not score after those that do, the blank row for a new cadet always last), and on demand only
// the cadets who failed and those not scored yet (their Passed cell says "Not scored"). The order chosen holds when the
// failed-only view is switched on or off and when another roster opens; rows stay where they are while they are edited.

#include <QColor>
#include <QSortFilterProxyModel>

#include <vector>

namespace classsheet {

// The sheet's own verdict colours: darker than the pure green and red of Fitmark's results window, so
// that they read (at a contrast of at least 4.5:1) on the table's white cells.
inline const QColor kSheetPassedText{0, 110, 40};
inline const QColor kSheetFailedText{190, 0, 0};

class SheetSortFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit SheetSortFilter(QObject* parent = nullptr);

    void SetFailedOnly(bool failedOnly);
    bool FailedOnly() const { return failedOnly_; }

    // Puts the rows in the order chosen last (nothing when no column was chosen).
    void Resort();

    // The first shown row after the given one (wrapping round) whose name holds the text, in any
    // case; an invalid index when none does.
    QModelIndex FindName(const QString& text, int afterRow) const;

    // The model's rows (cadets only, the blank row left out) in the order shown.
    std::vector<int> ShownCadets() const;
    // Every cadet in the order chosen, those the failed-only view hides in their places among them.
    std::vector<int> AllCadetsInOrder() const;

    // The verdict colours as the sheet draws them; everything else as the model gives it.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    bool failedOnly_ = false;
};

}  // namespace classsheet
