#pragma once

// The class sheet's table, keyed as a spreadsheet: Enter moves down (onto the blank row after the
// last cadet, where typing adds one), Tab moves right, and typing in a cell starts editing it.

#include <QTableView>

namespace classsheet {

class SheetTableView : public QTableView {
    Q_OBJECT
  public:
    explicit SheetTableView(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void MoveDown();
};

}  // namespace classsheet
