#pragma once

// The class sheet's window: the roster as a table that scores each cadet as the results are typed,
// the class summary beside it, and the roster's files (open, save, export scored).

#include <QMainWindow>
#include <QUndoStack>

#include <optional>

#include "classsheet/RosterFile.h"
#include "classsheet/SheetDialogs.h"
#include "report/ClassReport.h"
#include "roster/ScoringCharts.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace classsheet {

class ClassSheetModel;
class ClassSheetFilter;
class RosterGuard;
class SheetTableView;
class SummaryPanel;

class frmClassSheet : public QMainWindow {
    Q_OBJECT
  public:
    // The charts score every row; the window keeps a reference to them.
    explicit frmClassSheet(const roster::ScoringCharts& charts, QWidget* parent = nullptr);
    ~frmClassSheet() override;

    // Opens the roster in place of the sheet (the user has been asked about unsaved changes already);
    // false when it is not opened, after a message saying why.
    bool OpenRoster(const QString& path);

    // Offers back the changes to a new roster that a run ended without saving (a crash); the start
    // of the program asks when it opens no roster.
    void OfferRecoveredNewRoster();

    ClassSheetModel& Model() { return *model_; }
    const QString& RosterPath() const { return rosterPath_; }
    bool HasUnsavedChanges() const { return !undoStack_.isClean(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildTable();
    void FitColumnsToCaptions();
    void BuildActions();
    QAction* AddAction(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys);
    void NewRoster();
    void Open();
    void OpenRecent(const QString& path);
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString& path);
    void ExportScored();
    void Print();
    void ExportPdf();
    // The report of every cadet who scores; nothing when there is none (the user has been told).
    std::optional<report::ClassReport> ReportOfSheet();
    void TellLeftOut(const std::vector<int>& rows, const QString& where);
    // The roster's rows read from the file, with a progress dialog; nothing after a message or a cancel.
    std::optional<OpenedRoster> ReadWithProgress(const QString& path);
    void Copy();
    void Paste();
    void ClearCells();
    void FillDown();
    // Model rows (cadets only) in the order shown: those shown, those selected, or all of them.
    std::vector<int> SelectedCadets() const;
    std::vector<int> AllCadetsInShownOrder() const;
    // The table's rows from a shown row on, as model rows, with the rows a paste adds after the last.
    std::vector<int> RowsShownFrom(int shownRow, std::size_t count, int& rowsAdded) const;
    void PushStep(QUndoCommand* step);
    void ChangedOnDisk(bool removed);
    void ScheduleRecovery();
    void WriteRecovery();
    void DropRecovery();
    // Offers the recovery copy of the roster just opened; true when its changes were taken.
    bool OfferRecovery(const QString& rosterPath, const Roster& onDisk);
    void AddCadet();
    void RemoveCadets();
    void FindNext();
    void SortByCurrentColumn();
    void ShowFailedOnly(bool failedOnly);
    // True when nothing unsaved is at stake, or the user saved it or let it go.
    bool MayDiscardChanges();
    void SetRosterPath(const QString& path);
    void ShowRosterFile();
    void RememberRecent(const QString& path);
    void FillRecentMenu();
    void CurrentCellChanged(const QModelIndex& current);
    void RefreshSummary();
    void Fail(const QString& title, const QString& text);

    const roster::ScoringCharts& charts_;
    QUndoStack undoStack_;
    ClassSheetModel* model_ = nullptr;
    ClassSheetFilter* filter_ = nullptr;
    SheetTableView* table_ = nullptr;
    SummaryPanel* summary_ = nullptr;
    QLineEdit* txtFind_ = nullptr;
    QLabel* lblFile_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QTimer* summaryTimer_ = nullptr;
    QTimer* recoveryTimer_ = nullptr;
    RosterGuard* guard_ = nullptr;
    QString rosterPath_;
    ReportChoices reportChoices_;
    bool recoveryFailed_ = false;
};

}  // namespace classsheet
