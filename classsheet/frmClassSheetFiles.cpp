// The class sheet's window with a roster: the roster's file (new, open, save, the recovery copy, changes made
// outside), the scored export, and the class report printed or written as a PDF file.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStatusBar>

#include "classsheet/BookDocument.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterDocument.h"
#include "classsheet/SheetCommands.h"
#include "classsheet/SheetReport.h"
#include "classsheet/SheetSortFilter.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/frmClassSheet.h"
#include "platform/gui/DialogStart.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"

namespace classsheet {
namespace {

// Handles the roster file for the class-sheet window and the reports made from it. Opening runs
// lock check, progress-backed read, replacing the rows, recording the file, and then the offer of
// a recovery copy. The undo stack's clean state stands for "the sheet matches the file": setClean
// marks a match, resetClean marks a difference that Undo cannot clear, and MayDiscardChanges
// checks it before anything replaces the sheet. Print and ExportPdf both build the report through
// ReportOfSheet and hand a render callback to PrintReport or ExportReportPdf, which feed it a
// ReportProgressDialog callback.
constexpr char kTitle[] = "Fitmark Class Sheet";
// ReadRosterFile reports a share from 0 to 1, and the dialog value is that share times this, so a
// share of 0.25 shows as 250 of 1000.
constexpr int kProgressSteps = 1000;
// The progress dialog only appears once the work has lasted this long, so quick reads and renders
// flash nothing on screen.
constexpr int kProgressDelayMs = 400;
constexpr int kLostNamed = 8;  // the differences a reload question names one by one

QString Title() {
    return QString::fromLatin1(kTitle);
}

// Shows how far a report has got, page by page; the user's Cancel breaks it off.
class ReportProgressDialog {
  public:
    // The range starts at 0 to 1 and is set to the real page count by the first callback; window
    // modality blocks only the parent window while rendering.
    ReportProgressDialog(QWidget* parent, const QString& what)
        : dialog_(QObject::tr("Rendering the %1...").arg(what), QObject::tr("Cancel"), 0, 1, parent) {
        dialog_.setObjectName(QStringLiteral("dlgReportProgress"));
        dialog_.setWindowTitle(Title());
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(kProgressDelayMs);
    }
    // The returned callback captures this, so it must not be called after the dialog object is
    // gone. Each call sets the maximum to the page count and the value to the pages done, and
    // returns false once Cancel was pressed.
    report::ReportProgress Callback() {
        return [this](int pagesDone, int pageCount) {
            dialog_.setMaximum(pageCount);
            dialog_.setValue(pagesDone);
            return !dialog_.wasCanceled();
        };
    }

  private:
    QProgressDialog dialog_;
};

}  // namespace

// With a class book open, the label and title name the book, its test date or "no test date", and
// read-only state, and the window is never marked modified. Otherwise they name the roster, or
// "New roster" when it has no path, and the [*] placeholder shows the modified mark while there
// are unsaved changes.
void frmClassSheet::ShowRosterFile() {
    if (book_->IsOpen()) {
        const QString path = book_->Path();
        const QString day = book_->Date() ? report::DayText(*book_->Date()) : tr("no test date");
        const QString state = book_->IsReadOnly() ? tr(" (read-only)") : QString();
        lblFile_->setText(QDir::toNativeSeparators(path) + state);
        setWindowTitle(QStringLiteral("%1, %2%3[*] - %4").arg(QFileInfo(path).fileName(), day, state, Title()));
        setWindowModified(false);
        return;
    }
    const QString& rosterPath = roster_->Path();
    const QString file = rosterPath.isEmpty() ? tr("New roster") : QDir::toNativeSeparators(rosterPath);
    lblFile_->setText(HasUnsavedChanges() ? tr("%1 (changed)").arg(file) : file);
    const QString name = rosterPath.isEmpty() ? tr("New roster") : QFileInfo(rosterPath).fileName();
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, Title()));
    setWindowModified(HasUnsavedChanges());
}

// Returns nothing when the read was cancelled or failed, and tells the user itself in both cases.
// ReadRosterFile's result is empty on cancel, holds a QString with the reason on failure, and
// otherwise holds the roster.
std::optional<OpenedRoster> frmClassSheet::ReadWithProgress(const QString& path) {
    QProgressDialog progress(tr("Opening %1...").arg(QFileInfo(path).fileName()), tr("Cancel"), 0, kProgressSteps,
                             this);
    progress.setObjectName(QStringLiteral("dlgProgress"));
    progress.setWindowTitle(Title());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    // Without this the dialog would close by itself when the value reaches the maximum; reset
    // below closes it in every case before any message is shown.
    progress.setAutoClose(false);
    const auto opened = ReadRosterFile(path, [&progress](double share) {
        progress.setValue(static_cast<int>(share * kProgressSteps));
        return !progress.wasCanceled();
    });
    progress.reset();
    if (!opened) {
        statusBar()->showMessage(tr("Opening was cancelled; the sheet is unchanged."));
        return std::nullopt;
    }
    if (const auto* why = std::get_if<QString>(&*opened)) {
        ShowFailure(tr("Cannot Open Roster"),
                    tr("The roster %1 cannot be opened.\n%2").arg(QDir::toNativeSeparators(path), *why));
        return std::nullopt;
    }
    return std::get<OpenedRoster>(*opened);
}

// The model takes the rows first, then the sort and filter proxy is resorted, so that row 0 of the
// proxy is the first cadet as shown, and the current cell lands on its name.
void frmClassSheet::ShowRows(const RosterTexts& rows, const std::vector<std::string>& lineFaults) {
    model_->SetRoster(rows, lineFaults);
    shown_->Resort();
    table_->setCurrentIndex(shown_->index(0, kName));
}

// Class book files, matched by extension in any letter case, go to OpenBook. Nothing of the
// current sheet is touched until the new file has been read. Each return of false after the lock
// attempt calls Abandon.
bool frmClassSheet::OpenRoster(const QString& path) {
    if (path.endsWith(QLatin1String(classbook::kBookExtension), Qt::CaseInsensitive)) return OpenBook(path);
    // A roster open in another window or program is said before anything is read.
    QString holder;
    const RosterGuard::LockOutcome lock = roster_->LockToOpen(path, holder);
    if (lock == RosterGuard::LockOutcome::HeldElsewhere &&
        !AskYesOrNo(this, "dlgOpenElsewhere",
                    tr("The roster %1 is open elsewhere (%2).").arg(QFileInfo(path).fileName(), holder),
                    tr("Open it here as well? Whichever copy is saved last replaces the other's changes."),
                    tr("Open Anyway"), tr("Cancel"))) {
        roster_->Abandon();
        statusBar()->showMessage(tr("%1 was not opened: it is open elsewhere.").arg(QFileInfo(path).fileName()));
        return false;
    }
    const std::optional<OpenedRoster> roster = ReadWithProgress(path);
    if (!roster) {
        roster_->Abandon();
        return false;
    }
    // The changes of the roster before were saved or let go when the user was asked.
    roster_->DropRecovery();
    CloseBook();
    txtFind_->clear();
    ShowRows(roster->Rows, roster->LineFaults);
    // Recorded after the rows are shown; the columns kept here are the ones SaveTo writes back.
    roster_->Opened(path, roster->Columns);
    ShowRosterFile();
    // Notes from the read are listed one per line in a single warning, after the sheet is already
    // showing the roster.
    if (!roster->Notes.isEmpty())
        platform::ShowMessage(Title(),
                              tr("Some of %1 was not read as it stands:\n%2")
                                  .arg(QFileInfo(path).fileName(), roster->Notes.join(QLatin1Char('\n'))),
                              platform::MessageIcon::Warning);
    statusBar()->showMessage(tr("Opened %n cadet(s).", nullptr, model_->CadetCount()));
    // A recovery copy beside a roster open elsewhere is that window's, not one left by a crash.
    if (lock != RosterGuard::LockOutcome::HeldElsewhere) OfferRecovery(path, roster->Rows);
    return true;
}

// Returns true only when the user restores the copy. An empty rosterPath stands for a new roster,
// as OfferRecoveredNewRoster passes. Discard removes the recovery copy, so it is not offered
// again.
bool frmClassSheet::OfferRecovery(const QString& rosterPath, const RosterTexts& onDisk) {
    const std::optional<RecoveryCopy> recovered = RosterDocument::RecoveryOf(rosterPath, onDisk);
    if (!recovered) return false;
    const QString what = rosterPath.isEmpty() ? tr("a new roster") : QFileInfo(rosterPath).fileName();
    const bool restore = AskYesOrNo(
        this, "dlgRecover",
        tr("The class sheet ended on %1 without saving its changes to %2.")
            .arg(QLocale().toString(recovered->Written, QLocale::ShortFormat), what),
        tr("A recovery copy of them was kept. Restore the changes (%n cadet(s))? They are not saved until you save.",
           nullptr, static_cast<int>(recovered->Rows.size())),
        tr("Restore"), tr("Discard"));
    if (!restore) {
        RosterDocument::DropRecoveryOf(rosterPath);
        statusBar()->showMessage(tr("The recovery copy was discarded."));
        return false;
    }
    // The recovered rows go straight into the model and are not pushed as an undo command.
    ShowRows(recovered->Rows);
    // The sheet now differs from the file until it is saved.
    undoStack_.resetClean();
    statusBar()->showMessage(tr("The unsaved changes were restored; save them to keep them."));
    return true;
}

// Offered only while the sheet is a new roster with no cadets, so a restore never overwrites
// cadets already entered.
void frmClassSheet::OfferRecoveredNewRoster() {
    if (roster_->IsNew() && model_->CadetCount() == 0) OfferRecovery({}, {});
}

void frmClassSheet::ChangedOnDisk(bool removed) {
    // Commits an open cell edit first, so that the typed value is part of the sheet compared with
    // the file and kept or replaced.
    CommitEdit();
    const QString& path = roster_->Path();
    const QString name = QFileInfo(path).fileName();
    if (removed) {
        // A removed file leaves the sheet as it is, but marks it as differing, so that closing
        // asks about saving.
        undoStack_.resetClean();
        platform::ShowMessage(Title(),
                              tr("The roster %1 was removed or renamed by another program.\nThe sheet keeps it; "
                                 "Save writes it again.")
                                  .arg(QDir::toNativeSeparators(path)),
                              platform::MessageIcon::Warning);
        return;
    }
    // The file is read first, so that the question can say what a reload throws away.
    const std::optional<OpenedRoster> roster = ReadWithProgress(path);
    // Differences are listed only when the file was read and the sheet has unsaved changes, and at
    // most kLostNamed of them are named.
    const QStringList lost = roster && HasUnsavedChanges()
                                 ? SheetDifferences(model_->EnteredRoster(), roster->Rows, kLostNamed)
                                 : QStringList();
    const QString question =
        tr("Reload it from the file, or keep the sheet as it is (saving it then replaces the file)?");
    const QString informative =
        lost.isEmpty() ? question
                       : tr("%1\n\nReload throws away what the sheet holds and the file does not:\n%2\n\nUndo brings "
                            "it back.")
                             .arg(question, lost.join(QLatin1Char('\n')));
    // Enter keeps the sheet: a grader typing on must not throw the unsaved changes away.
    if (roster && AskYesOrNo(this, "dlgChangedOnDisk", tr("The roster %1 was changed by another program.").arg(name),
                             informative, tr("Reload"), tr("Keep"), DefaultAnswer::No)) {
        // One undo step, so that the sheet as it was comes back with Undo; until then it is the recovery copy.
        const RosterTexts before = model_->EnteredRoster();
        // Pushing runs the command, so the file's rows replace the sheet here; setClean afterwards
        // marks that state as matching the file, and undoing the reload leaves the clean state.
        undoStack_.push(new ReplaceRowsCommand(*model_, roster->Rows, roster->LineFaults, tr("Reload from File")));
        undoStack_.setClean();
        // The sheet as it was is kept as a recovery copy only when the reload threw something
        // away.
        if (!lost.isEmpty()) roster_->KeepAsRecovery(before);
        roster_->TakeFileAsOwn(roster->Columns);
        shown_->Resort();
        ShowRosterFile();
        statusBar()->showMessage(lost.isEmpty() ? tr("Reloaded %1.").arg(name)
                                                : tr("Reloaded %1; Undo brings back the sheet as it was.").arg(name));
        return;
    }
    // The sheet no longer matches the file: the window says so, and closing asks.
    undoStack_.resetClean();
    statusBar()->showMessage(tr("Kept the sheet; %1 on disk differs from it.").arg(name));
}

// Asks first; after that the recovery copy is dropped, any class book closed and the rows emptied
// before the roster itself is closed, and the title then shows a new roster.
void frmClassSheet::NewRoster() {
    if (!MayDiscardChanges()) return;
    roster_->DropRecovery();
    CloseBook();
    model_->SetRoster({});
    roster_->Close();
    ShowRosterFile();
    txtFind_->clear();
}

void frmClassSheet::Open() {
    if (!MayDiscardChanges()) return;
    const QString open = FileInUse();
    // The dialog starts in the folder of the book or roster in use, or with an empty folder when
    // neither has a path.
    const QString folder = open.isEmpty() ? QString() : QFileInfo(open).absolutePath();
    if (const auto path = AskOpenFile(this, tr("Open Roster or Class Book"), folder, QString::fromLatin1(kOpenFilter)))
        OpenRoster(*path);
}

// OpenRoster does not ask about unsaved changes itself, so every caller must do so first, as here.
void frmClassSheet::OpenRecent(const QString& path) {
    if (MayDiscardChanges()) OpenRoster(path);
}

// The menu is rebuilt from the stored list each time. Entries are numbered from 1 with a mnemonic,
// so the third file reads "&3 " and its path. Each action copies its path and commits an open cell
// edit before asking about unsaved changes.
void frmClassSheet::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = RosterDocument::RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QAction* action =
            recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        connect(action, &QAction::triggered, this, [this, path] {
            CommitEdit();
            OpenRecent(path);
        });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

// A roster with no file yet goes through Save As, so the user picks a path.
bool frmClassSheet::Save() {
    return roster_->IsNew() ? SaveAs() : SaveTo(roster_->Path());
}

bool frmClassSheet::SaveAs() {
    const QString suggested = roster_->IsNew() ? tr("roster.csv") : roster_->Path();
    const auto path = AskSaveBeside(tr("Save Roster"), suggested, kRosterFilter, QStringLiteral("csv"));
    return path && SaveTo(*path);
}

// SaveRosterFile returns failure text or nothing on success. Its list of open files holds only the
// open class book, never the roster being written. The roster is marked saved to path only after a
// successful write.
bool frmClassSheet::SaveTo(const QString& path) {
    if (const auto failure = SaveRosterFile(path, model_->EnteredRoster(), roster_->Columns(), OpenFiles(false))) {
        ShowFailure(tr("Cannot Save Roster"),
                    tr("The roster cannot be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), *failure));
        return false;
    }
    roster_->Saved(path);
    ShowRosterFile();
    statusBar()->showMessage(tr("Saved %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

// A clean undo stack means no question. Choosing Save returns Save's own result, so a cancelled
// Save As or a failed write stops the caller and the changes stay.
bool frmClassSheet::MayDiscardChanges() {
    if (undoStack_.isClean()) return true;
    switch (AskSaveChanges(this)) {
        case UnsavedAnswer::Save:
            return Save();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

void frmClassSheet::ExportScored() {
    const QString& rosterPath = roster_->Path();
    // completeBaseName drops only the last suffix, so "class.a.csv" becomes "class.a-scored.csv".
    const QString suggested =
        rosterPath.isEmpty() ? tr("scored.csv") : QFileInfo(rosterPath).completeBaseName() + tr("-scored.csv");
    const auto path = AskSaveBeside(tr("Export Scored CSV"), suggested, kRosterFilter, QStringLiteral("csv"));
    if (!path) return;
    const ExportOutcome outcome = ExportScoredFile(*path, *model_, OpenFiles());
    if (outcome.Failure) {
        ShowFailure(tr("Cannot Export"), tr("The scored roster cannot be written to %1.\n%2")
                                             .arg(QDir::toNativeSeparators(*path), *outcome.Failure));
        return;
    }
    // Cadets left out are told only after the file was written successfully.
    TellLeftOut(outcome.LeftOut, tr("the scored roster"));
    statusBar()->showMessage(tr("Exported to %1.").arg(QDir::toNativeSeparators(*path)));
}

// An open class book takes precedence over the roster.
QString frmClassSheet::FileInUse() const {
    return book_->IsOpen() ? book_->Path() : roster_->Path();
}

std::optional<QString> frmClassSheet::AskSaveBeside(const QString& title, const QString& suggested, const char* filter,
                                                    const QString& suffix) {
    return AskSaveFile(this, title, platform::DialogStart(suggested, FileInUse()), QString::fromLatin1(filter), suffix);
}

// Paths are converted with ToProgramText; the roster is listed only when it has a path, and the
// book only when one is open.
std::vector<std::string> frmClassSheet::OpenFiles(bool withRoster) const {
    std::vector<std::string> files;
    if (withRoster && !roster_->Path().isEmpty()) files.push_back(platform::ToProgramText(roster_->Path()));
    if (book_->IsOpen()) files.push_back(platform::ToProgramText(book_->Path()));
    return files;
}

// Rows are 0-based and shown 1-based, so rows {0, 4} read "row 1, 5".
void frmClassSheet::TellLeftOut(const std::vector<int>& rows, const QString& where) {
    if (rows.empty()) return;
    QStringList numbers;
    for (const int row : rows) numbers << QString::number(row + 1);
    platform::ShowMessage(
        Title(),
        tr("%n cadet(s) do not score yet and were left out of %1: row %2.", nullptr, static_cast<int>(rows.size()))
            .arg(where, numbers.join(QStringLiteral(", "))),
        platform::MessageIcon::Warning);
}

// The sheet is checked twice: first that any cadet scores at all, then that any of the chosen rows
// does. Scope choices for hidden rows and for a selection are offered only when a filter hides
// cadets or cadets are selected. The choices are kept and remembered even if the chosen rows then
// yield no report.
std::optional<report::ClassReport> frmClassSheet::ReportOfSheet() {
    if (!AnyCadetScores(*model_)) {
        ShowFailure(tr("No Report"), tr("No cadet on the sheet scores yet, so there is nothing to report."));
        return std::nullopt;
    }
    const std::vector<int> selected = edits_->SelectedCadets(Selection());
    const bool someHidden = static_cast<int>(shown_->ShownCadets().size()) < model_->CadetCount();
    const auto choices = AskReportChoices(this, reportChoices_, someHidden, !selected.empty());
    if (!choices) return std::nullopt;
    reportChoices_ = *choices;
    RememberReportChoices(*choices);
    AssembledReport assembled =
        AssembleClassReport(*model_, ReportRows(choices->Scope, *shown_, selected), charts_.List(), *choices);
    if (assembled.Report.Cadets.empty()) {
        ShowFailure(tr("No Report"), tr("None of the cadets chosen scores yet, so there is nothing to report."));
        return std::nullopt;
    }
    TellLeftOut(assembled.LeftOut, tr("the scorecards (the report names them as not scored)"));
    return std::move(assembled.Report);
}

void frmClassSheet::Print() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    // The render lambda captures the report by reference, which holds because PrintReport renders
    // before it returns.
    PrintReport(tr("class report"), [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
        return report::RenderClassReport(device, *classReport, progress);
    });
}

void frmClassSheet::ExportPdf() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    const QString& rosterPath = roster_->Path();
    const QString suggested =
        rosterPath.isEmpty() ? tr("class-report.pdf") : QFileInfo(rosterPath).completeBaseName() + tr("-report.pdf");
    ExportReportPdf(tr("class report"), tr("Export Report as PDF"), tr("Class Report"), suggested,
                    [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
                        return report::RenderClassReport(device, *classReport, progress);
                    });
}

// The page size follows the locale before the print dialog opens, so the user can still change it
// there. A cancelled render aborts the print run; a failed one names the chosen printer.
void frmClassSheet::PrintReport(const QString& what, const RenderReport& render) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(report::PageSizeForLocale(QLocale())));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (RunDialog(dialog) != QDialog::Accepted) return;
    ReportProgressDialog progress(this, what);
    switch (render(printer, progress.Callback())) {
        case report::RenderOutcome::Finished:
            statusBar()->showMessage(tr("The %1 went to the printer.").arg(what));
            break;
        case report::RenderOutcome::Cancelled:
            printer.abort();
            statusBar()->showMessage(tr("Printing was cancelled."));
            break;
        case report::RenderOutcome::Failed:
            ShowFailure(tr("Cannot Print"), tr("The %1 cannot be printed on %2.").arg(what, printer.printerName()));
            break;
    }
}

// The render callback is wrapped so that WriteReportPdf only supplies the device, and this
// dialog's progress callback is attached here. WriteReportPdf fills error, which is shown only on
// failure.
void frmClassSheet::ExportReportPdf(const QString& what, const QString& dialogTitle, const QString& pdfTitle,
                                    const QString& suggested, const RenderReport& render) {
    const auto path = AskSaveBeside(dialogTitle, suggested, kPdfFilter, QStringLiteral("pdf"));
    if (!path) return;
    ReportProgressDialog progress(this, what);
    QString error;
    switch (report::WriteReportPdf(
        *path, pdfTitle, QLocale(), error,
        [&](QPagedPaintDevice& device) { return render(device, progress.Callback()); }, OpenFiles())) {
        case report::RenderOutcome::Finished:
            statusBar()->showMessage(tr("Wrote the %1 to %2.").arg(what, QDir::toNativeSeparators(*path)));
            break;
        case report::RenderOutcome::Cancelled:
            statusBar()->showMessage(tr("The report was cancelled; nothing was written."));
            break;
        case report::RenderOutcome::Failed:
            ShowFailure(tr("Cannot Export"),
                        tr("The %1 cannot be written to %2.\n%3").arg(what, QDir::toNativeSeparators(*path), error));
            break;
    }
}

}  // namespace classsheet
