#pragma once

// The class sheet's window: the roster as a table that scores each cadet as the results are typed,
// the class summary beside it, and the roster's files (open, save, export scored). It opens a class book as it
// opens a roster: one test date at a time, every edit kept in the book at once. The window builds the widgets and
// routes the commands; the roster's file is RosterDocument's, the book BookDocument's, the edits over the rows as
// shown SheetEdits', and the class report is assembled in SheetReport.

#include <QMainWindow>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classbook/ClassBook.h"
#include "classsheet/ProgressDialog.h"
#include "classsheet/RosterFile.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/SheetEdits.h"
#include "report/ClassReport.h"
#include "report/DueListReport.h"
#include "report/ProgressReport.h"
#include "roster/ScoringCharts.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;

namespace classsheet {

class BookCheck;
class BookDocument;
class ClassSheetModel;
class RosterDocument;
class SheetSortFilter;
class SheetTableView;
class SummaryPanel;
class HistoryPanel;
class DuePanel;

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

    // Opens the class book on its latest test date (see OpenRoster); a book another program is changing, or one
    // whose file cannot be written, opens read-only, which the title and the status bar say.
    bool OpenBook(const QString& path);
    // Shows the book again as it is when another program has changed it (its dates and the date shown). A timer
    // calls it every second while a book is open; a cell being edited, or a dialog, waits for the next time.
    void WatchBook();

    // The class book open, if any, the test date shown and the book's cadet of the current row, for the panels
    // beside the table; BookChanged says when any of them, or the book's content, has changed.
    const classbook::ClassBook* Book() const;
    std::optional<classbook::Date> BookDate() const;
    std::optional<classbook::CadetId> CurrentCadet() const;
    bool IsBookReadOnly() const;

    // Sized for a screen whose work area (the screen less its taskbar) is `available`: the default size where it fits,
    // else the whole work area, placed inside it. The window is made so that it can be as small as a 1366×768 laptop's
    // work area at 150 % (kSmallestSize).
    void FitToScreen(const QRect& available);

    ClassSheetModel& Model() { return *model_; }
    const QString& RosterPath() const;
    bool HasUnsavedChanges() const { return !undoStack_.isClean(); }

  signals:
    // A class book was opened or closed, its content changed, another test date is shown, or the current row is
    // another cadet.
    void BookChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Layout (frmClassSheet.cpp).
    void BuildTable();
    void FitColumnsToCaptions();
    // On a narrow screen the name column gives up room, down to a short name's width, so that the total, the verdict
    // and the distance beside the results stay in view; it takes the room back as the table widens.
    void KeepVerdictInView();
    // The total, the verdict and the distance shown after the results, before the points of each test.
    void ShowVerdictBesideResults();
    // The table as wide as it needs to show the verdict, the panel beside it the rest (its own width at most, none
    // when too little is left); a width the grader dragged it to is kept instead.
    void ArrangeSidePanel(int windowWidth);
    // The width the table takes to show every column up to this one as shown, with its row numbers and scroll bar.
    int TableWidthThrough(int column) const;
    void BuildActions();
    // A menu entry that runs a command: the value of a cell being edited is taken first, as Enter would take it.
    QAction* AddCommand(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys,
                        std::function<void()> run);
    // A menu entry that acts on the table's cells as they stand (copy, paste, undo): an editor keeps its own keys.
    QAction* AddEdit(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys,
                     std::function<void()> run);
    // The one place that takes a cell editor's value before a command runs.
    void CommitEdit();
    ShownSelection Selection() const;
    void CurrentCellChanged(const QModelIndex& current);
    void RefreshSummary();
    // The next cadet whose name holds the find box's text made current (after the current row, or the shown row
    // given), in the current cell's column; false when there is none.
    bool FindNext();
    bool FindFrom(int afterRow);
    void SortByCurrentColumn();
    void ShowPutBack(const QList<int>& rows);
    // A failure as a message box and the status bar.
    void ShowFailure(const QString& title, const QString& text);

    // The roster's file and the class report (frmClassSheetFiles.cpp).
    void NewRoster();
    void Open();
    void OpenRecent(const QString& path);
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString& path);
    void ExportScored();
    void Print();
    void ExportPdf();
    // A report painted onto a device (a printer or a PDF file), telling its progress.
    using RenderReport = std::function<report::RenderOutcome(QPagedPaintDevice&, const report::ReportProgress&)>;
    // The report (`what` names it in messages: "class report") on the printer the user picks, or in the PDF file the
    // user names (suggested first); how it went in the status bar or a message.
    void PrintReport(const QString& what, const RenderReport& render);
    void ExportReportPdf(const QString& what, const QString& dialogTitle, const QString& pdfTitle,
                         const QString& suggested, const RenderReport& render);
    // The report of the cadets the user chooses who score; nothing when there is none (the user has been told).
    std::optional<report::ClassReport> ReportOfSheet();
    void TellLeftOut(const std::vector<int>& rows, const QString& where);
    // The files the sheet reads (the open roster unless it is the one written, the open book): never an output.
    std::vector<std::string> OpenFiles(bool withRoster = true) const;
    // The book open, else the roster: save dialogs start beside it.
    QString FileInUse() const;
    // The file the grader names to save to, the dialog started beside the file in use (a suggested bare name is
    // put there), or in Documents when none is open.
    std::optional<QString> AskSaveBeside(const QString& title, const QString& suggested, const char* filter,
                                         const QString& suffix);
    // The roster's rows read from the file, with a progress dialog; nothing after a message or a cancel.
    std::optional<OpenedRoster> ReadWithProgress(const QString& path);
    // A roster's rows on the sheet, from the top, with a fresh undo history.
    void ShowRows(const RosterTexts& rows, const std::vector<std::string>& lineFaults = {});
    void ChangedOnDisk(bool removed);
    // Offers the recovery copy of the roster just opened; true when its changes were taken.
    bool OfferRecovery(const QString& rosterPath, const RosterTexts& onDisk);
    // True when nothing unsaved is at stake, or the user saved it or let it go.
    bool MayDiscardChanges();
    void ShowRosterFile();
    void FillRecentMenu();

    // The class book (frmClassSheetBook.cpp).
    void BuildBookActions();
    void CloseBook();
    // Starts the full check of the book opened last at the table's first paint after its opening.
    void CheckBookAfterPaint(QObject* watched, QEvent* event);
    // The full check found the open book damaged: it is made read-only, and the user told why.
    void BookDamaged(const classbook::BookError& error);
    // The book's dates in the chooser, with `day` chosen (the latest when none), and that date shown.
    void FillDates(std::optional<classbook::Date> day);
    // The status bar's note on a book opened: its test dates, and how many of them the chooser lists.
    QString OpenedNote(const QString& fileName) const;
    void ShowDate(int chooserIndex);
    // The book's commands enabled as the book allows, and the model read-only unless the date shown may change.
    void ApplyBookState();
    void StepRefused(const QString& why);
    void NewTestDate();
    void ImportTestDate();
    void ExportTestDate();
    void SaveBookCopy();
    void MoveTestDate();
    // Shows a test date typed, one of those the chooser does not list among the latest included.
    void ShowTestDate();
    void DeleteTestDate();
    // The current row's cadet merged into another cadet of the book, or leaving the class.
    void MergeCadet();
    void LeaveClass();
    // The book's cadet of the current row; nothing, after saying so in the status bar, when the row is none.
    std::optional<classbook::BookCadet> CurrentBookCadet();
    // The book's dates and the date shown read again, the cursor kept where it stood.
    void RefreshBook();
    // Whether a day after today is meant (asked); true for any other day.
    bool ConfirmDay(classbook::Date day);
    // The rows of the roster to record (those the grader left out gone) and the cadet chosen for each (a new
    // cadet: nothing); nothing after a cancel.
    struct DecidedCadets {
        std::vector<roster::ScoredCadet> Cadets;
        std::vector<std::optional<classbook::CadetId>> Chosen;
    };
    std::optional<DecidedCadets> DecideCadets(const std::vector<roster::ScoredCadet>& cadets);
    void CurrentRowChanged(int row);
    bool FailOnBook(const QString& title, const std::optional<classbook::BookError>& error);

    // The class book's panels and its progress report (frmClassSheetViews.cpp).
    // The summary and, with a book open, the history and who is due, as tabs beside the table.
    QWidget* BuildSidePanels();
    void BuildProgressActions();
    // View's entries for the tabs beside the table, and the key between the table and them.
    void BuildPanelActions(QMenu& view);
    // The panel's tab shown and the focus in it (its first control).
    void ShowPanel(QWidget* panel);
    void GoToOtherPane();
    // The history of the current cadet at once; the class trend and who is due once a burst of changes is over.
    void ShowBookPanels();
    void RefreshBookFigures();
    // The panel beside the table widened, while the history or the due list is shown, until its table's columns are
    // all in view; back to its width with the summary.
    void FitSideToTab();
    // The panel as wide as it was with the summary shown (kept between runs as such).
    void SideBackToSummaryWidth();
    void PrintProgress();
    // The due list alone, as of the day the panel shows, printed or written as CSV.
    std::optional<report::DueListReport> DueListOfBook();
    void PrintDueList();
    void ExportDueList();
    void ExportProgressPdf();
    // The progress report of the two dates the user picks; nothing after a cancel or a message.
    std::optional<report::ProgressReport> ProgressReportOfBook();

    const roster::ScoringCharts& charts_;
    QUndoStack undoStack_;
    ClassSheetModel* model_ = nullptr;
    SheetSortFilter* shown_ = nullptr;
    std::unique_ptr<SheetEdits> edits_;
    RosterDocument* roster_ = nullptr;
    BookDocument* book_ = nullptr;
    SheetTableView* table_ = nullptr;
    QWidget* tableViewport_ = nullptr;  // the table's viewport, whose resizes and paints the window watches
    int nameWidth_ = 0;                 // the name column's width where the table has room for it
    SummaryPanel* summary_ = nullptr;
    QLineEdit* txtFind_ = nullptr;
    QLabel* lblFile_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QTimer* summaryTimer_ = nullptr;
    QList<QKeySequence> commandKeys_;
    ReportChoices reportChoices_;

    QMenu* bookMenu_ = nullptr;
    QToolBar* dateBar_ = nullptr;
    QComboBox* cboDate_ = nullptr;
    QTimer* bookWatch_ = nullptr;
    BookCheck* bookCheck_ = nullptr;
    QString checkAfterPaint_;  // the book whose full check waits for the table's next paint
    int currentRow_ = -1;

    QSplitter* splitter_ = nullptr;
    QTabWidget* tabSide_ = nullptr;
    HistoryPanel* history_ = nullptr;
    DuePanel* due_ = nullptr;
    QTimer* bookFiguresTimer_ = nullptr;
    bool dueStale_ = false;  // the book changed while the due list was not shown
    int summaryWidth_ = -1;  // the panel's width with the summary shown, while a wider tab is shown
    ProgressChoices progressChoices_;
};

}  // namespace classsheet
