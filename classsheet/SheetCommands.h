#pragma once

// The undoable steps of the class sheet. Each remembers what it needs to put the rows back and
// changes them only through the model's Write… operations; a step made of several (a paste, a
// first cell typed into the blank row) is a command with child commands.

#include <QUndoCommand>

#include <string>
#include <vector>

#include "classsheet/SheetRow.h"

namespace classsheet {

class ClassSheetModel;

class EditCellCommand : public QUndoCommand {
  public:
    EditCellCommand(ClassSheetModel& model, int row, int column, std::string text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

  private:
    ClassSheetModel& model_;
    int row_;
    int column_;
    std::string before_;
    std::string after_;
};

// Rows put in at one place; undone by taking them out again.
class InsertRowsCommand : public QUndoCommand {
  public:
    InsertRowsCommand(ClassSheetModel& model, int at, RosterTexts rows, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

  private:
    ClassSheetModel& model_;
    int at_;
    RosterTexts rows_;
};

// Rows taken out wherever they stand; undone by putting each back at its place.
class RemoveRowsCommand : public QUndoCommand {
  public:
    RemoveRowsCommand(ClassSheetModel& model, std::vector<int> rows);
    void redo() override;
    void undo() override;

  private:
    ClassSheetModel& model_;
    std::vector<int> rows_;  // ascending
    RosterTexts removed_;    // in the order of rows_
};

// Every row replaced by others (the roster read again from its file, with the faults of its lines, see
// ClassSheetModel::SetRoster); undone by putting the rows before back.
class ReplaceRowsCommand : public QUndoCommand {
  public:
    ReplaceRowsCommand(ClassSheetModel& model, RosterTexts rows, std::vector<std::string> lineFaults,
                       const QString& title);
    void redo() override;
    void undo() override;

  private:
    ClassSheetModel& model_;
    RosterTexts rows_;
    std::vector<std::string> lineFaults_;
    RosterTexts before_;
};

// One text for one cell of the model (rows as the model counts them).
struct CellWrite {
    int Row;
    int Column;
    std::string Text;
};

// The texts written into their cells as one undoable step, with the given number of blank cadets
// added after the last first (the writes may fill them); nothing when no cell would change.
QUndoCommand* WriteCellsCommand(ClassSheetModel& model, const QString& title, int rowsAdded,
                                const std::vector<CellWrite>& writes);

}  // namespace classsheet
