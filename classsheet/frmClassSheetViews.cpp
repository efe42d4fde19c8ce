// The class sheet's window with a class book open, beside the table: the current cadet's history, the class's
// trend in the summary and who is due; and the book's progress report, printed or written as a PDF file.

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "classbook/Progress.h"
#include "classsheet/BookDocument.h"
#include "classsheet/DuePanel.h"
#include "classsheet/HistoryPanel.h"
#include "classsheet/SummaryPanel.h"
#include "classsheet/frmClassSheet.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "roster/Limits.h"

namespace classsheet {
namespace {

// The trend and the due list read every date and cadet of the book (a fifth of a second for 10,000 cadets over
// eight dates): read once the cursor has come to rest, and the due list only while its tab is shown.
constexpr int kBookFiguresDelayMs = 250;

}  // namespace

QWidget* frmClassSheet::BuildSidePanels() {
    tabSide_ = new QTabWidget(this);
    tabSide_->setObjectName(QStringLiteral("tabSide"));
    tabSide_->setAccessibleName(tr("Beside the table"));
    tabSide_->tabBar()->setAccessibleName(tr("Summary, history and who is due"));
    tabSide_->addTab(summary_, tr("Summary"));
    history_ = new HistoryPanel(tabSide_);
    tabSide_->addTab(history_, tr("History"));
    due_ = new DuePanel(tabSide_);
    tabSide_->addTab(due_, tr("Who is due"));

    bookFiguresTimer_ = new QTimer(this);
    bookFiguresTimer_->setSingleShot(true);
    bookFiguresTimer_->setInterval(kBookFiguresDelayMs);
    connect(bookFiguresTimer_, &QTimer::timeout, this, &frmClassSheet::RefreshBookFigures);
    connect(this, &frmClassSheet::BookChanged, this, &frmClassSheet::ShowBookPanels);
    connect(tabSide_, &QTabWidget::currentChanged, this, [this] {
        if (dueStale_ && tabSide_->currentWidget() == due_) RefreshBookFigures();
    });
    return tabSide_;
}

void frmClassSheet::BuildProgressActions() {
    bookMenu_->addSeparator();
    AddCommand(*bookMenu_, "actPrintProgress", tr("&Print Progress Report…"), {}, [this] { PrintProgress(); });
    AddCommand(*bookMenu_, "actExportProgress", tr("Export Progress Report as P&DF…"), {},
               [this] { ExportProgressPdf(); });
}

void frmClassSheet::ShowBookPanels() {
    const bool open = book_->IsOpen();
    tabSide_->setTabVisible(tabSide_->indexOf(history_), open);
    tabSide_->setTabVisible(tabSide_->indexOf(due_), open);
    findChild<QAction*>(QStringLiteral("actPrintProgress"))->setEnabled(open);
    findChild<QAction*>(QStringLiteral("actExportProgress"))->setEnabled(open);
    history_->ShowCadet(Book(), CurrentCadet());
    if (!open) {
        // A roster has no trend or due list: nothing of a book is left showing.
        bookFiguresTimer_->stop();
        RefreshBookFigures();
        return;
    }
    bookFiguresTimer_->start();
}

void frmClassSheet::RefreshBookFigures() {
    dueStale_ = book_->IsOpen() && tabSide_->currentWidget() != due_;
    if (!dueStale_) due_->ShowBook(book_->IsOpen() ? book_ : nullptr, !book_->IsReadOnly());
    if (!book_->IsOpen()) return summary_->HideTrend();
    // The trend of the latest dates: the sheet reads the date shown, never the whole book.
    const classbook::Result<std::vector<classbook::DateFigures>> dates =
        book_->Book()->Dates(static_cast<std::int64_t>(roster::kMaxDatesListed));
    if (const auto* error = std::get_if<classbook::BookError>(&dates)) {
        summary_->HideTrend();
        statusBar()->showMessage(tr("The class trend cannot be read: %1").arg(MessageOf(*error)));
        return;
    }
    summary_->ShowTrend(report::TrendOf(std::get<std::vector<classbook::DateFigures>>(dates)));
}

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

void frmClassSheet::PrintProgress() {
    const std::optional<report::ProgressReport> progressReport = ProgressReportOfBook();
    if (!progressReport) return;
    PrintReport(tr("progress report"), [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
        return report::RenderProgressReport(device, *progressReport, progress);
    });
}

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
