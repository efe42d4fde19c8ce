#include "classsheet/frmClassSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <set>

#include "classsheet/ClassSheetFilter.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterGuard.h"
#include "classsheet/SheetCommands.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/SummaryPanel.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "roster/ClassSummary.h"
#include "roster/Roster.h"
#include "roster/RosterReader.h"

namespace classsheet {
namespace {

constexpr char kTitle[] = "Fitmark Class Sheet";
constexpr char kRecentKey[] = "recentRosters";
constexpr int kRecentCount = 6;
constexpr int kProgressSteps = 1000;
constexpr int kProgressDelayMs = 400;
constexpr int kStartWidth = 1360;
constexpr int kStartHeight = 700;
constexpr int kNameColumnChars = 19;
// Unsaved changes reach the recovery copy this long after the first of a burst.
constexpr int kRecoveryDelayMs = 1500;
constexpr char kClassNameKey[] = "report/className";
constexpr char kGraderNameKey[] = "report/graderName";

QString Title() {
    return QString::fromLatin1(kTitle);
}

// Rows of tab-separated cells as a spreadsheet copies them; a roster header line is left out.
std::vector<std::vector<QString>> TabSeparatedRows(const QString& text) {
    std::vector<std::vector<QString>> rows;
    for (const std::vector<std::string>& cells : roster::ParsePastedText(platform::ToContentText(text)).Rows) {
        std::vector<QString>& row = rows.emplace_back();
        for (const std::string& cell : cells) row.push_back(platform::FromContentText(cell));
    }
    return rows;
}

// Shows how far a report has got, page by page; the user's Cancel breaks it off.
class ReportProgressDialog {
  public:
    ReportProgressDialog(QWidget* parent, const QString& what)
        : dialog_(QObject::tr("Rendering the %1...").arg(what), QObject::tr("Cancel"), 0, 1, parent) {
        dialog_.setObjectName(QStringLiteral("dlgReportProgress"));
        dialog_.setWindowTitle(Title());
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(kProgressDelayMs);
    }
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

frmClassSheet::frmClassSheet(const roster::ScoringCharts& charts, QWidget* parent)
    : QMainWindow(parent), charts_(charts) {
    setObjectName(QStringLiteral("frmClassSheet"));
    resize(kStartWidth, kStartHeight);
    model_ = new ClassSheetModel([&charts](const charts::Results& results) { return charts.Score(results); },
                                 undoStack_, this);
    filter_ = new ClassSheetFilter(this);
    filter_->setSourceModel(model_);
    BuildTable();
    BuildActions();
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setAccessibleName(tr("Roster file"));
    statusBar()->addPermanentWidget(lblFile_);
    guard_ = new RosterGuard(this);
    connect(guard_, &RosterGuard::ChangedOutside, this, &frmClassSheet::ChangedOnDisk);
    SetRosterPath({});
    ShowBookState();
    const QSettings settings;
    reportChoices_.ClassName = settings.value(QLatin1String(kClassNameKey)).toString();
    reportChoices_.GraderName = settings.value(QLatin1String(kGraderNameKey)).toString();

    // While there are unsaved changes a recovery copy of the sheet is kept, a moment after each burst of them.
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryDelayMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &frmClassSheet::WriteRecovery);
    connect(&undoStack_, &QUndoStack::indexChanged, this, &frmClassSheet::ScheduleRecovery);
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &frmClassSheet::ScheduleRecovery);

    // The summary is worked out once after a burst of changes (a paste, an open), not after each cell.
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    summaryTimer_->setInterval(0);
    connect(summaryTimer_, &QTimer::timeout, this, &frmClassSheet::RefreshSummary);
    connect(model_, &ClassSheetModel::ScoresChanged, summaryTimer_, qOverload<>(&QTimer::start));
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &frmClassSheet::ShowRosterFile);
    RefreshSummary();
    ShowBookPanels();
}

frmClassSheet::~frmClassSheet() {
    // The undo stack is cleared as it goes, after the window's other members: nothing of the window may
    // answer that (a run that ends without closing the window keeps its recovery copy).
    undoStack_.disconnect(this);
    // The views go before the model and the undo stack they point into.
    delete table_;
    table_ = nullptr;
}

void frmClassSheet::BuildTable() {
    table_ = new SheetTableView(this);
    table_->setObjectName(QStringLiteral("tblCadets"));
    table_->setAccessibleName(tr("Cadets"));
    table_->setModel(filter_);
    table_->SetEntryColumns(kName, kEnteredColumnCount - 1);
    FitColumnsToCaptions();
    summary_ = new SummaryPanel(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(table_);
    splitter->addWidget(BuildSidePanels());
    splitter->setStretchFactor(0, 1);
    setCentralWidget(splitter);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentCellChanged(current); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { CurrentCellChanged(table_->currentIndex()); });

    auto* findBar = addToolBar(tr("Find"));
    findBar->setObjectName(QStringLiteral("barFind"));
    findBar->setMovable(false);
    // Alt+F opens the File menu; the find box is reached by Alt+I or Ctrl+F.
    auto* lblFind = new QLabel(tr("F&ind cadet:"), findBar);
    txtFind_ = new QLineEdit(findBar);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setAccessibleName(tr("Find cadet by name"));
    txtFind_->setPlaceholderText(tr("Name"));
    txtFind_->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind_);
    findBar->addWidget(lblFind);
    findBar->addWidget(txtFind_);
    connect(txtFind_, &QLineEdit::returnPressed, this, &frmClassSheet::FindNext);
    connect(txtFind_, &QLineEdit::textEdited, this, [this] {
        // Each new text searches from the top.
        table_->setCurrentIndex({});
        FindNext();
    });
    auto* chkFailed = new QCheckBox(tr("Show only f&ailed"), findBar);
    chkFailed->setObjectName(QStringLiteral("chkFailedOnly"));
    chkFailed->setAccessibleName(tr("Show only the cadets who failed"));
    findBar->addWidget(chkFailed);
    connect(chkFailed, &QCheckBox::toggled, this, &frmClassSheet::ShowFailedOnly);
}

void frmClassSheet::FitColumnsToCaptions() {
    // Measured once from the captions (both pull-ups captions), not from thousands of cells: each as the style
    // draws it, with room for the sort indicator, so that the sorted column's caption is not cut.
    QHeaderView& header = *table_->horizontalHeader();
    const QFontMetrics metrics(header.font());
    const int padding = metrics.averageCharWidth();
    for (int column = 0; column < kColumnCount; ++column) {
        int width = header.sectionSizeHint(column);
        if (column == kPullUps || column == kPullUpsPoints) {
            model_->SetCaptionGender(charts::Gender::Female);
            width = std::max(width, header.sectionSizeHint(column));
            model_->SetCaptionGender(charts::Gender::Male);
        }
        table_->setColumnWidth(column, width + padding);
    }
    table_->setColumnWidth(kName,
                           std::max(header.sectionSizeHint(kName), kNameColumnChars * metrics.averageCharWidth()));
}

QAction* frmClassSheet::AddAction(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    return action;
}

void frmClassSheet::BuildActions() {
    QMenu& file = *menuBar()->addMenu(tr("&File"));
    connect(AddAction(file, "actNew", tr("&New"), QKeySequence::New), &QAction::triggered, this,
            &frmClassSheet::NewRoster);
    connect(AddAction(file, "actOpen", tr("&Open..."), QKeySequence::Open), &QAction::triggered, this,
            &frmClassSheet::Open);
    recentMenu_ = file.addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &frmClassSheet::FillRecentMenu);
    connect(AddAction(file, "actSave", tr("&Save"), QKeySequence::Save), &QAction::triggered, this,
            &frmClassSheet::Save);
    connect(AddAction(file, "actSaveAs", tr("Save &As..."), QKeySequence(tr("Ctrl+Shift+S"))), &QAction::triggered,
            this, &frmClassSheet::SaveAs);
    file.addSeparator();
    connect(AddAction(file, "actExportScored", tr("&Export Scored CSV..."), QKeySequence(tr("Ctrl+E"))),
            &QAction::triggered, this, &frmClassSheet::ExportScored);
    connect(AddAction(file, "actPrint", tr("&Print Report..."), QKeySequence::Print), &QAction::triggered, this,
            &frmClassSheet::Print);
    connect(AddAction(file, "actExportPdf", tr("Export Report as P&DF..."), QKeySequence(tr("Ctrl+D"))),
            &QAction::triggered, this, &frmClassSheet::ExportPdf);
    file.addSeparator();
    connect(AddAction(file, "actQuit", tr("&Quit"), QKeySequence::Quit), &QAction::triggered, this, &QWidget::close);

    QMenu& edit = *menuBar()->addMenu(tr("&Edit"));
    QAction* undo = undoStack_.createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undoStack_.createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    edit.addAction(undo);
    edit.addAction(redo);
    edit.addSeparator();
    connect(AddAction(edit, "actCopy", tr("&Copy"), QKeySequence::Copy), &QAction::triggered, this,
            &frmClassSheet::Copy);
    connect(AddAction(edit, "actPaste", tr("&Paste"), QKeySequence::Paste), &QAction::triggered, this,
            &frmClassSheet::Paste);
    connect(AddAction(edit, "actClearCells", tr("C&lear Cells"), QKeySequence(Qt::Key_Delete)), &QAction::triggered,
            this, &frmClassSheet::ClearCells);
    connect(AddAction(edit, "actFillDown", tr("Fill &Down"), QKeySequence(tr("Ctrl+Shift+D"))), &QAction::triggered,
            this, &frmClassSheet::FillDown);
    edit.addSeparator();
    connect(AddAction(edit, "actAddCadet", tr("&Add Cadet"), QKeySequence(tr("Ctrl+Shift+N"))), &QAction::triggered,
            this, &frmClassSheet::AddCadet);
    connect(AddAction(edit, "actRemoveCadets", tr("Re&move Cadets"), QKeySequence(tr("Ctrl+Del"))), &QAction::triggered,
            this, &frmClassSheet::RemoveCadets);
    // A result outside its test's plausible range is scored once the grader says it is right.
    connect(AddAction(edit, "actAcceptImplausible", tr("Accept &Implausible Value"), {}), &QAction::triggered, this,
            [this] {
                const QModelIndex cell = filter_->mapToSource(table_->currentIndex());
                if (!model_->AcceptImplausible(cell.row(), cell.column()))
                    statusBar()->showMessage(tr("The current cell holds no implausible value."));
            });
    edit.addSeparator();
    connect(AddAction(edit, "actFind", tr("&Find Cadet"), QKeySequence::Find), &QAction::triggered, this, [this] {
        txtFind_->setFocus();
        txtFind_->selectAll();
    });
    connect(AddAction(edit, "actFindNext", tr("Find &Next"), QKeySequence::FindNext), &QAction::triggered, this,
            &frmClassSheet::FindNext);

    QMenu& view = *menuBar()->addMenu(tr("&View"));
    connect(AddAction(view, "actSort", tr("&Sort by This Column"), QKeySequence(tr("Ctrl+T"))), &QAction::triggered,
            this, &frmClassSheet::SortByCurrentColumn);
    QAction* failedOnly = AddAction(view, "actFailedOnly", tr("Show Only &Failed"), QKeySequence(tr("Ctrl+L")));
    failedOnly->setCheckable(true);
    auto* chkFailed = findChild<QCheckBox*>(QStringLiteral("chkFailedOnly"));
    connect(failedOnly, &QAction::toggled, chkFailed, &QCheckBox::setChecked);
    connect(chkFailed, &QCheckBox::toggled, failedOnly, &QAction::setChecked);

    // One Escape closes a menu and leaves the menu bar too, back to the table.
    for (QMenu* menu : {&file, &edit, &view}) menu->installEventFilter(this);
    BuildBookActions();
    BuildProgressActions();
}

bool frmClassSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        qobject_cast<QMenu*>(watched)) {
        QMenuBar* bar = menuBar();
        QTimer::singleShot(0, bar, [bar] {
            if (!bar->activeAction() && !bar->hasFocus()) return;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar, &escape);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmClassSheet::SetRosterPath(const QString& path) {
    rosterPath_ = path;
    if (path.isEmpty()) guard_->Release();
    ShowRosterFile();
}

void frmClassSheet::ShowRosterFile() {
    if (book_) {
        const QString path = platform::FromProgramText(book_->Path());
        const QString day = bookDate_ ? QString::fromStdString(classbook::DateText(*bookDate_)) : tr("no test date");
        const QString state = bookReadOnly_ ? tr(" (read-only)") : QString();
        lblFile_->setText(QDir::toNativeSeparators(path) + state);
        setWindowTitle(QStringLiteral("%1, %2%3[*] - %4").arg(QFileInfo(path).fileName(), day, state, Title()));
        setWindowModified(false);
        return;
    }
    const QString file = rosterPath_.isEmpty() ? tr("New roster") : QDir::toNativeSeparators(rosterPath_);
    lblFile_->setText(HasUnsavedChanges() ? tr("%1 (changed)").arg(file) : file);
    const QString name = rosterPath_.isEmpty() ? tr("New roster") : QFileInfo(rosterPath_).fileName();
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, Title()));
    setWindowModified(HasUnsavedChanges());
}

std::optional<OpenedRoster> frmClassSheet::ReadWithProgress(const QString& path) {
    QProgressDialog progress(tr("Opening %1...").arg(QFileInfo(path).fileName()), tr("Cancel"), 0, kProgressSteps,
                             this);
    progress.setObjectName(QStringLiteral("dlgProgress"));
    progress.setWindowTitle(Title());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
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
        Fail(tr("Cannot Open Roster"),
             tr("The roster %1 cannot be opened.\n%2").arg(QDir::toNativeSeparators(path), *why));
        return std::nullopt;
    }
    return std::get<OpenedRoster>(*opened);
}

bool frmClassSheet::OpenRoster(const QString& path) {
    if (path.endsWith(QLatin1String(classbook::kBookExtension), Qt::CaseInsensitive)) return OpenBook(path);
    // A roster open in another window or program is said before anything is read.
    const bool reopening = !rosterPath_.isEmpty() && QFileInfo(rosterPath_) == QFileInfo(path);
    QString holder;
    const RosterGuard::LockOutcome lock = reopening ? RosterGuard::LockOutcome::Locked : guard_->Lock(path, holder);
    if (lock == RosterGuard::LockOutcome::HeldElsewhere &&
        !AskYesOrNo(this, "dlgOpenElsewhere",
                    tr("The roster %1 is open elsewhere (%2).").arg(QFileInfo(path).fileName(), holder),
                    tr("Open it here as well? Whichever copy is saved last replaces the other's changes."),
                    tr("Open Anyway"), tr("Cancel"))) {
        guard_->Abandon();
        statusBar()->showMessage(tr("%1 was not opened: it is open elsewhere.").arg(QFileInfo(path).fileName()));
        return false;
    }
    const std::optional<OpenedRoster> roster = ReadWithProgress(path);
    if (!roster) {
        guard_->Abandon();
        return false;
    }
    // The changes of the roster before were saved or let go when the user was asked.
    DropRecovery();
    CloseBook();
    model_->SetRoster(roster->Rows, roster->LineFaults);
    SetRosterPath(path);
    guard_->Watch(path);
    RememberRecent(path);
    txtFind_->clear();
    filter_->Resort();
    table_->setCurrentIndex(filter_->index(0, kName));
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

bool frmClassSheet::OfferRecovery(const QString& rosterPath, const Roster& onDisk) {
    const QString copy = RosterGuard::RecoveryPath(rosterPath);
    if (!QFileInfo::exists(copy)) return false;
    const auto read = ReadRosterFile(copy, {});
    const auto* recovered = read ? std::get_if<OpenedRoster>(&*read) : nullptr;
    if (!recovered || recovered->Rows == onDisk) {
        QFile::remove(copy);
        return false;
    }
    const QString what = rosterPath.isEmpty() ? tr("a new roster") : QFileInfo(rosterPath).fileName();
    const bool restore = AskYesOrNo(
        this, "dlgRecover",
        tr("The class sheet ended on %1 without saving its changes to %2.")
            .arg(QLocale().toString(QFileInfo(copy).lastModified(), QLocale::ShortFormat), what),
        tr("A recovery copy of them was kept. Restore the changes (%n cadet(s))? They are not saved until you save.",
           nullptr, static_cast<int>(recovered->Rows.size())),
        tr("Restore"), tr("Discard"));
    if (!restore) {
        QFile::remove(copy);
        statusBar()->showMessage(tr("The recovery copy was discarded."));
        return false;
    }
    model_->SetRoster(recovered->Rows);
    // The sheet now differs from the file until it is saved.
    undoStack_.resetClean();
    filter_->Resort();
    table_->setCurrentIndex(filter_->index(0, kName));
    statusBar()->showMessage(tr("The unsaved changes were restored; save them to keep them."));
    return true;
}

void frmClassSheet::OfferRecoveredNewRoster() {
    if (rosterPath_.isEmpty() && model_->CadetCount() == 0) OfferRecovery({}, {});
}

void frmClassSheet::ChangedOnDisk(bool removed) {
    const QString name = QFileInfo(rosterPath_).fileName();
    if (removed) {
        undoStack_.resetClean();
        platform::ShowMessage(Title(),
                              tr("The roster %1 was removed or renamed by another program.\nThe sheet keeps it; "
                                 "Save writes it again.")
                                  .arg(QDir::toNativeSeparators(rosterPath_)),
                              platform::MessageIcon::Warning);
        return;
    }
    const QString unsaved = HasUnsavedChanges() ? tr(" The changes made here and not saved are lost then.") : QString();
    if (AskYesOrNo(this, "dlgChangedOnDisk", tr("The roster %1 was changed by another program.").arg(name),
                   tr("Reload it from the file, or keep the sheet as it is (saving it then replaces the "
                      "file)?%1")
                       .arg(unsaved),
                   tr("Reload"), tr("Keep"))) {
        const std::optional<OpenedRoster> roster = ReadWithProgress(rosterPath_);
        if (!roster) return;
        DropRecovery();
        model_->SetRoster(roster->Rows, roster->LineFaults);
        guard_->TakeAsOwn();
        filter_->Resort();
        ShowRosterFile();
        statusBar()->showMessage(tr("Reloaded %1.").arg(name));
        return;
    }
    // The sheet no longer matches the file: the window says so, and closing asks.
    undoStack_.resetClean();
    statusBar()->showMessage(tr("Kept the sheet; %1 on disk differs from it.").arg(name));
}

void frmClassSheet::ScheduleRecovery() {
    // A class book keeps every change itself.
    if (book_) return;
    if (undoStack_.isClean()) {
        DropRecovery();
    } else if (!recoveryTimer_->isActive()) {
        recoveryTimer_->start();
    }
}

void frmClassSheet::WriteRecovery() {
    if (undoStack_.isClean()) return;
    if (const auto failure = SaveRecoveryFile(RosterGuard::RecoveryPath(rosterPath_), model_->EnteredRoster())) {
        // Told once, not after every change.
        if (!recoveryFailed_) statusBar()->showMessage(tr("The recovery copy cannot be written: %1").arg(*failure));
        recoveryFailed_ = true;
        return;
    }
    recoveryFailed_ = false;
}

void frmClassSheet::DropRecovery() {
    if (book_) return;
    recoveryTimer_->stop();
    QFile::remove(RosterGuard::RecoveryPath(rosterPath_));
}

void frmClassSheet::NewRoster() {
    if (!MayDiscardChanges()) return;
    DropRecovery();
    CloseBook();
    model_->SetRoster({});
    SetRosterPath({});
    txtFind_->clear();
}

void frmClassSheet::Open() {
    if (!MayDiscardChanges()) return;
    const QString open = book_ ? platform::FromProgramText(book_->Path()) : rosterPath_;
    const QString folder = open.isEmpty() ? QString() : QFileInfo(open).absolutePath();
    if (const auto path = AskOpenFile(this, tr("Open Roster or Class Book"), folder, QString::fromLatin1(kOpenFilter)))
        OpenRoster(*path);
}

void frmClassSheet::OpenRecent(const QString& path) {
    if (MayDiscardChanges()) OpenRoster(path);
}

bool frmClassSheet::Save() {
    return rosterPath_.isEmpty() ? SaveAs() : SaveTo(rosterPath_);
}

bool frmClassSheet::SaveAs() {
    const QString suggested = rosterPath_.isEmpty() ? tr("roster.csv") : rosterPath_;
    const auto path =
        AskSaveFile(this, tr("Save Roster"), suggested, QString::fromLatin1(kRosterFilter), QStringLiteral("csv"));
    return path && SaveTo(*path);
}

bool frmClassSheet::SaveTo(const QString& path) {
    if (const auto failure = SaveRosterFile(path, model_->EnteredRoster(), OpenFiles(false))) {
        Fail(tr("Cannot Save Roster"),
             tr("The roster cannot be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), *failure));
        return false;
    }
    const bool elsewhere = rosterPath_.isEmpty() || QFileInfo(rosterPath_) != QFileInfo(path);
    if (elsewhere) {
        // The unsaved copy of the roster before goes; the new file is locked and watched.
        DropRecovery();
        QString holder;
        guard_->Lock(path, holder);
    }
    undoStack_.setClean();
    SetRosterPath(path);
    if (elsewhere)
        guard_->Watch(path);
    else
        guard_->TakeAsOwn();
    RememberRecent(path);
    statusBar()->showMessage(tr("Saved %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}

void frmClassSheet::ExportScored() {
    const QString suggested =
        rosterPath_.isEmpty() ? tr("scored.csv") : QFileInfo(rosterPath_).completeBaseName() + tr("-scored.csv");
    const auto path = AskSaveFile(this, tr("Export Scored CSV"), suggested, QString::fromLatin1(kRosterFilter),
                                  QStringLiteral("csv"));
    if (!path) return;
    const ExportOutcome outcome = ExportScoredFile(*path, *model_, OpenFiles());
    if (outcome.Failure) {
        Fail(tr("Cannot Export"), tr("The scored roster cannot be written to %1.\n%2")
                                      .arg(QDir::toNativeSeparators(*path), *outcome.Failure));
        return;
    }
    TellLeftOut(outcome.LeftOut, tr("the scored roster"));
    statusBar()->showMessage(tr("Exported to %1.").arg(QDir::toNativeSeparators(*path)));
}

std::vector<std::string> frmClassSheet::OpenFiles(bool withRoster) const {
    std::vector<std::string> files;
    if (withRoster && !rosterPath_.isEmpty()) files.push_back(platform::ToProgramText(rosterPath_));
    if (book_) files.push_back(book_->Path());
    return files;
}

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

std::optional<report::ClassReport> frmClassSheet::ReportOfSheet() {
    bool anyScores = false;
    for (int row = 0; row < model_->CadetCount() && !anyScores; ++row) anyScores = model_->Cadet(row).Score.has_value();
    if (!anyScores) {
        Fail(tr("No Report"), tr("No cadet on the sheet scores yet, so there is nothing to report."));
        return std::nullopt;
    }
    const std::vector<int> shown = filter_->ShownCadets();
    const std::vector<int> selected = SelectedCadets();
    const auto choices = AskReportChoices(this, reportChoices_, static_cast<int>(shown.size()) < model_->CadetCount(),
                                          !selected.empty());
    if (!choices) return std::nullopt;
    reportChoices_ = *choices;
    QSettings settings;
    settings.setValue(QLatin1String(kClassNameKey), choices->ClassName);
    settings.setValue(QLatin1String(kGraderNameKey), choices->GraderName);

    std::vector<int> rows;
    switch (choices->Scope) {
        case ReportScope::All:
            rows = AllCadetsInShownOrder();
            break;
        case ReportScope::Shown:
            rows = shown;
            break;
        case ReportScope::Selected:
            rows = selected;
            break;
    }
    report::ClassReport classReport{charts_.List(), choices->TestDate, {}, choices->ClassName, choices->GraderName};
    std::vector<int> leftOut;
    for (const int row : rows) {
        const SheetRow& cadet = model_->Cadet(row);
        if (cadet.IsBlank()) continue;
        if (!cadet.Score || !cadet.Results) {
            leftOut.push_back(row);
            continue;
        }
        roster::Cadet entry;
        entry.Name = platform::ToContentText(platform::FromContentText(cadet.Cells[kName]).trimmed());
        entry.Results = *cadet.Results;
        for (int kind = 0; kind < charts::kTestKindCount; ++kind)
            entry.Entered[static_cast<std::size_t>(kind)] = platform::ToContentText(
                platform::FromContentText(cadet.Cells[static_cast<std::size_t>(kFirstTestColumn + kind)]).trimmed());
        classReport.Cadets.push_back({std::move(entry), *cadet.Score});
    }
    if (classReport.Cadets.empty()) {
        Fail(tr("No Report"), tr("None of the cadets chosen scores yet, so there is nothing to report."));
        return std::nullopt;
    }
    std::ranges::sort(leftOut);
    TellLeftOut(leftOut, tr("the report"));
    return classReport;
}

std::vector<int> frmClassSheet::SelectedCadets() const {
    std::set<int> shownRows;
    for (const QModelIndex& cell : table_->selectionModel()->selectedIndexes()) shownRows.insert(cell.row());
    std::vector<int> rows;
    for (const int shownRow : shownRows) {
        const int row = filter_->mapToSource(filter_->index(shownRow, kName)).row();
        if (row >= 0 && row < model_->CadetCount()) rows.push_back(row);
    }
    return rows;
}

std::vector<int> frmClassSheet::AllCadetsInShownOrder() const {
    // The cadets the failed-only view hides take their places in the same order.
    ClassSheetFilter all;
    all.setSourceModel(model_);
    if (filter_->sortColumn() >= 0) all.sort(filter_->sortColumn(), filter_->sortOrder());
    return all.ShownCadets();
}

void frmClassSheet::Print() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    PrintReport(tr("class report"), [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
        return report::RenderClassReport(device, *classReport, progress);
    });
}

void frmClassSheet::ExportPdf() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    const QString suggested =
        rosterPath_.isEmpty() ? tr("class-report.pdf") : QFileInfo(rosterPath_).completeBaseName() + tr("-report.pdf");
    ExportReportPdf(tr("class report"), tr("Export Report as PDF"), tr("Class Report"), suggested,
                    [&](QPagedPaintDevice& device, const report::ReportProgress& progress) {
                        return report::RenderClassReport(device, *classReport, progress);
                    });
}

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
            Fail(tr("Cannot Print"), tr("The %1 cannot be printed on %2.").arg(what, printer.printerName()));
            break;
    }
}

void frmClassSheet::ExportReportPdf(const QString& what, const QString& dialogTitle, const QString& pdfTitle,
                                    const QString& suggested, const RenderReport& render) {
    const auto path = AskSaveFile(this, dialogTitle, suggested, QString::fromLatin1(kPdfFilter), QStringLiteral("pdf"));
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
            Fail(tr("Cannot Export"),
                 tr("The %1 cannot be written to %2.\n%3").arg(what, QDir::toNativeSeparators(*path), error));
            break;
    }
}

void frmClassSheet::PushStep(QUndoCommand* step) {
    if (step) undoStack_.push(step);
}

std::vector<int> frmClassSheet::RowsShownFrom(int shownRow, std::size_t count, int& rowsAdded) const {
    std::vector<int> rows;
    rowsAdded = 0;
    for (int at = shownRow; rows.size() < count; ++at) {
        const int row = at < filter_->rowCount() ? filter_->mapToSource(filter_->index(at, kName)).row() : -1;
        if (row >= 0 && row < model_->CadetCount()) {
            rows.push_back(row);
        } else {
            // Past the last cadet shown: new cadets after the last of the roster.
            rows.push_back(model_->CadetCount() + rowsAdded++);
        }
    }
    return rows;
}

void frmClassSheet::Copy() {
    const QModelIndexList cells = table_->selectionModel()->selectedIndexes();
    if (cells.isEmpty()) return;
    int top = cells.front().row();
    int bottom = top;
    int left = cells.front().column();
    int right = left;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    // Whole rows go as the roster holds them, under its header, so that they paste back into any sheet.
    bool wholeRows = true;
    for (int row = top; row <= bottom && wholeRows; ++row) wholeRows = table_->selectionModel()->isRowSelected(row, {});
    if (wholeRows) {
        left = kName;
        right = kEnteredColumnCount - 1;
    }
    QStringList lines;
    if (wholeRows) {
        QStringList header;
        for (const char* field : roster::kRosterFieldNames) header << QLatin1String(field);
        lines << header.join(QLatin1Char('\t'));
    }
    for (int row = top; row <= bottom; ++row) {
        if (filter_->index(row, kName).data(kNewRowRole).toBool()) continue;
        QStringList texts;
        for (int column = left; column <= right; ++column) {
            const QModelIndex cell = filter_->index(row, column);
            const bool take = wholeRows || table_->selectionModel()->isSelected(cell);
            // A cell's own line breaks and tabs would split it; they become spaces.
            QString text = take ? cell.data(Qt::DisplayRole).toString() : QString();
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            texts << text;
        }
        lines << texts.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    statusBar()->showMessage(tr("Copied %n row(s).", nullptr, static_cast<int>(lines.size()) - (wholeRows ? 1 : 0)));
}

void frmClassSheet::Paste() {
    const auto block = TabSeparatedRows(QApplication::clipboard()->text());
    if (block.empty()) return;
    const QModelIndex current = table_->currentIndex();
    std::vector<CellWrite> writes;
    int rowsAdded = 0;

    // One value over several selected cells fills each of them.
    const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
    if (block.size() == 1 && block.front().size() == 1 && selected.size() > 1) {
        const std::string text = platform::ToContentText(block.front().front());
        for (const QModelIndex& cell : selected) {
            const QModelIndex source = filter_->mapToSource(cell);
            if (source.column() < kEnteredColumnCount && source.row() < model_->CadetCount())
                writes.push_back({source.row(), source.column(), text});
        }
        PushStep(WriteCellsCommand(*model_, tr("Paste"), 0, writes));
        return;
    }

    // Whole rows fill from the name on, wherever the cursor stands; other blocks from the cursor's cell.
    const bool wholeRows = std::ranges::all_of(
        block, [](const std::vector<QString>& cells) { return cells.size() >= std::size_t{kEnteredColumnCount}; });
    const int column =
        !wholeRows && current.isValid() && current.column() < kEnteredColumnCount ? current.column() : kName;
    const int shownRow = current.isValid() ? current.row() : filter_->rowCount() - 1;
    // The lines go down the rows as they are shown, sorted or filtered.
    const std::vector<int> rows = RowsShownFrom(shownRow, block.size(), rowsAdded);
    for (std::size_t line = 0; line < block.size(); ++line)
        for (std::size_t c = 0; c < block[line].size() && column + static_cast<int>(c) < kEnteredColumnCount; ++c)
            writes.push_back({rows[line], column + static_cast<int>(c), platform::ToContentText(block[line][c])});
    PushStep(WriteCellsCommand(*model_, tr("Paste"), rowsAdded, writes));
}

void frmClassSheet::ClearCells() {
    std::vector<CellWrite> writes;
    for (const QModelIndex& cell : table_->selectionModel()->selectedIndexes()) {
        const QModelIndex source = filter_->mapToSource(cell);
        if (source.column() < kEnteredColumnCount && source.row() < model_->CadetCount())
            writes.push_back({source.row(), source.column(), {}});
    }
    PushStep(WriteCellsCommand(*model_, tr("Clear Cells"), 0, writes));
}

void frmClassSheet::FillDown() {
    // In each column of the selection, the top cell as shown goes into the selected cells below it.
    std::map<int, std::vector<int>> shownRowsByColumn;
    for (const QModelIndex& cell : table_->selectionModel()->selectedIndexes())
        if (cell.column() < kEnteredColumnCount) shownRowsByColumn[cell.column()].push_back(cell.row());
    std::vector<CellWrite> writes;
    for (auto& [column, shownRows] : shownRowsByColumn) {
        std::ranges::sort(shownRows);
        const int top = filter_->mapToSource(filter_->index(shownRows.front(), column)).row();
        if (top >= model_->CadetCount()) continue;
        const std::string& text = model_->Cadet(top).Cells[static_cast<std::size_t>(column)];
        for (std::size_t i = 1; i < shownRows.size(); ++i) {
            const int row = filter_->mapToSource(filter_->index(shownRows[i], column)).row();
            if (row < model_->CadetCount()) writes.push_back({row, column, text});
        }
    }
    PushStep(WriteCellsCommand(*model_, tr("Fill Down"), 0, writes));
}

void frmClassSheet::AddCadet() {
    const QModelIndex current = filter_->mapToSource(table_->currentIndex());
    const int row = current.isValid() ? current.row() : model_->CadetCount();
    model_->AddCadets(row, 1);
    table_->setCurrentIndex(filter_->mapFromSource(model_->index(row, kName)));
}

void frmClassSheet::RemoveCadets() {
    std::set<int> rows;
    for (const QModelIndex& cell : table_->selectionModel()->selectedIndexes())
        rows.insert(filter_->mapToSource(cell).row());
    if (rows.empty() && table_->currentIndex().isValid())
        rows.insert(filter_->mapToSource(table_->currentIndex()).row());
    model_->RemoveCadets({rows.begin(), rows.end()});
}

void frmClassSheet::FindNext() {
    const int from = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    const QModelIndex found = filter_->FindName(txtFind_->text().trimmed(), from);
    if (!found.isValid()) {
        if (!txtFind_->text().trimmed().isEmpty())
            statusBar()->showMessage(tr("No cadet's name holds \"%1\".").arg(txtFind_->text().trimmed()));
        return;
    }
    table_->setCurrentIndex(found);
    table_->scrollTo(found);
}

void frmClassSheet::SortByCurrentColumn() {
    const int column = table_->currentIndex().isValid() ? table_->currentIndex().column() : kName;
    QHeaderView& header = *table_->horizontalHeader();
    const bool again = header.sortIndicatorSection() == column && header.sortIndicatorOrder() == Qt::AscendingOrder;
    table_->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmClassSheet::ShowFailedOnly(bool failedOnly) {
    filter_->SetFailedOnly(failedOnly);
}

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

void frmClassSheet::closeEvent(QCloseEvent* event) {
    if (!MayDiscardChanges()) {
        event->ignore();
        return;
    }
    // Saved or let go: nothing is left to recover, and the roster is free for others.
    DropRecovery();
    guard_->Release();
    event->accept();
}

void frmClassSheet::RememberRecent(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(QLatin1String(kRecentKey)).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(QLatin1String(kRecentKey), recent);
}

void frmClassSheet::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = QSettings().value(QLatin1String(kRecentKey)).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        QAction* action =
            recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void frmClassSheet::CurrentCellChanged(const QModelIndex& current) {
    const QModelIndex cell = filter_->mapToSource(current);
    if (!cell.isValid()) return;
    CurrentRowChanged(cell.row());
    const bool newRow = model_->IsNewRow(cell.row());
    const SheetRow* row = newRow ? nullptr : &model_->Cadet(cell.row());
    // The pull-ups column is captioned for the cadet being worked on.
    model_->SetCaptionGender(model_->GenderOf(cell.row()));
    if (row && cell.column() < kEnteredColumnCount &&
        row->States[static_cast<std::size_t>(cell.column())] != CellState::Readable)
        statusBar()->showMessage(row->Problems[static_cast<std::size_t>(cell.column())]);
    else if (newRow)
        statusBar()->showMessage(tr("Type here to add a cadet."));
    else
        statusBar()->clearMessage();
}

void frmClassSheet::RefreshSummary() {
    std::vector<charts::ScoreSummary> scores;
    scores.reserve(static_cast<std::size_t>(model_->CadetCount()));
    int unscored = 0;
    for (int row = 0; row < model_->CadetCount(); ++row) {
        const SheetRow& cadet = model_->Cadet(row);
        if (cadet.Score)
            scores.push_back(*cadet.Score);
        else if (!cadet.IsBlank())
            ++unscored;
    }
    summary_->Show(roster::SummarizeClass(scores, charts_.PassMark()), unscored);
}

void frmClassSheet::Fail(const QString& title, const QString& text) {
    platform::ShowMessage(title, text, platform::MessageIcon::Critical);
    statusBar()->showMessage(text.section(QLatin1Char('\n'), 0, 0));
}

}  // namespace classsheet
