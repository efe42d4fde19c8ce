#include "classsheet/SheetSortFilter.h"

#include "classsheet/ClassSheetModel.h"

namespace classsheet {

SheetSortFilter::SheetSortFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Rows stay where they are while they are edited; a sort is asked for by clicking a header.
    setDynamicSortFilter(false);
}

void SheetSortFilter::SetFailedOnly(bool failedOnly) {
    if (failedOnly == failedOnly_) return;
    failedOnly_ = failedOnly;
    invalidateRowsFilter();
    // Rows the filter lets in again come back in the order the header shows.
    Resort();
}

void SheetSortFilter::Resort() {
    if (sortColumn() >= 0) sort(sortColumn(), sortOrder());
}

QVariant SheetSortFilter::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole) {
        // The model gives a verdict in Fitmark's colours: red for a fail, green for a pass.
        const QVariant colour = QSortFilterProxyModel::data(index, role);
        if (!colour.canConvert<QColor>()) return colour;
        const QColor verdict = colour.value<QColor>();
        return verdict.red() > verdict.green() ? kSheetFailedText : kSheetPassedText;
    }
    return QSortFilterProxyModel::data(index, role);
}

bool SheetSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!failedOnly_) return true;
    const QModelIndex cell = sourceModel()->index(sourceRow, kName, sourceParent);
    // A cadet with no score yet may fail too: left out, the cadet would drop off the retest list unseen.
    return cell.data(kNewRowRole).toBool() || cell.data(kFailedRole).toBool() || cell.data(kNotScoredRole).toBool();
}

bool SheetSortFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Whatever the order, the blank row ends the table and rows without a value follow the others.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    const auto rank = [](const QModelIndex& cell) {
        if (cell.data(kNewRowRole).toBool()) return 2;
        return cell.data(kSortRole).isValid() ? 0 : 1;
    };
    const int leftRank = rank(left);
    const int rightRank = rank(right);
    if (leftRank != rightRank) return descending ? leftRank > rightRank : leftRank < rightRank;
    if (leftRank != 0) return false;
    return QSortFilterProxyModel::lessThan(left, right);
}

QModelIndex SheetSortFilter::FindName(const QString& text, int afterRow) const {
    const int rows = rowCount();
    if (text.isEmpty() || rows == 0) return {};
    for (int step = 1; step <= rows; ++step) {
        const QModelIndex cell = index((afterRow + step) % rows, kName);
        if (cell.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) return cell;
    }
    return {};
}

std::vector<int> SheetSortFilter::ShownCadets() const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex cell = index(row, kName);
        if (!cell.data(kNewRowRole).toBool()) rows.push_back(mapToSource(cell).row());
    }
    return rows;
}

std::vector<int> SheetSortFilter::AllCadetsInOrder() const {
    SheetSortFilter all;
    all.setSourceModel(sourceModel());
    if (sortColumn() >= 0) all.sort(sortColumn(), sortOrder());
    return all.ShownCadets();
}

}  // namespace classsheet
