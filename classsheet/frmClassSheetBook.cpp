// The class sheet's window with a class book open: the chooser of its test dates, each date shown as the sheet
// of today, every undo step kept in the book at once as one change, and the book's own commands (a new date, a
// roster imported as a date, a date exported as a roster, a copy of the book).

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "classsheet/BookDialogs.h"
#include "classsheet/ClassSheetFilter.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/DateRecorder.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/frmClassSheet.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"

namespace classsheet {
namespace {

using classbook::BookError;

QString Text(const std::string& text) {
    return platform::FromProgramText(text);
}

QString DayText(classbook::Date day) {
    return QString::fromStdString(classbook::DateText(day));
}

classbook::Date DayOf(const QDate& date) {
    return classbook::Date{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
                           std::chrono::day{static_cast<unsigned>(date.day())}};
}

// The error of an outcome, if it failed.
template <typename T>
std::optional<BookError> ErrorIn(const classbook::Result<T>& outcome) {
    if (const auto* error = std::get_if<BookError>(&outcome)) return *error;
    return std::nullopt;
}

// The roster's rows that are not blank, scored by the charts; the rows (from 0) that do not score in `unscored`.
std::vector<roster::ScoredCadet> ScoreRows(const Roster& rows, const roster::ScoringCharts& charts,
                                           std::vector<int>& unscored) {
    std::vector<roster::ScoredCadet> scored;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const roster::RosterRow row = RowOf(rows[i]);
        const roster::RowCheck check = roster::CheckRow(row);
        if (!check.Results) {
            const bool blank = std::ranges::all_of(
                rows[i], [](const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; });
            if (!blank) unscored.push_back(static_cast<int>(i));
            continue;
        }
        // The results as typed are what the date keeps.
        scored.push_back({{row.Name, *check.Results, row.Results}, charts.Score(*check.Results)});
    }
    return scored;
}

}  // namespace

void frmClassSheet::BuildBookActions() {
    bookMenu_ = menuBar()->addMenu(tr("&Book"));
    bookMenu_->setObjectName(QStringLiteral("mnuBook"));
    QAction* newDate = AddAction(*bookMenu_, "actNewDate", tr("&New test date…"), QKeySequence(tr("Ctrl+Shift+T")));
    connect(newDate, &QAction::triggered, this, &frmClassSheet::NewTestDate);
    connect(AddAction(*bookMenu_, "actImportDate", tr("&Import Roster as Test Date…"), {}), &QAction::triggered, this,
            &frmClassSheet::ImportTestDate);
    connect(AddAction(*bookMenu_, "actExportDate", tr("&Export Test Date as Roster…"), {}), &QAction::triggered,
            this, &frmClassSheet::ExportTestDate);
    bookMenu_->addSeparator();
    connect(AddAction(*bookMenu_, "actSaveCopy", tr("Save a &Copy…"), {}), &QAction::triggered, this,
            &frmClassSheet::SaveBookCopy);
    bookMenu_->installEventFilter(this);

    dateBar_ = addToolBar(tr("Test date"));
    dateBar_->setObjectName(QStringLiteral("barDate"));
    dateBar_->setMovable(false);
    // Alt+D reaches the chooser; the Book menu is Alt+B.
    auto* lblDate = new QLabel(tr("Test &date:"), dateBar_);
    cboDate_ = new QComboBox(dateBar_);
    cboDate_->setObjectName(QStringLiteral("cboDate"));
    cboDate_->setAccessibleName(tr("Test date shown"));
    lblDate->setBuddy(cboDate_);
    dateBar_->addWidget(lblDate);
    dateBar_->addWidget(cboDate_);
    dateBar_->addAction(newDate);
    connect(cboDate_, &QComboBox::currentIndexChanged, this, &frmClassSheet::ShowDate);

    recorder_ = new DateRecorder(*model_, this);
    connect(&undoStack_, &QUndoStack::indexChanged, this, &frmClassSheet::RecordStep);
}

bool frmClassSheet::OpenBook(const QString& path) {
    classbook::Result<classbook::ClassBook> opened = classbook::ClassBook::Open(platform::ToProgramText(path));
    if (const auto error = ErrorIn(opened)) {
        Fail(tr("Cannot Open Class Book"), Text(error->Message));
        return false;
    }
    // The roster before was saved or let go when the user was asked.
    DropRecovery();
    SetRosterPath({});
    book_ = std::move(std::get<classbook::ClassBook>(opened));
    const std::optional<BookError> unwritable = book_->CheckWritable();
    bookReadOnly_ = unwritable.has_value();
    RememberRecent(path);
    txtFind_->clear();
    FillDates(std::nullopt);
    if (unwritable)
        statusBar()->showMessage(tr("%1 It is open read-only.").arg(Text(unwritable->Message)));
    else if (otherEdition_.isEmpty())
        statusBar()->showMessage(tr("Opened the class book %1: %n test date(s).", nullptr, cboDate_->count())
                                     .arg(QFileInfo(path).fileName()));
    return true;
}

void frmClassSheet::CloseBook() {
    if (!book_) return;
    book_.reset();
    bookDate_.reset();
    bookReadOnly_ = false;
    otherEdition_.clear();
    {
        const QSignalBlocker quiet(cboDate_);
        cboDate_->clear();
    }
    currentRow_ = -1;
    ShowBookState();
    emit BookChanged();
}

void frmClassSheet::FillDates(std::optional<classbook::Date> day) {
    const classbook::Result<std::vector<classbook::Date>> days = book_->Days();
    if (const auto error = ErrorIn(days)) Fail(tr("Cannot Read Class Book"), Text(error->Message));
    int chosen = -1;
    {
        const QSignalBlocker quiet(cboDate_);
        cboDate_->clear();
        if (const auto* all = std::get_if<std::vector<classbook::Date>>(&days))
            for (const classbook::Date& date : *all) {
                if (date == day) chosen = cboDate_->count();
                cboDate_->addItem(DayText(date));
            }
        if (chosen < 0) chosen = cboDate_->count() - 1;
        cboDate_->setCurrentIndex(chosen);
    }
    ShowDate(chosen);
}

// A date keeps the points its own chart edition gave. Changing a row of a date scored by another edition would
// score that row by the charts in use and mix two editions in one date, so such a date is only shown.
QString frmClassSheet::OtherEditionNote(classbook::Date day) const {
    const classbook::Result<charts::ChartList> edition = book_->DateEdition(day);
    const auto* kept = std::get_if<charts::ChartList>(&edition);
    const charts::ChartList& inUse = charts_.List();
    if (!kept || (kept->CreatedBy == inUse.CreatedBy && kept->DesignedFor == inUse.DesignedFor &&
                  kept->Revision == inUse.Revision && kept->MinimumPoints == inUse.MinimumPoints))
        return {};
    return tr("The test date %1 was scored by the chart edition \"%2\", not by the charts in use (\"%3\"): it is "
              "shown read-only, with points by the charts in use; the book keeps the points of that day.")
        .arg(DayText(day), Text(kept->Revision), Text(inUse.Revision));
}

void frmClassSheet::ShowDate(int chooserIndex) {
    bookDate_.reset();
    otherEdition_.clear();
    Roster roster;
    if (chooserIndex >= 0) {
        const classbook::Date day = classbook::ParseDate(platform::ToProgramText(cboDate_->itemText(chooserIndex)))
                                        .value_or(classbook::Date{});
        const classbook::Result<std::vector<classbook::DateRow>> rows = book_->DateRows(day);
        if (const auto error = ErrorIn(rows)) {
            Fail(tr("Cannot Read Class Book"), Text(error->Message));
        } else {
            bookDate_ = day;
            for (const classbook::DateRow& row : std::get<std::vector<classbook::DateRow>>(rows))
                roster.push_back(CellsOf(row.Texts));
            otherEdition_ = OtherEditionNote(day);
        }
    }
    model_->SetRoster(roster);
    currentRow_ = -1;
    filter_->Resort();
    table_->setCurrentIndex(filter_->index(0, kName));
    ShowBookState();
    if (!otherEdition_.isEmpty()) statusBar()->showMessage(otherEdition_);
    emit BookChanged();
}

void frmClassSheet::ShowBookState() {
    const bool open = book_.has_value();
    const bool writable = open && !bookReadOnly_;
    dateBar_->setVisible(open);
    const auto enable = [this](const char* name, bool enabled) {
        findChild<QAction*>(QLatin1String(name))->setEnabled(enabled);
    };
    enable("actNewDate", writable);
    enable("actImportDate", writable);
    enable("actExportDate", bookDate_.has_value());
    enable("actSaveCopy", open);
    // A book keeps every edit at once; a roster's Save and Save As do not apply to it.
    enable("actSave", !open);
    enable("actSaveAs", !open);
    model_->SetReadOnly(open && (!writable || !bookDate_ || !otherEdition_.isEmpty()));
    ShowRosterFile();
}

std::optional<classbook::CadetId> frmClassSheet::CurrentCadet() const {
    if (!book_ || !bookDate_ || currentRow_ < 0 || currentRow_ >= model_->CadetCount()) return std::nullopt;
    const classbook::Result<std::optional<classbook::CadetId>> cadet = book_->CadetAt(*bookDate_, currentRow_);
    const auto* found = std::get_if<std::optional<classbook::CadetId>>(&cadet);
    return found ? *found : std::nullopt;
}

void frmClassSheet::CurrentRowChanged(int row) {
    if (row == currentRow_) return;
    currentRow_ = row;
    if (book_) emit BookChanged();
}

void frmClassSheet::RecordStep(int index) {
    const std::vector<classbook::RowChange> changes = recorder_->Take();
    if (!book_ || takingBack_ || changes.empty()) {
        recordedIndex_ = index;
        return;
    }
    QString refusal;
    std::vector<classbook::Renaming> renamings;
    if (bookReadOnly_) {
        refusal = tr("The class book %1 is open read-only: another program was changing it when it was opened. "
                     "Open it again to change it.")
                      .arg(QDir::toNativeSeparators(Text(book_->Path())));
    } else if (!bookDate_) {
        refusal = tr("The class book has no test date yet: add one with New test date… first.");
    } else if (!otherEdition_.isEmpty()) {
        refusal = otherEdition_;
    } else {
        classbook::Result<std::vector<classbook::Renaming>> outcome = book_->ChangeDateRows(*bookDate_, changes);
        if (const auto error = ErrorIn(outcome))
            refusal = Text(error->Message);
        else
            renamings = std::move(std::get<std::vector<classbook::Renaming>>(outcome));
    }
    if (!refusal.isEmpty()) {
        // Taken back once the undo stack is done with this step; the book holds the sheet as it was.
        QMetaObject::invokeMethod(
            this, [this, refusal] { TakeBackStep(recordedIndex_, refusal); }, Qt::QueuedConnection);
        return;
    }
    recordedIndex_ = index;
    // Kept in the book: nothing is left to save.
    undoStack_.setClean();
    QStringList renamed;
    for (const classbook::Renaming& renaming : renamings)
        renamed << tr("Renamed %1 to %2 on every test date of the book.").arg(Text(renaming.Before), Text(renaming.After));
    // Said once the cursor has left the cell edited, which clears the status bar.
    if (!renamed.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, text = renamed.join(QLatin1Char(' '))] { statusBar()->showMessage(text); },
            Qt::QueuedConnection);
    emit BookChanged();
}

void frmClassSheet::TakeBackStep(int index, const QString& why) {
    takingBack_ = true;
    if (undoStack_.index() > index)
        undoStack_.undo();
    else if (undoStack_.index() < index)
        undoStack_.redo();
    takingBack_ = false;
    platform::ShowMessage(tr("Not Changed"), why, platform::MessageIcon::Warning);
    statusBar()->showMessage(why);
}

bool frmClassSheet::FailOnBook(const QString& title, const std::optional<BookError>& error) {
    if (error) Fail(title, Text(error->Message));
    return error.has_value();
}

void frmClassSheet::NewTestDate() {
    if (!book_ || bookReadOnly_) return;
    const std::optional<QDate> day =
        AskTestDate(this, tr("New Test Date"),
                    tr("The new test date starts with the cadets of the latest date, without results."),
                    QDate::currentDate());
    if (!day) return;
    if (FailOnBook(tr("Cannot Add Test Date"), book_->StartDate(DayOf(*day), charts_.List()))) return;
    FillDates(DayOf(*day));
    statusBar()->showMessage(tr("Added the test date %1 with %n cadet(s).", nullptr, model_->CadetCount())
                                 .arg(DayText(DayOf(*day))));
}

std::optional<std::vector<std::optional<classbook::CadetId>>> frmClassSheet::DecideCadets(
    const std::vector<roster::ScoredCadet>& cadets) {
    std::vector<roster::Cadet> entries;
    for (const roster::ScoredCadet& cadet : cadets) entries.push_back(cadet.Entry);
    classbook::Result<classbook::CadetMatches> matched = book_->MatchCadets(entries);
    if (FailOnBook(tr("Cannot Import"), ErrorIn(matched))) return std::nullopt;
    classbook::CadetMatches& matches = std::get<classbook::CadetMatches>(matched);
    if (matches.Ambiguous.empty()) return matches.Cadets;

    std::vector<CadetQuestion> questions;
    for (const classbook::AmbiguousRow& row : matches.Ambiguous) {
        CadetQuestion& question = questions.emplace_back();
        question.Row = tr("Row %1: %2 (%3)")
                           .arg(row.Row + 1)
                           .arg(Text(row.Name), row.CadetGender == charts::Gender::Male ? tr("M") : tr("F"));
        for (const classbook::CadetId cadet : row.Candidates) {
            // A cadet is told apart from a namesake by the dates they were tested on and their latest total.
            QStringList days;
            const classbook::Result<std::vector<classbook::HistoryEntry>> history = book_->History(cadet);
            const auto* entries = std::get_if<std::vector<classbook::HistoryEntry>>(&history);
            if (entries)
                for (const classbook::HistoryEntry& entry : *entries) days << DayText(entry.Result.Day);
            question.Candidates.emplace_back(days.isEmpty() ? tr("%1, not tested yet").arg(Text(row.Name))
                                                            : tr("%1, tested on %2 (latest total %3)")
                                                                  .arg(Text(row.Name), days.join(QStringLiteral(", ")))
                                                                  .arg(entries->back().Result.Total),
                                             cadet);
        }
    }
    const auto chosen = AskCadets(this, questions);
    if (!chosen) return std::nullopt;
    for (std::size_t i = 0; i < questions.size(); ++i) matches.Cadets[matches.Ambiguous[i].Row] = (*chosen)[i];
    return matches.Cadets;
}

void frmClassSheet::ImportTestDate() {
    if (!book_ || bookReadOnly_) return;
    const auto path = AskOpenFile(this, tr("Import Roster as Test Date"),
                                  QFileInfo(Text(book_->Path())).absolutePath(), QString::fromLatin1(kRosterFilter));
    if (!path) return;
    const std::optional<OpenedRoster> read = ReadWithProgress(*path);
    if (!read) return;
    std::vector<int> unscored;
    const std::vector<roster::ScoredCadet> cadets = ScoreRows(read->Rows, charts_, unscored);
    const QString name = QFileInfo(*path).fileName();
    if (!unscored.empty()) {
        QStringList rows;
        for (const int row : unscored) rows << QString::number(row + 1);
        Fail(tr("Cannot Import"), tr("%1 was not imported: row %2 does not score yet. Open it as a roster to put it "
                                     "right, then import it again.", nullptr, static_cast<int>(unscored.size()))
                                      .arg(name, rows.join(QStringLiteral(", "))));
        return;
    }
    const std::optional<QDate> day =
        AskTestDate(this, tr("Import Roster as Test Date"), tr("The test date of %1:").arg(name), QDate::currentDate());
    if (!day) return;
    const bool exists = cboDate_->findText(DayText(DayOf(*day))) >= 0;
    if (exists && !AskYesOrNo(this, "dlgReplaceDate", tr("The class book already holds the test date %1.").arg(DayText(DayOf(*day))),
                              tr("Replace that date with %1?").arg(name), tr("Replace"), tr("Cancel")))
        return;
    const auto decided = DecideCadets(cadets);
    if (!decided) {
        statusBar()->showMessage(tr("The import was cancelled; the class book is unchanged."));
        return;
    }
    const classbook::Result<classbook::ImportSummary> imported =
        book_->ImportDate(DayOf(*day), charts_.List(), cadets, *decided, exists);
    if (FailOnBook(tr("Cannot Import"), ErrorIn(imported))) return;
    FillDates(DayOf(*day));
    const classbook::ImportSummary& summary = std::get<classbook::ImportSummary>(imported);
    statusBar()->showMessage(tr("Imported %n cadet(s) as the test date %1, %2 of them new.", nullptr, summary.Recorded)
                                 .arg(DayText(DayOf(*day)))
                                 .arg(summary.NewCadets));
}

void frmClassSheet::ExportTestDate() {
    if (!book_ || !bookDate_) return;
    const QString suggested = QFileInfo(Text(book_->Path())).completeBaseName() + QLatin1Char('-') +
                              DayText(*bookDate_) + QStringLiteral(".csv");
    const auto path = AskSaveFile(this, tr("Export Test Date as Roster"), suggested, QString::fromLatin1(kRosterFilter),
                                  QStringLiteral("csv"));
    if (!path) return;
    const classbook::Result<std::vector<roster::RosterRow>> rows = book_->ExportDate(*bookDate_);
    if (FailOnBook(tr("Cannot Export"), ErrorIn(rows))) return;
    Roster roster;
    for (const roster::RosterRow& row : std::get<std::vector<roster::RosterRow>>(rows)) roster.push_back(CellsOf(row));
    if (const auto failure = SaveRosterFile(*path, roster, OpenFiles())) {
        Fail(tr("Cannot Export"),
             tr("The test date cannot be written to %1.\n%2").arg(QDir::toNativeSeparators(*path), *failure));
        return;
    }
    statusBar()->showMessage(
        tr("Exported the test date %1 to %2.").arg(DayText(*bookDate_), QDir::toNativeSeparators(*path)));
}

void frmClassSheet::SaveBookCopy() {
    if (!book_) return;
    const QString suggested = QFileInfo(Text(book_->Path())).completeBaseName() + tr("-copy.fitbook");
    const auto path =
        AskSaveFile(this, tr("Save a Copy"), suggested, QString::fromLatin1(kBookFilter), QStringLiteral("fitbook"));
    if (!path) return;
    if (FailOnBook(tr("Cannot Save a Copy"), book_->SaveCopy(platform::ToProgramText(*path)))) return;
    statusBar()->showMessage(tr("Saved a copy of the class book to %1.").arg(QDir::toNativeSeparators(*path)));
}

}  // namespace classsheet
