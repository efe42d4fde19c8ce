#pragma once

// The edits a grader makes over the rows as the table shows them (sorted, filtered): copy, paste, clear, fill down,
// remove. Each maps the rows shown to the model's rows and reaches the model as one undoable step, so that it is
// tested without a window.

#include <QModelIndexList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QUndoStack;

namespace classsheet {

class ClassSheetModel;
class SheetSortFilter;

// The cells selected and the current cell, as the table shows them (indexes of the sort filter).
struct ShownSelection {
    QModelIndexList Cells;
    QModelIndex Current;
};

// What a copy puts on the clipboard, and how many rows it holds.
struct CopiedCells {
    QString Text;
    int Rows = 0;
};

// What a paste did, for the status bar: the cadets it wrote into and those it added after the last (model rows), and
// the fields it could not place (past Jump).
struct PasteOutcome {
    bool WholeRows = false;  // whole rows, each written over the cadet of its name
    std::vector<int> Written;
    std::vector<int> Added;
    int FieldsLeftOut = 0;
    std::string Refusal;  // why nothing was pasted: a line or a cell too long for a roster (roster/Limits.h)
};

// The outcome as the status bar says it ("Pasted into 30 row(s); added 1 cadet(s) at the end (row 31).").
QString PasteStatus(const PasteOutcome& outcome);

class SheetEdits {
  public:
    SheetEdits(ClassSheetModel& model, const SheetSortFilter& shown, QUndoStack& undoStack);

    // The selected cells as tab-separated lines; whole rows as the roster holds them, under its header, so that
    // they paste back into any sheet. Nothing when no cell is selected.
    std::optional<CopiedCells> Copy(const ShownSelection& selection) const;
    // Rows of tab-separated cells (a roster header line left out): whole rows over the cadets of their names, the
    // others added as new cadets (never over another cadet); other blocks down the rows as shown from the current
    // cell, rows past the last cadet added; one value into every selected cell. Fields past Jump are left out, and
    // counted.
    PasteOutcome Paste(const QString& text, const ShownSelection& selection);
    void Clear(const ShownSelection& selection);
    // In each column of the selection, the top cell as shown goes into the selected cells below it.
    void FillDown(const ShownSelection& selection);
    // The selected cadets, or the current one when none is selected, go; their names (trimmed), in the order shown.
    QStringList RemoveCadets(const ShownSelection& selection);
    // A blank cadet before the current row (after the last without one); its row as shown.
    int AddCadet(const QModelIndex& current);

    // Model rows (cadets only) of the selected cells, in the order shown.
    std::vector<int> SelectedCadets(const ShownSelection& selection) const;

  private:
    // The model's rows from a shown row on, with the rows a paste adds after the last.
    std::vector<int> RowsShownFrom(int shownRow, std::size_t count, int& rowsAdded) const;
    // For each whole row pasted, the cadet of its name (the first, when several have it), else a row added after the
    // last.
    std::vector<int> RowsByName(const std::vector<std::vector<std::string>>& block, int& rowsAdded) const;
    // The model's cell of a shown cell, when it is an entered cell of a cadet.
    std::optional<QModelIndex> EnteredCell(const QModelIndex& shownCell) const;

    ClassSheetModel& model_;
    const SheetSortFilter& shown_;
    QUndoStack& undoStack_;
};

}  // namespace classsheet
