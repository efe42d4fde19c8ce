/*
 * Carries out grid edits (copy, paste, clear, fill down, adding and removing cadets) on the model,
 * taking selections in the sort filter's coordinates and mapping each cell back to a model row
 * before writing. Cell changes are gathered into CellWrite records and handed to
 * WriteCellsCommand, whose command is pushed onto the undo stack, so each edit is one undo step;
 * when it returns null nothing is pushed. Adding and removing cadets call the model directly.
 * Paste also fills a PasteOutcome, which PasteStatus turns into the status-bar sentence.
 */
#include "classsheet/SheetEdits.h"

#include <QStringList>
#include <QUndoStack>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/SheetCommands.h"
#include "classsheet/SheetSortFilter.h"
#include "platform/gui/ProgramText.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"

namespace classsheet {
namespace {

// A line counts as a whole roster row when it has at least the seven entered fields
// (kEnteredColumnCount is kJump + 1); fields past Jump do not stop it from counting.
bool IsWholeRow(const std::vector<std::string>& cells) {
    return cells.size() >= std::size_t{kEnteredColumnCount};
}

// The fields of a line from the column on that fall past the last entered column, blank ones aside.
int FieldsPastJump(const std::vector<std::string>& line, int column) {
    // fit is how many fields land on entered columns from column onward; for example, from kRun
    // (5) fit is 2, so a four-field line counts its last two fields when they are not blank.
    const std::size_t fit = static_cast<std::size_t>(kEnteredColumnCount - column);
    return line.size() <= fit
               ? 0
               : static_cast<int>(std::count_if(line.begin() + static_cast<std::ptrdiff_t>(fit), line.end(),
                                                [](const std::string& field) { return !roster::IsBlankText(field); }));
}

// "row 31", "rows 31-33" or "rows 2, 5", counted from 1 (the rows in ascending order).
QString RowsText(const std::vector<int>& rows) {
    // rows must be non-empty and ascending; runOn holds when they are consecutive, e.g. {30, 31,
    // 32} spans 3 with 3 entries and gives "rows 31-33", while {1, 4} gives "rows 2, 5".
    const bool runOn = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
    if (rows.size() == 1) return QObject::tr("row %1").arg(rows.front() + 1);
    if (runOn) return QObject::tr("rows %1-%2").arg(rows.front() + 1).arg(rows.back() + 1);
    QStringList numbers;
    for (const int row : rows) numbers << QString::number(row + 1);
    return QObject::tr("rows %1").arg(numbers.join(QStringLiteral(", ")));
}

}  // namespace

// A refusal overrides every other part. Otherwise each non-empty part is listed, joined by
// semicolons, with the first letter capitalised; e.g. Written {0, 1}, WholeRows false and Added
// {2} give "Pasted into 2 row(s); added 1 cadet(s) at the end (row 3)."
QString PasteStatus(const PasteOutcome& outcome) {
    if (!outcome.Refusal.empty())
        return QObject::tr("Nothing was pasted: %1.").arg(platform::FromContentText(outcome.Refusal));
    QStringList parts;
    const int written = static_cast<int>(outcome.Written.size());
    if (written > 0 && outcome.WholeRows)
        parts << QObject::tr("pasted %n row(s) over the cadet(s) of the same name (%1)", nullptr, written)
                     .arg(RowsText(outcome.Written));
    else if (written > 0)
        parts << QObject::tr("pasted into %n row(s)", nullptr, written);
    if (!outcome.Added.empty())
        parts << QObject::tr("added %n cadet(s) at the end (%1)", nullptr, static_cast<int>(outcome.Added.size()))
                     .arg(RowsText(outcome.Added));
    if (outcome.FieldsLeftOut > 0)
        parts << QObject::tr("%n field(s) past Jump left out", nullptr, outcome.FieldsLeftOut);
    if (parts.isEmpty()) return QObject::tr("The paste changed nothing.");
    QString text = parts.join(QStringLiteral("; ")) + QLatin1Char('.');
    // parts is not empty here, so text has at least one character and index 0 is in range.
    text[0] = text[0].toUpper();
    return text;
}

SheetEdits::SheetEdits(ClassSheetModel& model, const SheetSortFilter& shown, QUndoStack& undoStack)
    : model_(model), shown_(shown), undoStack_(undoStack) {}

// Cells in the score columns, or on rows at or past CadetCount, map to nothing, so edits never
// write computed columns or non-cadet rows.
std::optional<QModelIndex> SheetEdits::EnteredCell(const QModelIndex& shownCell) const {
    const QModelIndex cell = shown_.mapToSource(shownCell);
    if (!cell.isValid() || cell.column() >= kEnteredColumnCount || cell.row() >= model_.CadetCount())
        return std::nullopt;
    return cell;
}

std::optional<CopiedCells> SheetEdits::Copy(const ShownSelection& selection) const {
    if (selection.Cells.isEmpty()) return std::nullopt;
    // selected records each selected cell for lookup, and cellsInRow counts selected cells per
    // shown row; together with the column extremes they give the bounding rectangle in shown
    // coordinates.
    std::set<std::pair<int, int>> selected;
    std::map<int, int> cellsInRow;
    for (const QModelIndex& cell : selection.Cells) {
        selected.insert({cell.row(), cell.column()});
        ++cellsInRow[cell.row()];
    }
    const auto [leftCell, rightCell] = std::ranges::minmax(selection.Cells, {}, &QModelIndex::column);
    const int top = cellsInRow.begin()->first;
    const int bottom = cellsInRow.rbegin()->first;
    int left = leftCell.column();
    int right = rightCell.column();
    bool wholeRows = true;
    // Whole rows means every shown row from top to bottom has all of the filter's columns
    // selected; one missing or partial row makes it a rectangular copy.
    for (int row = top; row <= bottom && wholeRows; ++row) {
        const auto count = cellsInRow.find(row);
        wholeRows = count != cellsInRow.end() && count->second == shown_.columnCount();
    }
    QStringList lines;
    // Whole rows are narrowed to the entered columns and topped with the roster's field names, so
    // the points, total and later columns never reach the clipboard.
    if (wholeRows) {
        left = kName;
        right = kEnteredColumnCount - 1;
        QStringList header;
        for (const char* field : roster::kRosterFieldNames) header << QLatin1String(field);
        lines << header.join(QLatin1Char('\t'));
    }
    for (int row = top; row <= bottom; ++row) {
        // Rows flagged with kNewRowRole are skipped and add no line.
        if (shown_.index(row, kName).data(kNewRowRole).toBool()) continue;
        QStringList texts;
        for (int column = left; column <= right; ++column) {
            // In a rectangular copy, unselected cells inside the rectangle become empty fields,
            // which keeps every selected cell in its own column.
            const bool take = wholeRows || selected.contains({row, column});
            // A cell's own line breaks and tabs would split it; they become spaces.
            QString text = take ? shown_.index(row, column).data(Qt::DisplayRole).toString() : QString();
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            texts << text;
        }
        lines << texts.join(QLatin1Char('\t'));
    }
    // Every line ends with a newline, the last included; Rows leaves out the header line, so two
    // whole rows give three lines and Rows 2.
    return CopiedCells{lines.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                       static_cast<int>(lines.size()) - (wholeRows ? 1 : 0)};
}

// Walks shown rows from shownRow until count rows are collected; a shown row past the end, or one
// mapping outside the cadets, gets CadetCount(), then CadetCount() + 1, and so on, counted in
// rowsAdded. E.g. with 3 cadets shown unsorted, two lines pasted at shown row 2 give {2, 3} and
// rowsAdded 1.
std::vector<int> SheetEdits::RowsShownFrom(int shownRow, std::size_t count, int& rowsAdded) const {
    std::vector<int> rows;
    rowsAdded = 0;
    for (int at = shownRow; rows.size() < count; ++at) {
        const int row = at < shown_.rowCount() ? shown_.mapToSource(shown_.index(at, kName)).row() : -1;
        if (row >= 0 && row < model_.CadetCount()) {
            rows.push_back(row);
        } else {
            // Past the last cadet shown: new cadets after the last of the roster.
            rows.push_back(model_.CadetCount() + rowsAdded++);
        }
    }
    return rows;
}

std::vector<int> SheetEdits::RowsByName(const std::vector<std::vector<std::string>>& block, int& rowsAdded) const {
    std::unordered_map<std::string, int> cadets;
    // Walking from the last row up lets earlier rows overwrite later ones, so each name key ends
    // up on its first cadet.
    for (int row = model_.CadetCount() - 1; row >= 0; --row) cadets[model_.Cadet(row).NameKey] = row;
    cadets.erase(std::string());  // a row without a name is no cadet's
    std::vector<int> rows;
    rowsAdded = 0;
    for (const std::vector<std::string>& line : block) {
        // A pasted name with no matching cadet takes the next new row, so two pasted lines with
        // the same unmatched name each get their own new cadet.
        const auto cadet = cadets.find(roster::NameKey(line[kName]));
        rows.push_back(cadet != cadets.end() ? cadet->second : model_.CadetCount() + rowsAdded++);
    }
    return rows;
}

PasteOutcome SheetEdits::Paste(const QString& text, const ShownSelection& selection) {
    // Rows of tab-separated cells as a spreadsheet copies them; a roster header line is left out.
    const roster::PastedText pasted = roster::ParsePastedText(platform::ToContentText(text));
    const std::vector<std::vector<std::string>>& block = pasted.Rows;
    PasteOutcome outcome;
    outcome.Refusal = pasted.Refusal;
    // With no rows to paste, the outcome is returned with only Refusal set, which may be empty.
    if (block.empty()) return outcome;
    std::vector<CellWrite> writes;
    int rowsAdded = 0;

    // The fill case needs exactly one field and more than one selected cell; one value with a
    // single cell selected takes the block path at the cursor instead.
    if (block.size() == 1 && block.front().size() == 1 && selection.Cells.size() > 1) {
        // One value over several selected cells fills each of them.
        for (const QModelIndex& shownCell : selection.Cells)
            if (const auto cell = EnteredCell(shownCell)) writes.push_back({cell->row(), cell->column(), block[0][0]});
    } else {
        // Whole rows fill from the name on, wherever the cursor stands; other blocks from the cursor's cell.
        const QModelIndex& current = selection.Current;
        const bool wholeRows = std::ranges::all_of(block, IsWholeRow);
        // E.g. a two-field block with the cursor on kRun writes Run and Jump, while the same block
        // with the cursor on a points column starts at kName.
        const int column =
            !wholeRows && current.isValid() && current.column() < kEnteredColumnCount ? current.column() : kName;
        // Without a current cell, the block starts on the last shown row.
        const int shownRow = current.isValid() ? current.row() : shown_.rowCount() - 1;
        // Blocks go down the rows as they are shown, sorted or filtered; whole rows find their cadets by name.
        outcome.WholeRows = wholeRows;
        const std::vector<int> rows =
            wholeRows ? RowsByName(block, rowsAdded) : RowsShownFrom(shownRow, block.size(), rowsAdded);
        for (std::size_t line = 0; line < block.size(); ++line) {
            // Only columns below kEnteredColumnCount are written; the fields that overflow are
            // tallied on the next line.
            for (std::size_t c = 0; c < block[line].size() && column + static_cast<int>(c) < kEnteredColumnCount; ++c)
                writes.push_back({rows[line], column + static_cast<int>(c), block[line][c]});
            outcome.FieldsLeftOut += FieldsPastJump(block[line], column);
        }
    }
    // firstAdded is read before the push because QUndoStack::push runs the command's redo, and the
    // command is given rowsAdded.
    const int firstAdded = model_.CadetCount();
    if (QUndoCommand* step = WriteCellsCommand(model_, QObject::tr("Paste"), rowsAdded, writes)) undoStack_.push(step);
    std::set<int> written;
    for (const CellWrite& write : writes)
        if (write.Row < firstAdded) written.insert(write.Row);
    outcome.Written.assign(written.begin(), written.end());
    for (int row = firstAdded; row < firstAdded + rowsAdded; ++row) outcome.Added.push_back(row);
    return outcome;
}

void SheetEdits::Clear(const ShownSelection& selection) {
    std::vector<CellWrite> writes;
    for (const QModelIndex& shownCell : selection.Cells)
        if (const auto cell = EnteredCell(shownCell)) writes.push_back({cell->row(), cell->column(), {}});
    if (QUndoCommand* step = WriteCellsCommand(model_, QObject::tr("Clear Cells"), 0, writes)) undoStack_.push(step);
}

void SheetEdits::FillDown(const ShownSelection& selection) {
    // Cells are grouped by column and sorted by shown row, so each column's topmost shown cell is
    // the source even when sorted; e.g. shown rows 4, 2 and 7 in kRun copy row 2's Run into rows 4
    // and 7.
    std::map<int, std::vector<int>> shownRowsByColumn;
    for (const QModelIndex& cell : selection.Cells)
        if (cell.column() < kEnteredColumnCount) shownRowsByColumn[cell.column()].push_back(cell.row());
    std::vector<CellWrite> writes;
    for (auto& [column, shownRows] : shownRowsByColumn) {
        std::ranges::sort(shownRows);
        const int top = shown_.mapToSource(shown_.index(shownRows.front(), column)).row();
        // A source row past the cadets skips its whole column, while target rows past the cadets
        // are skipped one by one.
        if (top >= model_.CadetCount()) continue;
        // The source is the model's typed text, as CellTexts holds it, not the displayed value.
        const std::string& text = model_.Cadet(top).Cells[static_cast<std::size_t>(column)];
        for (std::size_t i = 1; i < shownRows.size(); ++i) {
            const int row = shown_.mapToSource(shown_.index(shownRows[i], column)).row();
            if (row < model_.CadetCount()) writes.push_back({row, column, text});
        }
    }
    if (QUndoCommand* step = WriteCellsCommand(model_, QObject::tr("Fill Down"), 0, writes)) undoStack_.push(step);
}

QStringList SheetEdits::RemoveCadets(const ShownSelection& selection) {
    std::vector<int> rows = SelectedCadets(selection);
    // With no cadet selected, the current cell alone stands in for the selection, so a cursor on a
    // cadet row removes that cadet.
    if (rows.empty() && selection.Current.isValid()) rows = SelectedCadets({{selection.Current}, selection.Current});
    QStringList names;
    // Names are read before the removal, while the rows still hold them.
    for (const int row : rows) names << platform::FromContentText(model_.Cadet(row).Cells[kName]).trimmed();
    model_.RemoveCadets(std::move(rows));
    return names;
}

int SheetEdits::AddCadet(const QModelIndex& current) {
    const QModelIndex cell = shown_.mapToSource(current);
    // A current cell that maps to no model row appends after the last cadet.
    const int row = cell.isValid() ? cell.row() : model_.CadetCount();
    model_.AddCadets(row, 1);
    // The new cadet's shown row is looked up again through the filter because sorting and
    // filtering place it; it is -1 when the filter hides it.
    return shown_.mapFromSource(model_.index(row, kName)).row();
}

std::vector<int> SheetEdits::SelectedCadets(const ShownSelection& selection) const {
    // A set takes each shown row once and in ascending order, whatever order the selection lists
    // them in; rows that map outside the cadets are dropped.
    std::set<int> shownRows;
    for (const QModelIndex& cell : selection.Cells) shownRows.insert(cell.row());
    std::vector<int> rows;
    for (const int shownRow : shownRows) {
        const int row = shown_.mapToSource(shown_.index(shownRow, kName)).row();
        if (row >= 0 && row < model_.CadetCount()) rows.push_back(row);
    }
    return rows;
}

}  // namespace classsheet
