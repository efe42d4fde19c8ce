#pragma once

// The class sheet's table: one row per cadet, the roster's seven columns as typed and the scores
// they give, with one blank row at the end where a new cadet is typed. Every change the user makes
// goes through the undo stack; the commands change the rows through the Write… operations.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "charts/DisplayConstants.h"
#include "charts/Scoring.h"
#include "classbook/ClassBook.h"
#include "classsheet/SheetRow.h"

class QUndoStack;

namespace classsheet {

// Scores one cadet's results; the sheet reads the charts through it.
using Scorer = std::function<charts::ScoreSummary(const charts::Results&)>;

// What the sort of a column compares (a number where the column holds one) and the filter tests.
inline constexpr int kSortRole = Qt::UserRole;
inline constexpr int kFailedRole = Qt::UserRole + 1;     // true for a scored cadet who failed
inline constexpr int kNewRowRole = Qt::UserRole + 2;     // true for the blank row at the end
inline constexpr int kCellStateRole = Qt::UserRole + 3;  // an entered cell's CellState, as an int
inline constexpr int kNotScoredRole = Qt::UserRole + 4;  // true for a cadet whose row holds something but no score

// The colours Fitmark shows a verdict in, and the marks of cells: red for what keeps a row from scoring
// (unreadable or implausible), yellow for what is missing or asks for a look (a duplicate name, a line of
// the file that was not read as it stands, an implausible value the grader accepted, a gender unlike the one on the
// class book's date before).
inline const QColor kPureRed{charts::kPureRed.Red, charts::kPureRed.Green, charts::kPureRed.Blue};
inline const QColor kPureGreen{charts::kPureGreen.Red, charts::kPureGreen.Green, charts::kPureGreen.Blue};
inline const QColor kUnreadableMark{255, 190, 190};
inline const QColor kMissingMark{255, 240, 180};

class ClassSheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    ClassSheetModel(Scorer scorer, QUndoStack& undoStack, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of an entered cell, as one undoable step; the row is rescored at once.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The cadets (the blank row at the end not counted).
    int CadetCount() const { return static_cast<int>(rows_.size()); }
    const SheetRow& Cadet(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    bool IsNewRow(int row) const { return row == CadetCount(); }

    // A whole roster in place of the present one, with a fresh undo history. lineFaults, when given, holds
    // for each row how its line of the file was not read as it stands (empty when it was); the row's name
    // cell is marked with it until the row is edited.
    void SetRoster(const RosterTexts& roster, const std::vector<std::string>& lineFaults = {});
    // The name cells of the rows marked with how their lines of the file were not read as they stand (see SetRoster),
    // for rows put in by a step of the undo history (a reload).
    void MarkLineFaults(const std::vector<std::string>& lineFaults);
    // Every cadet's texts, the blank rows left out (a row whose extra fields hold something is kept).
    RosterTexts EnteredRoster() const;

    // Undoable steps: blank cadets inserted at a row, and cadets removed.
    void AddCadets(int at, int count);
    void RemoveCadets(std::vector<int> rows);

    // True when the cell holds a result outside its test's plausible range that is not yet accepted.
    bool IsImplausible(int row, int column) const;
    // Accepts the cell's implausible result as typed, as one undoable step ("Accept Implausible Value"): the
    // result gets the accept mark ("2.06!", kept in the saved roster) and the row is scored. False, and
    // nothing done, for a cell that is not implausible.
    bool AcceptImplausible(int row, int column);

    // The genders of the cadets' names on the test date before the one shown (ClassBook::GendersBefore): a row whose
    // gender reads as the other one is marked for a look (CellState::Differs) and still scores. SetRoster forgets
    // them.
    void SetEarlierGenders(classbook::EarlierGenders genders);

    // The gender the row's cell reads as; male until it reads.
    charts::Gender GenderOf(int row) const;

    // The pull-ups column's caption follows the gender of the cadet being worked on, as Fitmark's
    // main window switches its caption.
    void SetCaptionGender(charts::Gender gender);

    // Used by the undo commands: each changes the rows and tells the views.
    void WriteCell(int row, int column, const std::string& text);
    void WriteRows(int at, const RosterTexts& roster);
    RosterTexts TakeRows(int at, int count);
    // Removed cadets put back, each at its row (ascending), as the undo of a removal; CadetsPutBack tells the views.
    void PutBack(const std::vector<int>& rows, const RosterTexts& cadets);

    // A sheet that may be read but not changed (a class book another program is changing): no cell is editable.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool IsReadOnly() const { return readOnly_; }

  signals:
    // A cadet's score, or the set of cadets, has changed.
    void ScoresChanged();
    // The rows as the Write… operations change them, for a copy kept elsewhere (a class book): rows put in, rows
    // taken out, a row's cell written.
    void RowsPut(int at, int count);
    void RowsTaken(int at, int count);
    void RowWritten(int row);
    // Cadets removed before are back at these rows (ascending): a view that sorts puts them in their places.
    void CadetsPutBack(const QList<int>& rows);

  private:
    void Rescore(SheetRow& row) const;
    // Marks the gender cell of a row whose gender differs from the name's on the earlier test date.
    void MarkGender(SheetRow& row) const;
    // Marks the name cell of a row whose name is otherwise in order: the fault of its line, else a duplicate.
    void MarkName(SheetRow& row) const;
    void CountName(const std::string& key, int change);
    // Marks the names of every row whose key is among keys again, and tells the views of those that changed.
    void RemarkNames(const std::unordered_set<std::string>& keys);
    void RowsChanged(int first, int last);
    QVariant Display(const SheetRow& row, int column) const;
    QVariant SortKey(const SheetRow& row, int column) const;
    // The cell as a screen reader says it ("Flexed-arm hang: 46"), and what its verdict colour means.
    QString Spoken(int row, int column) const;
    QVariant Verdict(const SheetRow& row, int column) const;

    Scorer scorer_;
    QUndoStack& undoStack_;
    std::vector<SheetRow> rows_;
    std::unordered_map<std::string, int> nameCounts_;  // cadets by NameKey, empty names left out
    classbook::EarlierGenders earlierGenders_;
    charts::Gender captionGender_ = charts::Gender::Male;
    bool readOnly_ = false;
};

}  // namespace classsheet
