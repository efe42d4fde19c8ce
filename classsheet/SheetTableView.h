#pragma once

// The class sheet's table, keyed as a spreadsheet: Enter moves down (onto the blank row after the
// last cadet, where typing adds one), Tab moves right through the entered columns and on from the
// last of them to the next cadet's first, typing in a cell starts editing it, and Ctrl+Tab (or Tab
// from the very last entered cell) leaves the table for the next control.

#include <QTableView>

namespace classsheet {

class SheetTableView : public QTableView {
    Q_OBJECT
  public:
    explicit SheetTableView(QWidget* parent = nullptr);

    // The columns Tab goes through; the others (the points) are passed over.
    void SetEntryColumns(int first, int last);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void MoveDown();
    bool AtEntryEnd(bool next) const;

    int firstEntry_ = 0;
    int lastEntry_ = 0;
};

}  // namespace classsheet
