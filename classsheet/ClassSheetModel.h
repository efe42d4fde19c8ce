#pragma once

// The class sheet's table: one row per cadet, the roster's seven columns as typed and the scores
// they give, with one blank row at the end where a new cadet is typed. Every change the user makes
// goes through the undo stack; the commands change the rows through the Write… operations.

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

#include "charts/Scoring.h"
#include "classsheet/SheetRow.h"

class QUndoStack;

namespace classsheet {

// Scores one cadet's results; the sheet reads the charts through it.
using Scorer = std::function<charts::ScoreSummary(const charts::Results&)>;

// What the sort of a column compares (a number where the column holds one) and the filter tests.
inline constexpr int kSortRole = Qt::UserRole;
inline constexpr int kFailedRole = Qt::UserRole + 1;  // true for a scored cadet who failed
inline constexpr int kNewRowRole = Qt::UserRole + 2;  // true for the blank row at the end

// The colours Fitmark shows a verdict in, and the marks of cells that keep a row from scoring.
inline const QColor kPureRed{255, 0, 0};
inline const QColor kPureGreen{0, 255, 0};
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

    // A whole roster in place of the present one, with a fresh undo history.
    void SetRoster(const Roster& roster);
    // Every cadet's texts, the blank rows left out.
    Roster EnteredRoster() const;

    // Undoable steps: blank cadets inserted at a row, cadets removed, and a block of texts written
    // from a cell on (rows added below the last as needed), as a spreadsheet pastes it.
    void AddCadets(int at, int count);
    void RemoveCadets(std::vector<int> rows);
    void PasteBlock(int row, int column, const std::vector<std::vector<QString>>& block);

    // The gender the row's cell reads as; male until it reads.
    charts::Gender GenderOf(int row) const;

    // The pull-ups column's caption follows the gender of the cadet being worked on, as Fitmark's
    // main window switches its caption.
    void SetCaptionGender(charts::Gender gender);

    // Used by the undo commands: each changes the rows and tells the views.
    void WriteCell(int row, int column, const std::string& text);
    void WriteRows(int at, const Roster& roster);
    Roster TakeRows(int at, int count);

  signals:
    // A cadet's score, or the set of cadets, has changed.
    void ScoresChanged();

  private:
    void Rescore(SheetRow& row) const;
    void RowsChanged(int first, int last);
    QVariant Display(const SheetRow& row, int column) const;
    QVariant SortKey(const SheetRow& row, int column) const;

    Scorer scorer_;
    QUndoStack& undoStack_;
    std::vector<SheetRow> rows_;
    charts::Gender captionGender_ = charts::Gender::Male;
};

}  // namespace classsheet
