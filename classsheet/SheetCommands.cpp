#include "classsheet/SheetCommands.h"

#include <algorithm>

#include "classsheet/ClassSheetModel.h"

namespace classsheet {

EditCellCommand::EditCellCommand(ClassSheetModel& model, int row, int column, std::string text, QUndoCommand* parent)
    : QUndoCommand(QObject::tr("Edit %1").arg(model.headerData(column, Qt::Horizontal).toString()), parent),
      model_(model),
      row_(row),
      column_(column),
      // A row that a sibling command adds first is blank before it.
      before_(row < model.CadetCount() ? model.Cadet(row).Cells[static_cast<std::size_t>(column)] : std::string()),
      after_(std::move(text)) {}

void EditCellCommand::redo() {
    model_.WriteCell(row_, column_, after_);
}

void EditCellCommand::undo() {
    model_.WriteCell(row_, column_, before_);
}

InsertRowsCommand::InsertRowsCommand(ClassSheetModel& model, int at, RosterTexts rows, QUndoCommand* parent)
    : QUndoCommand(QObject::tr("Add Cadets"), parent), model_(model), at_(at), rows_(std::move(rows)) {}

void InsertRowsCommand::redo() {
    model_.WriteRows(at_, rows_);
}

void InsertRowsCommand::undo() {
    model_.TakeRows(at_, static_cast<int>(rows_.size()));
}

RemoveRowsCommand::RemoveRowsCommand(ClassSheetModel& model, std::vector<int> rows)
    : QUndoCommand(QObject::tr("Remove Cadets")), model_(model), rows_(std::move(rows)) {
    std::ranges::sort(rows_);
    const auto [first, last] = std::ranges::unique(rows_);
    rows_.erase(first, last);
}

void RemoveRowsCommand::redo() {
    // From the bottom up, so that every row still stands where it was chosen.
    removed_.assign(rows_.size(), {});
    for (std::size_t i = rows_.size(); i-- > 0;) removed_[i] = model_.TakeRows(rows_[i], 1).front();
}

void RemoveRowsCommand::undo() {
    model_.PutBack(rows_, removed_);
}

ReplaceRowsCommand::ReplaceRowsCommand(ClassSheetModel& model, RosterTexts rows, std::vector<std::string> lineFaults,
                                       const QString& title)
    : QUndoCommand(title), model_(model), rows_(std::move(rows)), lineFaults_(std::move(lineFaults)) {}

namespace {

// Every row of the model taken out and the rows given put in their place; the rows taken out.
RosterTexts SwapAllRows(ClassSheetModel& model, const RosterTexts& rows) {
    RosterTexts taken = model.CadetCount() > 0 ? model.TakeRows(0, model.CadetCount()) : RosterTexts();
    if (!rows.empty()) model.WriteRows(0, rows);
    return taken;
}

}  // namespace

void ReplaceRowsCommand::redo() {
    before_ = SwapAllRows(model_, rows_);
    model_.MarkLineFaults(lineFaults_);
}

void ReplaceRowsCommand::undo() {
    SwapAllRows(model_, before_);
}

QUndoCommand* WriteCellsCommand(ClassSheetModel& model, const QString& title, int rowsAdded,
                                const std::vector<CellWrite>& writes) {
    auto* step = new QUndoCommand(title);
    if (rowsAdded > 0)
        new InsertRowsCommand(model, model.CadetCount(), RosterTexts(static_cast<std::size_t>(rowsAdded)), step);
    for (const CellWrite& write : writes) {
        // Rows added by the step are blank until it runs, so only cells of rows that exist can hold the text already.
        if (write.Row < model.CadetCount() &&
            model.Cadet(write.Row).Cells[static_cast<std::size_t>(write.Column)] == write.Text)
            continue;
        new EditCellCommand(model, write.Row, write.Column, write.Text, step);
    }
    if (step->childCount() == 0) {
        delete step;
        return nullptr;
    }
    return step;
}

}  // namespace classsheet
