#include "classsheet/SheetTableView.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace classsheet {

SheetTableView::SheetTableView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    // The roster keeps its own order until a column is chosen to sort by.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Thousands of rows: every row the same height, so that nothing measures them one by one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void SheetTableView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        MoveDown();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in an editor commits the text (the delegate has done so) and goes on to the cell below.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        MoveDown();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void SheetTableView::MoveDown() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    const QModelIndex below = model()->index(current.row() + 1, current.column());
    if (below.isValid()) setCurrentIndex(below);
}

}  // namespace classsheet
