// The class sheet's window with a class book open, beside the table: the current cadet's history, the class's
// trend in the summary and who is due; and the book's progress report, printed or written as a PDF file.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "classbook/Progress.h"
#include "classsheet/BookDocument.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/DuePanel.h"
#include "classsheet/HistoryPanel.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/SummaryPanel.h"
#include "classsheet/frmClassSheet.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "report/DueListReport.h"
#include "roster/Limits.h"

namespace classsheet {
namespace {

// The trend and the due list read every date and cadet of the book (a fifth of a second for 10,000 cadets over
// eight dates): read once the cursor has come to rest, and the due list only while its tab is shown.
constexpr int kBookFiguresDelayMs = 250;

}  // namespace

// Builds the tab widget beside the table and returns it. summary_ must already exist, because it
// is added here but not created here. The history and due panels are created here. The single-shot
// timer is restarted on each BookChanged by ShowBookPanels, so a run of changes within
// kBookFiguresDelayMs leads to only one read of the book's figures.
QWidget* frmClassSheet::BuildSidePanels() {
    tabSide_ = new QTabWidget(this);
    tabSide_->setObjectName(QStringLiteral("tabSide"));
    tabSide_->setAccessibleName(tr("Beside the table"));
    tabSide_->tabBar()->setAccessibleName(tr("Summary, history and who is due"));
    // Alt+S, Alt+H and Alt+W reach the tabs from anywhere in the window.
    tabSide_->addTab(summary_, tr("&Summary"));
    history_ = new HistoryPanel(tabSide_);
    tabSide_->addTab(history_, tr("&History"));
    due_ = new DuePanel(tabSide_);
    tabSide_->addTab(due_, tr("&Who is due"));
    // A tab's access key shows it and takes the focus into it, as F6 does (eventFilter).
    tabSide_->tabBar()->installEventFilter(this);

    bookFiguresTimer_ = new QTimer(this);
    bookFiguresTimer_->setSingleShot(true);
    bookFiguresTimer_->setInterval(kBookFiguresDelayMs);
    connect(bookFiguresTimer_, &QTimer::timeout, this, &frmClassSheet::RefreshBookFigures);
    // Each change of book first updates the panels that are cheap to fill; the trend and the due
    // list wait for the timer.
    connect(this, &frmClassSheet::BookChanged, this, &frmClassSheet::ShowBookPanels);
    // RefreshBookFigures skips the due list while its tab is hidden and sets dueStale_, so the
    // list is read here when that tab is brought forward. Then the side is resized to fit the new
    // tab.
    connect(tabSide_, &QTabWidget::currentChanged, this, [this] {
        if (dueStale_ && tabSide_->currentWidget() == due_) RefreshBookFigures();
        FitSideToTab();
    });
    return tabSide_;
}

// Adds one Show command for each of the three panels, with no keys, and adds the command that
// moves between the two panes.
void frmClassSheet::BuildPanelActions(QMenu& view) {
    view.addSeparator();
    // Pairs each action's object name and menu text with its panel; each lambda captures the panel
    // pointer by value.
    const struct {
        const char* Name;
        QString Text;
        QWidget* Panel;
    } panels[] = {{"actShowSummary", tr("Show S&ummary"), summary_},
                  {"actShowHistory", tr("Show &History"), history_},
                  {"actShowDue", tr("Show &Who Is Due"), due_}};
    for (const auto& panel : panels)
        AddCommand(view, panel.Name, panel.Text, {}, [this, widget = panel.Panel] { ShowPanel(widget); });
    // F6 and Ctrl+Tab go between the table and the tab beside it, as panes go in other programs; each table keeps Tab
    // for its own cells.
    QAction* other = AddCommand(view, "actOtherPane", tr("Go to the &Other Pane"), QKeySequence(Qt::Key_F6),
                                [this] { GoToOtherPane(); });
    // The Shift forms do the same as the plain keys, since GoToOtherPane only switches between two
    // panes.
    other->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab),
                         QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    // WindowShortcut lets the keys work whether the focus is in the table or in a tab.
    other->setShortcutContext(Qt::WindowShortcut);
    // commandKeys_ grows by these four keys, and the table is given the whole grown list.
    table_->SetCommandKeys(commandKeys_ << other->shortcuts());
}

// The history and due tabs are hidden while no book is open, so asking for them then only leaves a
// status message. Otherwise the tab is brought forward and the focus goes to the first widget
// after it in the focus chain, but only if that widget lies inside the panel; if not, the focus
// stays on the panel itself.
void frmClassSheet::ShowPanel(QWidget* panel) {
    if (!tabSide_->isTabVisible(tabSide_->indexOf(panel))) {
        statusBar()->showMessage(tr("The history and who is due are shown with a class book open."));
        return;
    }
    tabSide_->setCurrentWidget(panel);
    panel->setFocus();
    if (QWidget* next = panel->nextInFocusChain(); next && panel->isAncestorOf(next)) next->setFocus();
}

// Focus inside the tab widget goes back to the table; focus anywhere else goes into the current
// tab.
void frmClassSheet::GoToOtherPane() {
    if (tabSide_->isAncestorOf(QApplication::focusWidget()))
        table_->setFocus();
    else
        ShowPanel(tabSide_->currentWidget());
}

// The menu commands and the due panel's own print and export requests lead to the same two
// methods.
void frmClassSheet::BuildProgressActions() {
    bookMenu_->addSeparator();
    AddCommand(*bookMenu_, "actPrintProgress", tr("&Print Progress Report…"), {}, [this] { PrintProgress(); });
    AddCommand(*bookMenu_, "actExportProgress", tr("Export Progress Report as P&DF…"), {},
               [this] { ExportProgressPdf(); });
    AddCommand(*bookMenu_, "actPrintDue", tr("Print &Due List…"), {}, [this] { PrintDueList(); });
    AddCommand(*bookMenu_, "actExportDue", tr("Export Due List as CS&V…"), {}, [this] { ExportDueList(); });
    connect(due_, &DuePanel::PrintAsked, this, [this] { PrintDueList(); });
    connect(due_, &DuePanel::ExportAsked, this, [this] { ExportDueList(); });
}

// Runs on each BookChanged. The actions are found by the object names that BuildProgressActions
// gives them, so it must have run first. The history follows the current cadet at once, while the
// trend and the due list wait for the timer.
void frmClassSheet::ShowBookPanels() {
    const bool open = book_->IsOpen();
    tabSide_->setTabVisible(tabSide_->indexOf(history_), open);
    tabSide_->setTabVisible(tabSide_->indexOf(due_), open);
    findChild<QAction*>(QStringLiteral("actPrintProgress"))->setEnabled(open);
    findChild<QAction*>(QStringLiteral("actExportProgress"))->setEnabled(open);
    findChild<QAction*>(QStringLiteral("actPrintDue"))->setEnabled(open);
    findChild<QAction*>(QStringLiteral("actExportDue"))->setEnabled(open);
    history_->ShowCadet(Book(), CurrentCadet());
    FitSideToTab();
    if (!open) {
        // A roster has no trend or due list: nothing of a book is left showing.
        bookFiguresTimer_->stop();
        RefreshBookFigures();
        return;
    }
    bookFiguresTimer_->start();
}

// dueStale_ is true only when a book is open and the due tab is not shown; in that case the due
// list is left as it was. With no book open, the due panel is given nullptr, which empties it. The
// second argument is true unless the book is read-only.
void frmClassSheet::RefreshBookFigures() {
    dueStale_ = book_->IsOpen() && tabSide_->currentWidget() != due_;
    if (!dueStale_) {
        due_->ShowBook(book_->IsOpen() ? book_ : nullptr, !book_->IsReadOnly());
        FitSideToTab();
    }
    // HideTrend returns void, so its call can be returned from this void method.
    if (!book_->IsOpen()) return summary_->HideTrend();
    // The trend of the latest dates: the sheet reads the date shown, never the whole book.
    const classbook::Result<std::vector<classbook::DateFigures>> dates =
        book_->Book()->Dates(static_cast<std::int64_t>(roster::kMaxDatesListed));
    // A failed read hides the trend and reports the error in the status bar, without a dialog.
    if (const auto* error = std::get_if<classbook::BookError>(&dates)) {
        summary_->HideTrend();
        statusBar()->showMessage(tr("The class trend cannot be read: %1").arg(MessageOf(*error)));
        return;
    }
    summary_->ShowTrend(report::TrendOf(std::get<std::vector<classbook::DateFigures>>(dates)));
}

// A summaryWidth_ of -1 means no width is saved. Otherwise the side gets back its saved width and
// the table takes the rest, so the total stays the same. For example, sizes {600, 400} with 300
// saved become {700, 300}. The saved width is then forgotten.
void frmClassSheet::SideBackToSummaryWidth() {
    const QList<int> sizes = splitter_->sizes();
    if (summaryWidth_ >= 0) splitter_->setSizes({sizes[0] + sizes[1] - summaryWidth_, summaryWidth_});
    summaryWidth_ = -1;
}

// Widens the side so that the current tab's table shows all of its columns. The width the summary
// had is saved the first time, so that SideBackToSummaryWidth can restore it. missing is the
// header's length less the viewport's width. For example, sizes {700, 300}, a header of 420 and a
// viewport of 280 give missing 140. The side becomes min(440, widest), and with
// TableWidthThrough(kName) = 250, widest is 750, so the sizes become {560, 440}.
void frmClassSheet::FitSideToTab() {
    const QList<int> sizes = splitter_->sizes();
    const auto* table = tabSide_->currentWidget()->findChild<QTableWidget*>();
    if (tabSide_->currentWidget() == summary_ || table == nullptr) return SideBackToSummaryWidth();
    // A side collapsed to zero is left closed rather than opened again.
    if (sizes[1] == 0) return;  // the grader has closed the panel
    const int missing = table->horizontalHeader()->length() - table->viewport()->width();
    if (missing <= 0 || !table->isVisible()) return;
    if (summaryWidth_ < 0) summaryWidth_ = sizes[1];
    // The sheet keeps its names in view, so that the grader sees whose history it is.
    const int widest = sizes[0] + sizes[1] - TableWidthThrough(kName);
    const int side = std::min(sizes[1] + missing, widest);
    splitter_->setSizes({sizes[0] + sizes[1] - side, side});
}

// Returns nullopt when no book is open, when reading fails, when there are no dates, or when the
// dialog is cancelled; only a cancel shows no message. The dialog is offered the book's days as
// QDates. The choices are kept for the next report, and the class name defaults once from
// reportChoices_. ReadProgress is given the chosen range and today.
std::optional<report::ProgressReport> frmClassSheet::ProgressReportOfBook() {
    if (!book_->IsOpen()) return std::nullopt;
    const classbook::ClassBook& book = *book_->Book();
    const classbook::Result<std::vector<classbook::Date>> days = book_->Days();
    if (const auto error = ErrorIn(days)) {
        ShowFailure(tr("No Report"), MessageOf(*error));
        return std::nullopt;
    }
    std::vector<QDate> dates;
    for (const classbook::Date& day : std::get<std::vector<classbook::Date>>(days))
        dates.push_back(report::ToQDate(day));
    if (dates.empty()) {
        ShowFailure(tr("No Report"), tr("The class book has no test dates yet, so there is no progress to report."));
        return std::nullopt;
    }
    if (progressChoices_.ClassName.isEmpty()) progressChoices_.ClassName = reportChoices_.ClassName;
    const std::optional<ProgressChoices> choices = AskProgressChoices(this, dates, progressChoices_);
    if (!choices) return std::nullopt;
    progressChoices_ = *choices;
    classbook::Result<classbook::BookProgress> progress =
        classbook::ReadProgress(book, report::FromQDate(choices->From), report::FromQDate(choices->To),
                                report::FromQDate(QDate::currentDate()));
    if (const auto* error = std::get_if<classbook::BookError>(&progress)) {
        ShowFailure(tr("No Report"), MessageOf(*error));
        return std::nullopt;
    }
    return report::ProgressReport{std::move(std::get<classbook::BookProgress>(progress)),
                                  QFileInfo(book_->Path()).fileName(), choices->ClassName};
}

// The as-of day comes from the due panel; text that is not a day ends this here with a message.
std::optional<report::DueListReport> frmClassSheet::DueListOfBook() {
    if (!book_->IsOpen()) return std::nullopt;
    const std::optional<classbook::Date> asOf = due_->AsOf();
    if (!asOf) {
        ShowFailure(tr("No Due List"), tr("The day of Due as of is not a day: type it as YYYY-MM-DD, as 2026-11-30."));
        return std::nullopt;
    }
    const classbook::ClassBook& book = *book_->Book();
    const classbook::ClassBook::Snapshot snapshot(book);
    const classbook::Result<int> months = book.DueMonths();
    const classbook::Result<std::vector<classbook::DueEntry>> due = book.DueList(*asOf);
    // The months' error, if any, is reported before the due list's error.
    const std::optional<classbook::BookError> error = ErrorIn(months) ? ErrorIn(months) : ErrorIn(due);
    if (error) {
        ShowFailure(tr("No Due List"), MessageOf(*error));
        return std::nullopt;
    }
    return report::DueListOf(QFileInfo(book_->Path()).fileName(), *asOf, std::get<int>(months),
                             std::get<std::vector<classbook::DueEntry>>(due));
}

void frmClassSheet::PrintDueList() {
    const std::optional<report::DueListReport> dueList = DueListOfBook();
    if (!dueList) return;
    PrintReport(tr("due list"), [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
        return report::RenderDueList(device, *dueList, progress);
    });
}

void frmClassSheet::ExportDueList() {
    const std::optional<report::DueListReport> dueList = DueListOfBook();
    if (!dueList) return;
    // completeBaseName drops only the last suffix, so a book named class.9A.fitbook suggests a
    // name that starts with "class.9A-due-".
    const QString suggested = QFileInfo(book_->Path()).completeBaseName() + tr("-due-") +
                              report::DayText(dueList->AsOf) + QStringLiteral(".csv");
    const auto path = AskSaveBeside(tr("Export Due List as CSV"), suggested, kRosterFilter, QStringLiteral("csv"));
    if (!path) return;
    // SaveTextFile gives back failure text, which is shown together with the native path; an empty
    // result means the file was written.
    if (const auto failure = SaveTextFile(*path, classbook::DueListCsv(dueList->Due), OpenFiles())) {
        ShowFailure(tr("Cannot Export"),
                    tr("The due list cannot be written to %1.\n%2").arg(QDir::toNativeSeparators(*path), *failure));
        return;
    }
    // %n picks the singular or plural form from the number of due entries.
    statusBar()->showMessage(tr("Exported the %n cadet(s) due on %1 to %2.", nullptr, int(dueList->Due.size()))
                                 .arg(report::DayText(dueList->AsOf), QDir::toNativeSeparators(*path)));
}

void frmClassSheet::PrintProgress() {
    const std::optional<report::ProgressReport> progressReport = ProgressReportOfBook();
    if (!progressReport) return;
    PrintReport(tr("progress report"), [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
        return report::RenderProgressReport(device, *progressReport, progress);
    });
}

// The suggested name is the book's base name followed by "-progress.pdf". The report is rendered
// by the same call that printing uses.
void frmClassSheet::ExportProgressPdf() {
    const std::optional<report::ProgressReport> progressReport = ProgressReportOfBook();
    if (!progressReport) return;
    const QString suggested = QFileInfo(book_->Path()).completeBaseName() + tr("-progress.pdf");
    ExportReportPdf(tr("progress report"), tr("Export Progress Report as PDF"), tr("Progress Report"), suggested,
                    [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
                        return report::RenderProgressReport(device, *progressReport, progress);
                    });
}

}  // namespace classsheet
