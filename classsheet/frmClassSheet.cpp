#include "classsheet/frmClassSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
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
#include <set>

#include "classsheet/ClassSheetFilter.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterFile.h"
#include "classsheet/SheetDialogs.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/SummaryPanel.h"
#include "platform/gui/MessageBox.h"
#include "roster/ClassSummary.h"
#include "roster/Roster.h"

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

QString Title() {
    return QString::fromLatin1(kTitle);
}

// Rows of tab-separated cells as a spreadsheet copies them; a roster header line is left out.
std::vector<std::vector<QString>> TabSeparatedRows(QString text) {
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    std::vector<std::vector<QString>> rows;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        rows.emplace_back(cells.begin(), cells.end());
    }
    if (!rows.empty()) {
        roster::CsvRecord first;
        for (const QString& cell : rows.front()) first.Fields.push_back(cell.toStdString());
        if (roster::IsRosterHeader(first)) rows.erase(rows.begin());
    }
    return rows;
}

// Shows how far a report has got, page by page; the user's Cancel breaks it off.
class ReportProgressDialog {
  public:
    explicit ReportProgressDialog(QWidget* parent)
        : dialog_(QObject::tr("Rendering the class report..."), QObject::tr("Cancel"), 0, 1, parent) {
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
    setWindowTitle(Title());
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
    SetRosterPath({});

    // The summary is worked out once after a burst of changes (a paste, an open), not after each cell.
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    summaryTimer_->setInterval(0);
    connect(summaryTimer_, &QTimer::timeout, this, &frmClassSheet::RefreshSummary);
    connect(model_, &ClassSheetModel::ScoresChanged, summaryTimer_, qOverload<>(&QTimer::start));
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &frmClassSheet::ShowRosterFile);
    RefreshSummary();
}

frmClassSheet::~frmClassSheet() {
    // The views go before the model and the undo stack they point into.
    delete table_;
    table_ = nullptr;
}

void frmClassSheet::BuildTable() {
    table_ = new SheetTableView(this);
    table_->setObjectName(QStringLiteral("tblCadets"));
    table_->setAccessibleName(tr("Cadets"));
    table_->setModel(filter_);
    FitColumnsToCaptions();
    summary_ = new SummaryPanel(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(table_);
    splitter->addWidget(summary_);
    splitter->setStretchFactor(0, 1);
    setCentralWidget(splitter);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentCellChanged(current); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { CurrentCellChanged(table_->currentIndex()); });

    auto* findBar = addToolBar(tr("Find"));
    findBar->setObjectName(QStringLiteral("barFind"));
    findBar->setMovable(false);
    auto* lblFind = new QLabel(tr("&Find cadet:"), findBar);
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
    // Measured once from the captions (both pull-ups captions), not from thousands of cells.
    const QFontMetrics metrics(table_->horizontalHeader()->font());
    const int padding =
        metrics.averageCharWidth() + table_->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    const auto captionWidth = [&](int column) {
        return metrics.size(0, model_->headerData(column, Qt::Horizontal).toString()).width();
    };
    for (int column = 0; column < kColumnCount; ++column) {
        int width = captionWidth(column);
        if (column == kPullUps || column == kPullUpsPoints) {
            model_->SetCaptionGender(charts::Gender::Female);
            width = std::max(width, captionWidth(column));
            model_->SetCaptionGender(charts::Gender::Male);
        }
        table_->setColumnWidth(column, width + padding);
    }
    table_->setColumnWidth(kName, kNameColumnChars * metrics.averageCharWidth());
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
    connect(AddAction(file, "actSaveAs", tr("Save &As..."), QKeySequence::SaveAs), &QAction::triggered, this,
            &frmClassSheet::SaveAs);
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
    connect(AddAction(edit, "actPaste", tr("&Paste Rows"), QKeySequence::Paste), &QAction::triggered, this,
            &frmClassSheet::Paste);
    connect(AddAction(edit, "actAddCadet", tr("&Add Cadet"), QKeySequence(tr("Ctrl+Shift+N"))), &QAction::triggered,
            this, &frmClassSheet::AddCadet);
    connect(AddAction(edit, "actRemoveCadets", tr("Re&move Cadets"), QKeySequence(tr("Ctrl+Del"))), &QAction::triggered,
            this, &frmClassSheet::RemoveCadets);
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
}

void frmClassSheet::SetRosterPath(const QString& path) {
    rosterPath_ = path;
    ShowRosterFile();
}

void frmClassSheet::ShowRosterFile() {
    const QString file = rosterPath_.isEmpty() ? tr("New roster") : QDir::toNativeSeparators(rosterPath_);
    lblFile_->setText(HasUnsavedChanges() ? tr("%1 (changed)").arg(file) : file);
}

bool frmClassSheet::OpenRoster(const QString& path) {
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
        return false;
    }
    if (const auto* why = std::get_if<QString>(&*opened)) {
        Fail(tr("Cannot Open Roster"),
             tr("The roster %1 cannot be opened.\n%2").arg(QDir::toNativeSeparators(path), *why));
        return false;
    }
    const OpenedRoster& roster = std::get<OpenedRoster>(*opened);
    model_->SetRoster(roster.Rows);
    SetRosterPath(path);
    RememberRecent(path);
    table_->setCurrentIndex(filter_->index(0, kName));
    if (!roster.Notes.isEmpty())
        platform::ShowMessage(Title(),
                              tr("Some lines of %1 were not taken over as they stand:\n%2")
                                  .arg(QFileInfo(path).fileName(), roster.Notes.join(QLatin1Char('\n'))),
                              platform::MessageIcon::Warning);
    statusBar()->showMessage(tr("Opened %n cadet(s).", nullptr, model_->CadetCount()));
    return true;
}

void frmClassSheet::NewRoster() {
    if (!MayDiscardChanges()) return;
    model_->SetRoster({});
    SetRosterPath({});
}

void frmClassSheet::Open() {
    if (!MayDiscardChanges()) return;
    const QString folder = rosterPath_.isEmpty() ? QString() : QFileInfo(rosterPath_).absolutePath();
    if (const auto path = AskOpenFile(this, tr("Open Roster"), folder)) OpenRoster(*path);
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
    if (const auto failure = SaveRosterFile(path, model_->EnteredRoster())) {
        Fail(tr("Cannot Save Roster"),
             tr("The roster cannot be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), *failure));
        return false;
    }
    undoStack_.setClean();
    SetRosterPath(path);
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
    const ExportOutcome outcome = ExportScoredFile(*path, *model_);
    if (outcome.Failure) {
        Fail(tr("Cannot Export"), tr("The scored roster cannot be written to %1.\n%2")
                                      .arg(QDir::toNativeSeparators(*path), *outcome.Failure));
        return;
    }
    TellLeftOut(outcome.LeftOut, tr("the scored roster"));
    statusBar()->showMessage(tr("Exported to %1.").arg(QDir::toNativeSeparators(*path)));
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
    report::ClassReport classReport{charts_.List(), QDate::currentDate(), {}};
    std::vector<int> leftOut;
    classReport.Cadets = ScoredCadets(*model_, leftOut);
    if (classReport.Cadets.empty()) {
        Fail(tr("No Report"), tr("No cadet on the sheet scores yet, so there is nothing to report."));
        return std::nullopt;
    }
    TellLeftOut(leftOut, tr("the report"));
    return classReport;
}

void frmClassSheet::Print() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(report::PageSizeForLocale(QLocale())));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (RunDialog(dialog) != QDialog::Accepted) return;
    ReportProgressDialog progress(this);
    switch (report::RenderClassReport(printer, *classReport, progress.Callback())) {
        case report::RenderOutcome::Finished:
            statusBar()->showMessage(tr("The class report went to the printer."));
            break;
        case report::RenderOutcome::Cancelled:
            printer.abort();
            statusBar()->showMessage(tr("Printing was cancelled."));
            break;
        case report::RenderOutcome::Failed:
            Fail(tr("Cannot Print"), tr("The class report cannot be printed on %1.").arg(printer.printerName()));
            break;
    }
}

void frmClassSheet::ExportPdf() {
    const std::optional<report::ClassReport> classReport = ReportOfSheet();
    if (!classReport) return;
    const QString suggested =
        rosterPath_.isEmpty() ? tr("class-report.pdf") : QFileInfo(rosterPath_).completeBaseName() + tr("-report.pdf");
    const auto path = AskSaveFile(this, tr("Export Report as PDF"), suggested, QString::fromLatin1(kPdfFilter),
                                  QStringLiteral("pdf"));
    if (!path) return;
    ReportProgressDialog progress(this);
    QString error;
    switch (report::WriteClassReportPdf(*path, *classReport, QLocale(), error, progress.Callback())) {
        case report::RenderOutcome::Finished:
            statusBar()->showMessage(tr("Wrote the class report to %1.").arg(QDir::toNativeSeparators(*path)));
            break;
        case report::RenderOutcome::Cancelled:
            statusBar()->showMessage(tr("The report was cancelled; nothing was written."));
            break;
        case report::RenderOutcome::Failed:
            Fail(tr("Cannot Export"),
                 tr("The class report cannot be written to %1.\n%2").arg(QDir::toNativeSeparators(*path), error));
            break;
    }
}

void frmClassSheet::Paste() {
    const auto block = TabSeparatedRows(QApplication::clipboard()->text());
    if (block.empty()) return;
    const QModelIndex current = filter_->mapToSource(table_->currentIndex());
    const int row = current.isValid() ? current.row() : model_->CadetCount();
    const int column = current.isValid() && current.column() < kEnteredColumnCount ? current.column() : kName;
    model_->PasteBlock(row, column, block);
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
    if (MayDiscardChanges())
        event->accept();
    else
        event->ignore();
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
