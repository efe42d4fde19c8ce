#pragma once

// The class sheet's table, keyed as a spreadsheet: Enter moves down (onto the blank row after the last cadet, where
// typing adds one), Tab moves right through the entered columns and on from the last of them to the next cadet's
// first (reached, not opened for editing), typing in a cell starts editing it, and Ctrl+Tab (or Tab from the very
// last entered cell) leaves the table for the next control. The window's command keys reach the window while a
// cell is being edited.

#include <QKeySequence>
#include <QList>
#include <QTableView>

namespace classsheet {

class SheetTableView : public QTableView {
    Q_OBJECT
  public:
    explicit SheetTableView(QWidget* parent = nullptr);

    // The columns Tab goes through; the others (the points) are passed over.
    void SetEntryColumns(int first, int last);
    // Keys of the window's commands: an editor never takes them for itself (Ctrl+E moves to a line's end there).
    void SetCommandKeys(QList<QKeySequence> keys) { commandKeys_ = std::move(keys); }
    // Whether a cell's editor is open.
    bool IsEditing() const { return state() == EditingState; }
    // The text of a cell being edited goes into its cell, as Enter would put it, without moving on.
    void CommitEditor();

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void MoveDown();
    bool AtEntryEnd(bool next) const;

    int firstEntry_ = 0;
    int lastEntry_ = 0;
    QList<QKeySequence> commandKeys_;
};

}  // namespace classsheet
