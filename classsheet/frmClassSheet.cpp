#include "classsheet/frmClassSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <numeric>

#include "classsheet/BookDocument.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/ReadableColours.h"
#include "classsheet/RosterDocument.h"
#include "classsheet/SheetReport.h"
#include "classsheet/SheetSortFilter.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/SummaryPanel.h"
#include "platform/gui/MessageBox.h"

namespace classsheet {
namespace {

// The size a window opens at where the screen's work area holds it, and the least it can be made: a 1366×768 laptop
// with a taskbar, at 150 %, leaves 911×485 logical pixels.
constexpr QSize kDefaultSize{1360, 700};
constexpr QSize kSmallestSize{900, 480};
// Where the width of the panel beside the table is kept between runs.
constexpr char kSplitterKey[] = "window/sidePanel";
constexpr int kNameColumnChars = 19;
constexpr int kShortestNameChars = 12;  // what the name column keeps when the verdict needs its room
constexpr int kNamesSaid = 5;           // the names a status text gives one by one

// "Ada Lin, Ben Okafor", the first few names and then how many more; a cadet without a name as "(no name)".
QString NamesText(QStringList names) {
    for (QString& name : names)
        if (name.isEmpty()) name = QObject::tr("(no name)");
    if (names.size() <= kNamesSaid) return names.join(QStringLiteral(", "));
    return QObject::tr("%1 and %2 more")
        .arg(names.mid(0, kNamesSaid).join(QStringLiteral(", ")))
        .arg(names.size() - kNamesSaid);
}

}  // namespace

frmClassSheet::frmClassSheet(const roster::ScoringCharts& charts, QWidget* parent)
    : QMainWindow(parent), charts_(charts) {
    setObjectName(QStringLiteral("frmClassSheet"));
    model_ = new ClassSheetModel([&charts](const charts::Results& results) { return charts.Score(results); },
                                 undoStack_, this);
    shown_ = new SheetSortFilter(this);
    shown_->setSourceModel(model_);
    edits_ = std::make_unique<SheetEdits>(*model_, *shown_, undoStack_);
    roster_ = new RosterDocument(*model_, undoStack_, this);
    connect(roster_, &RosterDocument::ChangedOutside, this, &frmClassSheet::ChangedOnDisk);
    connect(roster_, &RosterDocument::RecoveryFailed, this, [this](const QString& why) {
        statusBar()->showMessage(tr("The recovery copy cannot be written: %1").arg(why));
    });
    book_ = new BookDocument(*model_, undoStack_, charts.List(), this);
    connect(book_, &BookDocument::StepKept, this, &frmClassSheet::BookChanged);
    connect(book_, &BookDocument::StepRefused, this, &frmClassSheet::StepRefused);
    connect(book_, &BookDocument::Told, this, [this](const QString& what) { statusBar()->showMessage(what); });
    book_->SetRenameQuestion([this](const QString& question) {
        return AskYesOrNo(this, "dlgRenameEverywhere", question,
                          tr("Rename the cadet on every test date, or keep the name and take the edit back?"),
                          tr("Rename"), tr("Keep the Name"));
    });
    BuildTable();
    BuildActions();
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setAccessibleName(tr("Roster file"));
    statusBar()->addPermanentWidget(lblFile_);
    ApplyBookState();
    reportChoices_ = RememberedReportChoices();

    // The summary is worked out once after a burst of changes (a paste, an open), not after each cell.
    summaryTimer_ = new QTimer(this);
    summaryTimer_->setSingleShot(true);
    summaryTimer_->setInterval(0);
    connect(summaryTimer_, &QTimer::timeout, this, &frmClassSheet::RefreshSummary);
    connect(model_, &ClassSheetModel::ScoresChanged, summaryTimer_, qOverload<>(&QTimer::start));
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &frmClassSheet::ShowRosterFile);
    RefreshSummary();
    ShowBookPanels();
    setMinimumSize(kSmallestSize);
    FitToScreen(screen()->availableGeometry());
}

void frmClassSheet::FitToScreen(const QRect& available) {
    // The work area holds the frame too.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize size = kDefaultSize.boundedTo(available.size() - frame).expandedTo(kSmallestSize);
    resize(size);
    ArrangeSidePanel(size.width());
    const QPoint centred = available.center() - QPoint((size + frame).width() / 2, (size + frame).height() / 2);
    move(std::max(available.left(), centred.x()), std::max(available.top(), centred.y()));
}

frmClassSheet::~frmClassSheet() {
    // The undo stack is cleared as it goes, after the window's other members: nothing may answer that (a run that
    // ends without closing the window keeps its recovery copy, and the book keeps what it holds).
    undoStack_.disconnect();
    // The views go before the model and the undo stack they point into.
    // While the table goes, its viewport and the widgets around it still have events, and there is no table to ask.
    tableViewport_->removeEventFilter(this);
    tableViewport_ = nullptr;
    delete table_;
    table_ = nullptr;
}

const classbook::ClassBook* frmClassSheet::Book() const {
    return book_->Book();
}

std::optional<classbook::Date> frmClassSheet::BookDate() const {
    return book_->Date();
}

bool frmClassSheet::IsBookReadOnly() const {
    return book_->IsReadOnly();
}

const QString& frmClassSheet::RosterPath() const {
    return roster_->Path();
}

void frmClassSheet::BuildTable() {
    table_ = new SheetTableView(this);
    table_->setObjectName(QStringLiteral("tblCadets"));
    table_->setAccessibleName(tr("Cadets"));
    table_->setModel(shown_);
    table_->SetEntryColumns(kName, kEnteredColumnCount - 1);
    MakeSelectionReadable(*table_);
    FitColumnsToCaptions();
    ShowVerdictBesideResults();
    tableViewport_ = table_->viewport();
    tableViewport_->installEventFilter(this);
    // A new roster resets the header's order.
    connect(shown_, &QAbstractItemModel::modelReset, this, &frmClassSheet::ShowVerdictBesideResults);
    summary_ = new SummaryPanel(this);
    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->addWidget(table_);
    splitter_->addWidget(BuildSidePanels());
    splitter_->setStretchFactor(0, 1);
    splitter_->setCollapsible(0, false);
    setCentralWidget(splitter_);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentCellChanged(current); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { CurrentCellChanged(table_->currentIndex()); });
    connect(model_, &ClassSheetModel::CadetsPutBack, this, &frmClassSheet::ShowPutBack);

    auto* findBar = addToolBar(tr("Find"));
    findBar->setObjectName(QStringLiteral("barFind"));
    findBar->setMovable(false);
    // Alt+F opens the File menu; the find box is reached by Alt+I or Ctrl+F.
    auto* lblFind = new QLabel(tr("F&ind cadet:"), findBar);
    txtFind_ = new QLineEdit(findBar);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setAccessibleName(tr("Find cadet by name"));
    txtFind_->setPlaceholderText(tr("Name"));
    MakePlaceholderReadable(*txtFind_);
    txtFind_->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind_);
    findBar->addWidget(lblFind);
    findBar->addWidget(txtFind_);
    // Enter goes to the cadet found, so that what is typed next goes into the row; Escape back to the table.
    connect(txtFind_, &QLineEdit::returnPressed, this, [this] {
        if (FindNext()) table_->setFocus();
    });
    txtFind_->installEventFilter(this);
    // Each new text searches from the top.
    connect(txtFind_, &QLineEdit::textEdited, this, [this] { FindFrom(-1); });
    auto* chkFailed = new QCheckBox(tr("Show only f&ailed"), findBar);
    chkFailed->setObjectName(QStringLiteral("chkFailedOnly"));
    chkFailed->setAccessibleName(tr("Show only the cadets who failed or are not scored yet"));
    chkFailed->setToolTip(tr("The cadets who failed, and those not scored yet (marked Not scored)"));
    findBar->addWidget(chkFailed);
    connect(chkFailed, &QCheckBox::toggled, shown_, &SheetSortFilter::SetFailedOnly);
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
    nameWidth_ = std::max(header.sectionSizeHint(kName), kNameColumnChars * metrics.averageCharWidth());
    table_->setColumnWidth(kName, nameWidth_);
}

void frmClassSheet::KeepVerdictInView() {
    const QHeaderView& header = *table_->horizontalHeader();
    int verdictEnd = 0;
    for (const int column : {kTotal, kPassed, kDistance})
        verdictEnd = std::max(verdictEnd, header.sectionPosition(column) + header.sectionSize(column));
    const int excess = verdictEnd - table_->viewport()->width();
    const int current = header.sectionSize(kName);
    const int shortest = kShortestNameChars * QFontMetrics(header.font()).averageCharWidth();
    if (excess > 0 && current > shortest) {
        table_->setColumnWidth(kName, std::max(shortest, current - excess));
    } else if (excess < 0 && current < nameWidth_) {
        table_->setColumnWidth(kName, std::min(nameWidth_, current - excess));
    }
}

void frmClassSheet::ShowVerdictBesideResults() {
    // As the class report's table has them: what a grader looks for comes right after what was typed, in view on a
    // laptop's screen; the points of each test follow.
    QHeaderView& header = *table_->horizontalHeader();
    int place = kEnteredColumnCount;
    for (const int column : {kTotal, kPassed, kDistance}) header.moveSection(header.visualIndex(column), place++);
}

void frmClassSheet::ArrangeSidePanel(int windowWidth) {
    if (splitter_->restoreState(QSettings().value(QLatin1String(kSplitterKey)).toByteArray())) return;
    const int room = windowWidth - TableWidthThrough(kDistance) - splitter_->handleWidth();
    const int side = room >= tabSide_->minimumSizeHint().width() ? std::min(room, tabSide_->sizeHint().width()) : 0;
    splitter_->setSizes({windowWidth - side, side});
}

int frmClassSheet::TableWidthThrough(int column) const {
    const QHeaderView& header = *table_->horizontalHeader();
    int width = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth() +
                table_->verticalScrollBar()->sizeHint().width();
    for (int visual = 0; visual <= header.visualIndex(column); ++visual)
        width += header.sectionSize(header.logicalIndex(visual));
    return width;
}

QAction* frmClassSheet::AddEdit(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys,
                                std::function<void()> run) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    if (run) connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

QAction* frmClassSheet::AddCommand(QMenu& menu, const char* name, const QString& text, const QKeySequence& keys,
                                   std::function<void()> run) {
    QAction* action = AddEdit(menu, name, text, keys, {});
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        CommitEdit();
        run();
    });
    if (!keys.isEmpty()) {
        commandKeys_ << keys;
        table_->SetCommandKeys(commandKeys_);
    }
    return action;
}

void frmClassSheet::CommitEdit() {
    table_->CommitEditor();
}

void frmClassSheet::BuildActions() {
    QMenu& file = *menuBar()->addMenu(tr("&File"));
    AddCommand(file, "actNew", tr("&New"), QKeySequence::New, [this] { NewRoster(); });
    AddCommand(file, "actOpen", tr("&Open..."), QKeySequence::Open, [this] { Open(); });
    recentMenu_ = file.addMenu(tr("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &frmClassSheet::FillRecentMenu);
    AddCommand(file, "actSave", tr("&Save"), QKeySequence::Save, [this] { Save(); });
    AddCommand(file, "actSaveAs", tr("Save &As..."), QKeySequence(tr("Ctrl+Shift+S")), [this] { SaveAs(); });
    file.addSeparator();
    AddCommand(file, "actExportScored", tr("&Export Scored CSV..."), QKeySequence(tr("Ctrl+E")),
               [this] { ExportScored(); });
    AddCommand(file, "actPrint", tr("&Print Report..."), QKeySequence::Print, [this] { Print(); });
    AddCommand(file, "actExportPdf", tr("Export Report as P&DF..."), QKeySequence(tr("Ctrl+D")),
               [this] { ExportPdf(); });
    file.addSeparator();
    AddCommand(file, "actQuit", tr("&Quit"), QKeySequence::Quit, [this] { close(); });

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
    AddEdit(edit, "actCopy", tr("&Copy"), QKeySequence::Copy, [this] {
        if (const std::optional<CopiedCells> copied = edits_->Copy(Selection())) {
            QApplication::clipboard()->setText(copied->Text);
            statusBar()->showMessage(tr("Copied %n row(s).", nullptr, copied->Rows));
        }
    });
    AddEdit(edit, "actPaste", tr("&Paste"), QKeySequence::Paste, [this] {
        const PasteOutcome pasted = edits_->Paste(QApplication::clipboard()->text(), Selection());
        statusBar()->showMessage(PasteStatus(pasted));
        // Cadets added below the rows in view are shown, not left to be found.
        if (!pasted.Added.empty()) table_->scrollTo(shown_->mapFromSource(model_->index(pasted.Added.front(), kName)));
    });
    AddEdit(edit, "actClearCells", tr("C&lear Cells"), QKeySequence(Qt::Key_Delete),
            [this] { edits_->Clear(Selection()); });
    AddEdit(edit, "actFillDown", tr("Fill &Down"), QKeySequence(tr("Ctrl+Shift+D")),
            [this] { edits_->FillDown(Selection()); });
    edit.addSeparator();
    AddEdit(edit, "actAddCadet", tr("&Add Cadet"), QKeySequence(tr("Ctrl+Shift+N")),
            [this] { table_->setCurrentIndex(shown_->index(edits_->AddCadet(table_->currentIndex()), kName)); });
    AddEdit(edit, "actRemoveCadets", tr("Re&move Cadets"), QKeySequence(tr("Ctrl+Del")), [this] {
        const QStringList names = edits_->RemoveCadets(Selection());
        statusBar()->showMessage(names.isEmpty() ? tr("No cadet is selected to remove.")
                                                 : tr("Removed %n cadet(s): %1. Undo puts them back.", nullptr,
                                                      static_cast<int>(names.size()))
                                                       .arg(NamesText(names)));
    });
    // A result outside its test's plausible range is scored once the grader says it is right.
    AddEdit(edit, "actAcceptImplausible", tr("Accept &Implausible Value"), {}, [this] {
        const QModelIndex cell = shown_->mapToSource(table_->currentIndex());
        if (!model_->AcceptImplausible(cell.row(), cell.column()))
            statusBar()->showMessage(tr("The current cell holds no implausible value."));
    });
    edit.addSeparator();
    AddCommand(edit, "actFind", tr("&Find Cadet"), QKeySequence::Find, [this] {
        txtFind_->setFocus();
        txtFind_->selectAll();
    });
    AddCommand(edit, "actFindNext", tr("Find &Next"), QKeySequence::FindNext, [this] { FindNext(); });

    QMenu& view = *menuBar()->addMenu(tr("&View"));
    AddCommand(view, "actSort", tr("&Sort by This Column"), QKeySequence(tr("Ctrl+T")),
               [this] { SortByCurrentColumn(); });
    QAction* failedOnly = AddEdit(view, "actFailedOnly", tr("Show Only &Failed"), QKeySequence(tr("Ctrl+L")), {});
    failedOnly->setCheckable(true);
    auto* chkFailed = findChild<QCheckBox*>(QStringLiteral("chkFailedOnly"));
    connect(failedOnly, &QAction::toggled, chkFailed, &QCheckBox::setChecked);
    connect(chkFailed, &QCheckBox::toggled, failedOnly, &QAction::setChecked);

    BuildPanelActions(view);

    // One Escape closes a menu and leaves the menu bar too, back to the table.
    for (QMenu* menu : {&file, &edit, &view}) menu->installEventFilter(this);
    BuildBookActions();
    BuildProgressActions();
}

ShownSelection frmClassSheet::Selection() const {
    return {table_->selectionModel()->selectedIndexes(), table_->currentIndex()};
}

bool frmClassSheet::eventFilter(QObject* watched, QEvent* event) {
    CheckBookAfterPaint(watched, event);
    if (event->type() == QEvent::Resize && watched == tableViewport_) KeepVerdictInView();
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (tabSide_ && watched == tabSide_->tabBar() && event->type() == QEvent::Shortcut) {
        // Once the bar has shown the tab.
        QMetaObject::invokeMethod(
            this, [this] { ShowPanel(tabSide_->currentWidget()); }, Qt::QueuedConnection);
        return QMainWindow::eventFilter(watched, event);
    }
    if (escape && watched == txtFind_) {
        table_->setFocus();
        return true;
    }
    if (escape && qobject_cast<QMenu*>(watched)) {
        QMenuBar* bar = menuBar();
        QTimer::singleShot(0, bar, [bar] {
            if (!bar->activeAction() && !bar->hasFocus()) return;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar, &escape);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmClassSheet::FindNext() {
    return FindFrom(table_->currentIndex().isValid() ? table_->currentIndex().row() : -1);
}

bool frmClassSheet::FindFrom(int afterRow) {
    const QModelIndex current = table_->currentIndex();
    const QModelIndex name = shown_->FindName(txtFind_->text().trimmed(), afterRow);
    if (!name.isValid()) {
        if (!txtFind_->text().trimmed().isEmpty())
            statusBar()->showMessage(tr("No cadet's name holds \"%1\".").arg(txtFind_->text().trimmed()));
        return false;
    }
    // The found cadet's cell in the column the grader is working on, so that the next value typed goes there.
    const QModelIndex found = current.isValid() ? name.siblingAtColumn(current.column()) : name;
    table_->setCurrentIndex(found);
    table_->scrollTo(found);
    return true;
}

void frmClassSheet::ShowPutBack(const QList<int>& rows) {
    // The view does not sort rows as they come; cadets put back go to their places in the order shown, and the
    // cursor to the first of them, in the column it was in.
    const int column = table_->currentIndex().isValid() ? table_->currentIndex().column() : kName;
    shown_->Resort();
    QModelIndex first;
    for (const int row : rows) {
        const QModelIndex shown = shown_->mapFromSource(model_->index(row, column));
        if (shown.isValid() && (!first.isValid() || shown.row() < first.row())) first = shown;
    }
    table_->setCurrentIndex(first);
    table_->scrollTo(first);
}

void frmClassSheet::SortByCurrentColumn() {
    const int column = table_->currentIndex().isValid() ? table_->currentIndex().column() : kName;
    QHeaderView& header = *table_->horizontalHeader();
    const bool again = header.sortIndicatorSection() == column && header.sortIndicatorOrder() == Qt::AscendingOrder;
    table_->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmClassSheet::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The system frames the window once it is shown: a first fit that could not count the frame is made again.
    if (event->spontaneous()) return;
    QTimer::singleShot(0, this, [this] {
        const QRect available = screen()->availableGeometry();
        if (!available.contains(frameGeometry())) FitToScreen(available);
    });
}

void frmClassSheet::closeEvent(QCloseEvent* event) {
    CommitEdit();
    if (!MayDiscardChanges()) {
        event->ignore();
        return;
    }
    SideBackToSummaryWidth();
    QSettings().setValue(QLatin1String(kSplitterKey), splitter_->saveState());
    // Saved or let go: nothing is left to recover, and the roster is free for others.
    roster_->DropRecovery();
    roster_->Release();
    event->accept();
}

void frmClassSheet::CurrentCellChanged(const QModelIndex& current) {
    const QModelIndex cell = shown_->mapToSource(current);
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
    // Counted as a report of all cadets counts the class, so that the panel and the report never disagree.
    std::vector<int> rows(static_cast<std::size_t>(model_->CadetCount()));
    std::iota(rows.begin(), rows.end(), 0);
    summary_->Show(report::SummaryOf(AssembleClassReport(*model_, rows, charts_.List(), {}).Report));
}

void frmClassSheet::ShowFailure(const QString& title, const QString& text) {
    platform::ShowMessage(title, text, platform::MessageIcon::Critical);
    statusBar()->showMessage(text.section(QLatin1Char('\n'), 0, 0));
}

}  // namespace classsheet
