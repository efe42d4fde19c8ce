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

void SheetTableView::SetEntryColumns(int first, int last) {
    firstEntry_ = first;
    lastEntry_ = last;
}

void SheetTableView::CommitEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return;
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool SheetTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTableView::edit(index, trigger, event);
    if (editing)
        if (QWidget* editor = indexWidget(index)) editor->installEventFilter(this);
    return editing;
}

bool SheetTableView::eventFilter(QObject* watched, QEvent* event) {
    // A command's key left unaccepted here goes on to the window's shortcut instead of the editor.
    if (event->type() == QEvent::ShortcutOverride && watched != this && watched != viewport()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (commandKeys_.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void SheetTableView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        MoveDown();
        return;
    }
    // Ctrl+Tab leaves the table wherever the cursor stands, as in other controls that keep Tab for themselves.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        const bool next = event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(next);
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
    // Tab from the last result goes on to the next cadet's name without opening it: typed into at once, a result
    // meant for the next cell would rename the cadet.
    if (hint == QAbstractItemDelegate::EditNextItem && currentIndex().column() >= lastEntry_) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setCurrentIndex(moveCursor(MoveNext, Qt::NoModifier));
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

QModelIndex SheetTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && model()) {
        // Tab after the last result goes to the next cadet's name, past the points; Shift+Tab back likewise.
        if (cursorAction == MoveNext && current.column() >= lastEntry_) {
            const QModelIndex next = model()->index(current.row() + 1, firstEntry_);
            return next.isValid() ? next : current;
        }
        if (cursorAction == MovePrevious && current.column() <= firstEntry_) {
            const QModelIndex previous = model()->index(current.row() - 1, lastEntry_);
            return previous.isValid() ? previous : current;
        }
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

bool SheetTableView::AtEntryEnd(bool next) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model()) return true;
    return next ? current.row() == model()->rowCount() - 1 && current.column() >= lastEntry_
                : current.row() == 0 && current.column() <= firstEntry_;
}

bool SheetTableView::focusNextPrevChild(bool next) {
    // Tab from the last entered cell of the table (Shift+Tab from the first) goes on to the next control.
    if (state() != QAbstractItemView::EditingState && AtEntryEnd(next))
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

}  // namespace classsheet
