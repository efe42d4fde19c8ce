// The class sheet's window with a class book open: the chooser of its test dates, each date shown as the sheet
// of today, the book's own commands (a new date, a roster imported as a date, a date exported as a roster, moved or
// deleted, a copy of the book), and a look each second for another program's changes. BookDocument keeps every
// step in the book; the window asks and tells.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <utility>

#include "classsheet/BookCheck.h"
#include "classsheet/BookDialogs.h"
#include "classsheet/BookDocument.h"
#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterDocument.h"
#include "classsheet/SheetSortFilter.h"
#include "classsheet/SheetTableView.h"
#include "classsheet/frmClassSheet.h"
#include "platform/FileTime.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"

namespace classsheet {
namespace {

using classbook::BookError;
using report::DayText;

// How often the book is looked at for another program's changes: within a second or two they are shown.
constexpr int kBookWatchMs = 1000;

}  // namespace

// Builds the Book menu, the test date bar and the two helpers that run in the background.
// ApplyBookState later finds each of these actions by the object name given here, so a renamed
// action must be renamed there too.
void frmClassSheet::BuildBookActions() {
    bookMenu_ = menuBar()->addMenu(tr("&Book"));
    bookMenu_->setObjectName(QStringLiteral("mnuBook"));
    // Kept so that the same action can also go on the date bar below. The menu entry and the
    // toolbar button then share one enabled state and one shortcut.
    QAction* newDate = AddCommand(*bookMenu_, "actNewDate", tr("&New test date…"), QKeySequence(tr("Ctrl+Shift+T")),
                                  [this] { NewTestDate(); });
    AddCommand(*bookMenu_, "actImportDate", tr("&Import Roster as Test Date…"), {}, [this] { ImportTestDate(); });
    AddCommand(*bookMenu_, "actExportDate", tr("&Export Test Date as Roster…"), {}, [this] { ExportTestDate(); });
    AddCommand(*bookMenu_, "actMoveDate", tr("&Move Test Date…"), {}, [this] { MoveTestDate(); });
    AddCommand(*bookMenu_, "actDeleteDate", tr("&Delete Test Date…"), {}, [this] { DeleteTestDate(); });
    AddCommand(*bookMenu_, "actShowDate", tr("&Show Test Date…"), {}, [this] { ShowTestDate(); });
    bookMenu_->addSeparator();
    AddCommand(*bookMenu_, "actMergeCadet", tr("Me&rge Cadet Into…"), {}, [this] { MergeCadet(); });
    AddCommand(*bookMenu_, "actLeaveClass", tr("Cadet &Leaves the Class…"), {}, [this] { LeaveClass(); });
    bookMenu_->addSeparator();
    AddCommand(*bookMenu_, "actSaveCopy", tr("Save a &Copy…"), {}, [this] { SaveBookCopy(); });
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
    // Only the user's choices reach this handler. FillDates and CloseBook change the chooser under
    // a QSignalBlocker. The cell being edited is committed first, so that a typed value lands on
    // the date that was shown and not on the date about to be shown.
    connect(cboDate_, &QComboBox::currentIndexChanged, this, [this](int index) {
        CommitEdit();
        ShowDate(index);
    });
    // Only created here. OpenBook starts it and CloseBook stops it, so WatchBook runs only while a
    // book is open.
    bookWatch_ = new QTimer(this);
    bookWatch_->setInterval(kBookWatchMs);
    connect(bookWatch_, &QTimer::timeout, this, &frmClassSheet::WatchBook);
    // The full check runs apart from the window. When it reports damage, BookDamaged turns the
    // book read-only.
    bookCheck_ = new BookCheck(this);
    connect(bookCheck_, &BookCheck::Damaged, this, &frmClassSheet::BookDamaged);
}

// Called for the events the window filters. It acts on a paint of the table's viewport, and only
// while a book's path is waiting in checkAfterPaint_.
void frmClassSheet::CheckBookAfterPaint(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || watched != tableViewport_ || checkAfterPaint_.isEmpty()) return;
    // Started once the paint is done, so that the check never holds the book's first paint up.
    QTimer::singleShot(0, bookCheck_, [this, path = std::exchange(checkAfterPaint_, {})] { bookCheck_->Start(path); });
}

// The book is opened before anything of the roster is touched. A failure leaves the roster on the
// sheet as it was, and returns false after the message.
bool frmClassSheet::OpenBook(const QString& path) {
    std::optional<BookError> unwritable;
    // `unwritable` is filled when the book opens but cannot be written. The book is still open
    // then, only read-only.
    if (const std::optional<BookError> error = book_->Open(path, unwritable)) {
        ShowFailure(tr("Cannot Open Class Book"), MessageOf(*error));
        return false;
    }
    // The roster before was saved or let go when the user was asked.
    roster_->DropRecovery();
    // The roster goes, and no recovery copy is kept while a book is open, since the book keeps
    // every edit at once. CloseBook turns recovery back on.
    roster_->Close();
    roster_->SetKeepsRecovery(false);
    RosterDocument::RememberRecent(path);
    txtFind_->clear();
    // No date asked for, so FillDates chooses the last, latest date and shows it.
    FillDates(std::nullopt);
    bookWatch_->start();
    // Opening reads the header and the layout only; every page and index is checked once the date is painted.
    checkAfterPaint_ = path;
    // One status message is chosen. A ReadOnly error speaks for itself, and any other reason gets
    // "It is open read-only." appended. Otherwise the opened note is shown, unless ShowDate has
    // already put the other edition's message in the status bar, which is left there.
    if (unwritable && unwritable->Kind == classbook::ErrorKind::ReadOnly)
        statusBar()->showMessage(MessageOf(*unwritable));
    else if (unwritable)
        statusBar()->showMessage(tr("%1 It is open read-only.").arg(MessageOf(*unwritable)));
    else if (book_->OtherEdition().isEmpty())
        statusBar()->showMessage(OpenedNote(QFileInfo(path).fileName()));
    return true;
}

// Does nothing when no book is open. The watch, the pending check and the running check are
// stopped before the book closes, so none of them acts on a closed book.
void frmClassSheet::CloseBook() {
    if (!book_->IsOpen()) return;
    bookWatch_->stop();
    checkAfterPaint_.clear();
    bookCheck_->Forget();
    book_->Close();
    roster_->SetKeepsRecovery(true);
    {
        // Blocked so that clearing the chooser does not call ShowDate for index -1 on a closed
        // book.
        const QSignalBlocker quiet(cboDate_);
        cboDate_->clear();
    }
    // With -1 the next row made current always counts as a change in CurrentRowChanged.
    currentRow_ = -1;
    // With no book open, this hides the date bar, enables Save and Save As again and lets the
    // model be edited.
    ApplyBookState();
    emit BookChanged();
}

// The check can report after the book was closed; the guard ignores that. MakeReadOnly keeps the
// reason, and ApplyBookState then disables the writing commands, as IsReadOnly now answers true.
void frmClassSheet::BookDamaged(const BookError& error) {
    // A value being typed is refused when it is entered, as every change to the book is from now on.
    if (!book_->IsOpen()) return;
    const QString why = tr("%1 It is open read-only.").arg(MessageOf(error));
    book_->MakeReadOnly(why);
    ApplyBookState();
    ShowFailure(tr("Class Book Damaged"), why);
}

// Compares the book's count of dates with the chooser's entries. For example, 40 dates with 12
// listed gives "40 test dates, the latest 12 listed". When the count cannot be read, or is no more
// than what is listed, the short form with the listed count is used.
QString frmClassSheet::OpenedNote(const QString& fileName) const {
    const classbook::Result<std::int64_t> count = book_->Book()->DayCount();
    const auto* dates = std::get_if<std::int64_t>(&count);
    const int listed = cboDate_->count();
    if (!dates || *dates <= listed)
        return tr("Opened the class book %1: %n test date(s).", nullptr, listed).arg(fileName);
    return tr("Opened the class book %1: %2 test dates, the latest %3 listed; Book > Show Test Date shows any other.")
        .arg(fileName)
        .arg(*dates)
        .arg(listed);
}

// A failure to read the dates is shown but does not stop the method. With no list, nothing is
// added, `chosen` ends at -1 and ShowDate(-1) shows no date.
void frmClassSheet::FillDates(std::optional<classbook::Date> day) {
    classbook::Result<std::vector<classbook::Date>> days = book_->Days();
    if (const auto error = ErrorIn(days)) ShowFailure(tr("Cannot Read Class Book"), MessageOf(*error));
    int chosen = -1;
    {
        const QSignalBlocker quiet(cboDate_);
        cboDate_->clear();
        // Days is taken to be in ascending order. binary_search and lower_bound need that, and the
        // last entry is taken as the latest.
        auto* all = std::get_if<std::vector<classbook::Date>>(&days);
        // A date asked for that is older than the dates listed is listed too, in its place.
        if (all && day && !std::ranges::binary_search(*all, *day) && !ErrorIn(book_->Book()->DateEdition(*day)))
            all->insert(std::ranges::lower_bound(*all, *day), *day);
        if (all)
            for (const classbook::Date& date : *all) {
                // `day` is optional: when it is empty, the comparison never matches and the latest
                // date is chosen below.
                if (date == day) chosen = cboDate_->count();
                cboDate_->addItem(DayText(date), QVariant::fromValue(report::ToQDate(date)));
            }
        // A day not found, or none asked for, falls back to the last entry. An empty chooser gives
        // -1.
        if (chosen < 0) chosen = cboDate_->count() - 1;
        cboDate_->setCurrentIndex(chosen);
    }
    // Called directly because the blocker silenced currentIndexChanged, so each fill shows its
    // date exactly once.
    ShowDate(chosen);
}

// Index -1 means no date: the book is told to show none. A read failure is reported, but the sheet
// is still re-sorted and the state applied for whatever the book now shows.
void frmClassSheet::ShowDate(int chooserIndex) {
    std::optional<classbook::Date> day;
    if (chooserIndex >= 0) day = report::FromQDate(cboDate_->itemData(chooserIndex).toDate());
    if (const std::optional<BookError> error = book_->ShowDate(day))
        ShowFailure(tr("Cannot Read Class Book"), MessageOf(*error));
    // Reset before the cursor moves to row 0, so the row made current next is reported as a new
    // cadet through BookChanged.
    currentRow_ = -1;
    shown_->Resort();
    table_->setCurrentIndex(shown_->index(0, kName));
    ApplyBookState();
    // A message about another edition takes the status bar after every date change.
    if (!book_->OtherEdition().isEmpty()) statusBar()->showMessage(book_->OtherEdition());
    emit BookChanged();
}

// The dialog starts on the date shown, or on today when none is shown.
void frmClassSheet::ShowTestDate() {
    if (!book_->IsOpen()) return;
    const QDate shown = book_->Date() ? report::ToQDate(*book_->Date()) : QDate::currentDate();
    const std::optional<QDate> asked = AskTestDate(this, tr("Show Test Date"), tr("The test date to show:"), shown);
    if (!asked) return;
    // The edit is committed only once a date was given. A cancel leaves the editor open as it was.
    CommitEdit();
    const classbook::Date day = report::FromQDate(*asked);
    // Asked before FillDates, which lists an older date only when it reads. A date the book cannot
    // show is refused here with its message instead of being silently left out.
    if (const auto error = ErrorIn(book_->Book()->DateEdition(day))) {
        ShowFailure(tr("Cannot Show Test Date"), MessageOf(*error));
        return;
    }
    FillDates(day);
}

// With a book open, Save and Save As are off. Exporting needs only a date shown, so it works in a
// read-only book. Saving a copy and showing a date need only an open book. Every step that writes
// needs a writable book, most of them also a date shown.
void frmClassSheet::ApplyBookState() {
    const bool open = book_->IsOpen();
    const bool writable = open && !book_->IsReadOnly();
    dateBar_->setVisible(open);
    const auto enable = [this](const char* name, bool enabled) {
        findChild<QAction*>(QLatin1String(name))->setEnabled(enabled);
    };
    enable("actNewDate", writable);
    enable("actImportDate", writable);
    enable("actExportDate", book_->Date().has_value());
    enable("actMoveDate", writable && book_->Date().has_value());
    enable("actDeleteDate", writable && book_->Date().has_value());
    enable("actSaveCopy", open);
    enable("actMergeCadet", writable && book_->Date().has_value());
    enable("actLeaveClass", writable && book_->Date().has_value());
    enable("actShowDate", open);
    // A book keeps every edit at once; a roster's Save and Save As do not apply to it.
    enable("actSave", !open);
    enable("actSaveAs", !open);
    // With no book open, the model is never made read-only here. With a book open, it follows
    // whether the date shown may change.
    model_->SetReadOnly(open && !book_->IsDateWritable());
    ShowRosterFile();
}

// With no current row, currentRow_ is -1.
std::optional<classbook::CadetId> frmClassSheet::CurrentCadet() const {
    return book_->CadetAt(currentRow_);
}

// The row is tracked even without a book, so that opening one starts from the right row.
// BookChanged is emitted only for a book.
void frmClassSheet::CurrentRowChanged(int row) {
    if (row == currentRow_) return;
    currentRow_ = row;
    if (book_->IsOpen()) emit BookChanged();
}

// The warning comes first. Then the sheet is refreshed if the refusal came from another program's
// change. The reason stays in the status bar after the box is closed.
void frmClassSheet::StepRefused(const QString& why) {
    platform::ShowMessage(tr("Not Changed"), why, platform::MessageIcon::Warning);
    // A step refused because another program changed the date is shown over the date as it is now.
    if (book_->ChangedElsewhere()) RefreshBook();
    statusBar()->showMessage(why);
}

// An edit in progress or any modal dialog makes this tick do nothing, and the next tick tries
// again. The book is asked about outside changes only after these guards.
void frmClassSheet::WatchBook() {
    if (!book_->IsOpen() || table_->IsEditing() || QApplication::activeModalWidget()) return;
    if (!book_->ChangedElsewhere()) return;
    RefreshBook();
    statusBar()->showMessage(tr("Another program changed the class book: it is shown as it is now."));
}

// The cursor is kept by its row and column in the sorted and filtered view, not by cadet. If that
// place no longer exists, the cursor stays on row 0's name, where ShowDate put it.
void frmClassSheet::RefreshBook() {
    const QModelIndex current = table_->currentIndex();
    FillDates(book_->Date());
    const QModelIndex again = shown_->index(current.row(), current.column());
    if (again.isValid()) table_->setCurrentIndex(again);
}

// Today or any earlier day passes without a question. Only a day after LocalToday asks, and Cancel
// returns false.
bool frmClassSheet::ConfirmDay(classbook::Date day) {
    const classbook::Date today = platform::LocalToday();
    if (day <= today) return true;
    return AskYesOrNo(this, "dlgFutureDate",
                      tr("The test date %1 is after today (%2).").arg(DayText(day), DayText(today)),
                      tr("Is it the date meant? A date in the future makes nobody due until it has passed."),
                      tr("Use %1").arg(DayText(day)), tr("Cancel"));
}

// True after showing the error, so callers can write `if (FailOnBook(...)) return;`.
bool frmClassSheet::FailOnBook(const QString& title, const std::optional<BookError>& error) {
    if (error) ShowFailure(title, MessageOf(*error));
    return error.has_value();
}

// Guarded as well as disabled, since the shortcut or a stale action could still run it on a closed
// or read-only book.
void frmClassSheet::NewTestDate() {
    if (!book_->IsOpen() || book_->IsReadOnly()) return;
    const std::optional<QDate> date = AskTestDate(
        this, tr("New Test Date"), tr("The new test date starts with the cadets of the latest date, without results."),
        QDate::currentDate());
    if (!date) return;
    const classbook::Date day = report::FromQDate(*date);
    if (!ConfirmDay(day)) return;
    const std::optional<BookError> refused = book_->StartDate(day);
    // Another program may have added the date since the chooser was filled.
    if (refused && refused->Kind == classbook::ErrorKind::DateExists) RefreshBook();
    if (FailOnBook(tr("Cannot Add Test Date"), refused)) return;
    FillDates(day);
    // CadetCount is read after FillDates has shown the new date, so it counts that date's rows.
    statusBar()->showMessage(
        tr("Added the test date %1 with %n cadet(s).", nullptr, model_->CadetCount()).arg(DayText(day)));
}

namespace {

// A row's results as typed and its total, so that two rows of one name can be told apart.
QString ResultsText(const roster::ScoredCadet& cadet) {
    // Each entered result in order, an empty one as "(none)". For example, entries "12" and ""
    // with total 30 passed give "Results 12, (none); total 30, passed".
    QStringList results;
    for (const std::string& result : cadet.Entry.Entered)
        results << (result.empty() ? QObject::tr("(none)") : platform::FromContentText(result));
    return QObject::tr("Results %1; total %2, %3")
        .arg(results.join(QStringLiteral(", ")))
        .arg(cadet.Score.Total)
        .arg(cadet.Score.Passed ? QObject::tr("passed") : QObject::tr("failed"));
}

// For a repeated row, lists the other rows, 1-based, with the same name key and the same gender.
// Rows 2 and 6 of one name give "row 7" in the question for row 2 (index 2). SeveralCadets and any
// other reason fall to the last message.
QString WhyAsked(const classbook::AmbiguousRow& row, const std::vector<roster::ScoredCadet>& cadets) {
    switch (row.Why) {
        case classbook::AskedWhy::Repeated: {
            QStringList others;
            const std::string key = roster::NameKey(row.Name);
            for (std::size_t other = 0; other < cadets.size(); ++other)
                if (other != row.Row && roster::NameKey(cadets[other].Entry.Name) == key &&
                    cadets[other].Entry.Results.CadetGender == row.CadetGender)
                    others << QString::number(other + 1);
            return QObject::tr("The roster has this name on row %1 too: one cadet twice, or namesakes.")
                .arg(others.join(QStringLiteral(", ")));
        }
        case classbook::AskedWhy::CloseName:
            return QObject::tr("A new name close to a cadet's of the book: a misspelling?");
        case classbook::AskedWhy::SeveralCadets:
            break;
    }
    return QObject::tr("Several cadets of the book have this name.");
}

}  // namespace

// Returns the input unchanged when the book matched every row without doubt. Otherwise the grader
// answers one question per doubtful row. The answers are written into the matches, and the
// left-out rows are dropped from both vectors, which keep the roster's order and stay parallel.
std::optional<frmClassSheet::DecidedCadets> frmClassSheet::DecideCadets(
    const std::vector<roster::ScoredCadet>& cadets) {
    const classbook::ClassBook& book = *book_->Book();
    std::vector<roster::Cadet> entries;
    for (const roster::ScoredCadet& cadet : cadets) entries.push_back(cadet.Entry);
    classbook::Result<classbook::CadetMatches> matched = book.MatchCadets(entries);
    if (FailOnBook(tr("Cannot Import"), ErrorIn(matched))) return std::nullopt;
    classbook::CadetMatches& matches = std::get<classbook::CadetMatches>(matched);
    // Chosen has one entry per cadet, in the same order; an empty entry means a new cadet.
    if (matches.Ambiguous.empty()) return DecidedCadets{cadets, matches.Cadets};

    std::vector<CadetQuestion> questions;
    std::vector<CadetChoice> choices;
    std::map<classbook::CadetId, QString> bookNames;
    for (const classbook::AmbiguousRow& row : matches.Ambiguous) {
        CadetQuestion& question = questions.emplace_back();
        question.Row =
            tr("Row %1: %2 (%3)")
                .arg(row.Row + 1)
                .arg(platform::FromContentText(row.Name), row.CadetGender == charts::Gender::Male ? tr("M") : tr("F"));
        question.Results = ResultsText(cadets[row.Row]);
        question.Why = WhyAsked(row, cadets);
        // Only a row repeated within the roster may be left out; the other doubts need a cadet or
        // a new one.
        question.MayLeaveOut = row.Why == classbook::AskedWhy::Repeated;
        for (const classbook::CadetId cadet : row.Candidates) {
            // A cadet is told apart from a namesake by the dates they were tested on and their latest total.
            QStringList days;
            const classbook::Result<std::vector<classbook::HistoryEntry>> history = book.History(cadet);
            const auto* entries = std::get_if<std::vector<classbook::HistoryEntry>>(&history);
            if (entries)
                for (const classbook::HistoryEntry& entry : *entries) days << DayText(entry.Result.Day);
            // The book's name of the cadet: a close name's candidate is named otherwise than the row.
            const QString name =
                platform::FromContentText(entries && !entries->empty() ? entries->front().Result.Cadet.Name : row.Name);
            bookNames.emplace(cadet, name);
            question.Candidates.emplace_back(days.isEmpty() ? tr("%1, not tested yet").arg(name)
                                                            : tr("%1, tested on %2 (latest total %3)")
                                                                  .arg(name, days.join(QStringLiteral(", ")))
                                                                  .arg(entries->back().Result.Total),
                                             cadet);
        }
        // The book's cadet to start with, where there is one.
        choices.push_back({row.Candidates.empty() ? std::nullopt : std::optional(row.Candidates.front()), false});
    }
    // One cadet of the book chosen for two rows is the roster holding that cadet twice: said, the choices kept.
    const auto check = [&](const std::vector<CadetChoice>& chosen) -> QString {
        // Seeded with every row the book already matched. Each kept choice is then added, so a
        // cadet already held by another row makes emplace fail. For example, indices 4 and 9 give
        // "Rows 5 and 10". An empty string accepts the choices.
        std::map<classbook::CadetId, std::size_t> rowOf;
        for (std::size_t row = 0; row < matches.Cadets.size(); ++row)
            if (matches.Cadets[row]) rowOf.emplace(*matches.Cadets[row], row);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (chosen[i].LeftOut || !chosen[i].Cadet) continue;
            const std::size_t row = matches.Ambiguous[i].Row;
            const auto [first, added] = rowOf.emplace(*chosen[i].Cadet, row);
            if (added) continue;
            return tr("Rows %1 and %2 are both %3 of the class book: the roster holds one cadet twice, and a cadet is "
                      "recorded once a date. Choose a new cadet for one of them, or leave one out.")
                .arg(std::min(first->second, row) + 1)
                .arg(std::max(first->second, row) + 1)
                .arg(bookNames[*chosen[i].Cadet]);
        }
        return {};
    };
    // A cancel returns nothing; ImportTestDate then says the book is unchanged.
    if (!AskCadets(this, questions, check, choices)) return std::nullopt;
    // Indexed by roster row, as both matches.Cadets and the input are.
    std::vector<bool> leftOut(cadets.size(), false);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        matches.Cadets[matches.Ambiguous[i].Row] = choices[i].Cadet;
        leftOut[matches.Ambiguous[i].Row] = choices[i].LeftOut;
    }
    DecidedCadets decided;
    for (std::size_t row = 0; row < cadets.size(); ++row)
        if (!leftOut[row]) {
            decided.Cadets.push_back(cadets[row]);
            decided.Chosen.push_back(matches.Cadets[row]);
        }
    return decided;
}

// Every row must score before a date is even asked for. The order is then: date, confirmation,
// replace prompt, cadet decisions, and only then one write to the book.
void frmClassSheet::ImportTestDate() {
    if (!book_->IsOpen() || book_->IsReadOnly()) return;
    const auto path = AskOpenFile(this, tr("Import Roster as Test Date"), QFileInfo(book_->Path()).absolutePath(),
                                  QString::fromLatin1(kRosterFilter));
    if (!path) return;
    const std::optional<OpenedRoster> read = ReadWithProgress(*path);
    if (!read) return;
    std::vector<int> unscored;
    const std::vector<roster::ScoredCadet> cadets = ScoreRoster(
        read->Rows, [this](const charts::Results& results) { return charts_.Score(results); }, unscored);
    const QString name = QFileInfo(*path).fileName();
    if (!unscored.empty()) {
        QStringList rows;
        for (const int row : unscored) rows << QString::number(row + 1);
        ShowFailure(tr("Cannot Import"), tr("%1 was not imported: row %2 does not score yet. Open it as a roster to "
                                            "put it right, then import it again.",
                                            nullptr, static_cast<int>(unscored.size()))
                                             .arg(name, rows.join(QStringLiteral(", "))));
        return;
    }
    const std::optional<QDate> date =
        AskTestDate(this, tr("Import Roster as Test Date"), tr("The test date of %1:").arg(name), QDate::currentDate());
    if (!date) return;
    const classbook::Date day = report::FromQDate(*date);
    if (!ConfirmDay(day)) return;
    const bool exists = cboDate_->findText(DayText(day)) >= 0;
    if (exists &&
        !AskYesOrNo(this, "dlgReplaceDate", tr("The class book already holds the test date %1.").arg(DayText(day)),
                    tr("Replace that date with %1?").arg(name), tr("Replace"), tr("Cancel")))
        return;
    const auto decided = DecideCadets(cadets);
    if (!decided) {
        statusBar()->showMessage(tr("The import was cancelled; the class book is unchanged."));
        return;
    }
    const classbook::Result<classbook::ImportSummary> imported =
        book_->ImportDate(day, decided->Cadets, decided->Chosen, exists);
    if (FailOnBook(tr("Cannot Import"), ErrorIn(imported))) return;
    FillDates(day);
    const classbook::ImportSummary& summary = std::get<classbook::ImportSummary>(imported);
    statusBar()->showMessage(tr("Imported %n cadet(s) as the test date %1, %2 of them new.", nullptr, summary.Recorded)
                                 .arg(DayText(day))
                                 .arg(summary.NewCadets));
}

// Allowed in a read-only book, since it only reads. The suggested name is the book's base name, a
// dash, the day's text and ".csv".
void frmClassSheet::ExportTestDate() {
    if (!book_->IsOpen() || !book_->Date()) return;
    const classbook::Date day = *book_->Date();
    const QString suggested =
        QFileInfo(book_->Path()).completeBaseName() + QLatin1Char('-') + DayText(day) + QStringLiteral(".csv");
    const auto path = AskSaveBeside(tr("Export Test Date as Roster"), suggested, kRosterFilter, QStringLiteral("csv"));
    if (!path) return;
    const classbook::Result<std::vector<roster::RosterRow>> rows = book_->Book()->ExportDate(day);
    if (FailOnBook(tr("Cannot Export"), ErrorIn(rows))) return;
    RosterTexts roster;
    for (const roster::RosterRow& row : std::get<std::vector<roster::RosterRow>>(rows)) roster.push_back(CellsOf(row));
    // Given the files the sheet reads, which the header's OpenFiles says are never an output.
    if (const auto failure = SaveRosterFile(*path, roster, {}, OpenFiles())) {
        ShowFailure(tr("Cannot Export"),
                    tr("The test date cannot be written to %1.\n%2").arg(QDir::toNativeSeparators(*path), *failure));
        return;
    }
    statusBar()->showMessage(tr("Exported the test date %1 to %2.").arg(DayText(day), QDir::toNativeSeparators(*path)));
}

// Moving a date onto itself, or an unconfirmed future day, returns without a message.
void frmClassSheet::MoveTestDate() {
    if (!book_->IsOpen() || book_->IsReadOnly() || !book_->Date()) return;
    const classbook::Date day = *book_->Date();
    const std::optional<QDate> date =
        AskTestDate(this, tr("Move Test Date"),
                    tr("Move the test date %1, with its results, to the day:").arg(DayText(day)), report::ToQDate(day));
    if (!date) return;
    const classbook::Date to = report::FromQDate(*date);
    // Checked before the confirmation, so the grader is never asked to move a date to itself.
    if (to == day || !ConfirmDay(to)) return;
    if (!AskYesOrNo(this, "dlgMoveDate", tr("Move the test date %1 to %2?").arg(DayText(day), DayText(to)),
                    tr("Its results and every cadet's history move with it; Save a Copy first to keep the book as "
                       "it is."),
                    tr("Move"), tr("Cancel")))
        return;
    if (FailOnBook(tr("Cannot Move Test Date"), book_->MoveDate(day, to))) return;
    FillDates(to);
    statusBar()->showMessage(tr("Moved the test date %1 to %2.").arg(DayText(day), DayText(to)));
}

// The row count in the question is the model's, that is, the cadets of the date shown.
void frmClassSheet::DeleteTestDate() {
    if (!book_->IsOpen() || book_->IsReadOnly() || !book_->Date()) return;
    const classbook::Date day = *book_->Date();
    if (!AskYesOrNo(this, "dlgDeleteDate",
                    tr("Delete the test date %1 and its %n row(s)?", nullptr, model_->CadetCount()).arg(DayText(day)),
                    tr("This cannot be undone: Save a Copy first to keep them. A cadet on no other date leaves the "
                       "book with it."),
                    tr("Delete"), tr("Cancel")))
        return;
    if (FailOnBook(tr("Cannot Delete Test Date"), book_->DeleteDate(day))) return;
    // The deleted date is gone, so the latest remaining date is shown, or none.
    FillDates(std::nullopt);
    statusBar()->showMessage(tr("Deleted the test date %1.").arg(DayText(day)));
}

// Looks the current row's id up in the book's cadets. No id, an id not found or an unreadable list
// all give the same status message and nothing.
std::optional<classbook::BookCadet> frmClassSheet::CurrentBookCadet() {
    const std::optional<classbook::CadetId> id = CurrentCadet();
    const classbook::Result<std::vector<classbook::BookCadet>> all = book_->Book()->Cadets();
    if (const auto* cadets = std::get_if<std::vector<classbook::BookCadet>>(&all))
        for (const classbook::BookCadet& cadet : *cadets)
            if (id && cadet.Id == *id) return cadet;
    statusBar()->showMessage(tr("The current row is no cadet of the class book yet: give it a name and a gender."));
    return std::nullopt;
}

// Only cadets of the same gender are offered. The cadet kept is passed first and the cadet merged
// away second.
void frmClassSheet::MergeCadet() {
    if (!book_->IsOpen() || book_->IsReadOnly()) return;
    const std::optional<classbook::BookCadet> merged = CurrentBookCadet();
    if (!merged) return;
    const classbook::Result<std::vector<classbook::BookCadet>> all = book_->Book()->Cadets();
    if (FailOnBook(tr("Cannot Merge"), ErrorIn(all))) return;
    std::vector<std::pair<QString, classbook::CadetId>> others;
    for (const classbook::BookCadet& cadet : std::get<std::vector<classbook::BookCadet>>(all))
        if (cadet.Id != merged->Id && cadet.CadetGender == merged->CadetGender)
            others.emplace_back(platform::FromContentText(cadet.Name), cadet.Id);
    const QString name = platform::FromContentText(merged->Name);
    if (others.empty()) {
        statusBar()->showMessage(tr("The class book has no other cadet of %1's gender to merge into.").arg(name));
        return;
    }
    const std::optional<classbook::CadetId> kept =
        AskCadet(this, tr("Merge Cadet Into"),
                 tr("%1 and the cadet chosen are one person: the results of %1 become theirs, and %1 goes from the "
                    "book. They must never share a test date.")
                     .arg(name),
                 others);
    if (!kept) return;
    if (FailOnBook(tr("Cannot Merge"), book_->MergeCadets(*kept, merged->Id))) return;
    RefreshBook();
    const auto keptName = std::ranges::find(others, *kept, &std::pair<QString, classbook::CadetId>::second)->first;
    statusBar()->showMessage(tr("Merged %1 into %2.").arg(name, keptName));
}

// The leaving day is asked with today as default. The sheet is refreshed, since the cadet's place
// on later dates may change.
void frmClassSheet::LeaveClass() {
    if (!book_->IsOpen() || book_->IsReadOnly()) return;
    const std::optional<classbook::BookCadet> leaving = CurrentBookCadet();
    if (!leaving) return;
    const QString name = platform::FromContentText(leaving->Name);
    const std::optional<QDate> date = AskTestDate(
        this, tr("Cadet Leaves the Class"),
        tr("The day %1 leaves the class: kept with the dates taken, never due, and not on later dates.").arg(name),
        QDate::currentDate());
    if (!date) return;
    const classbook::Date day = report::FromQDate(*date);
    if (FailOnBook(tr("Cannot Mark as Left"), book_->LeaveClass(leaving->Id, day))) return;
    RefreshBook();
    statusBar()->showMessage(tr("%1 left the class on %2.").arg(name, DayText(day)));
}

// Allowed in a read-only book. The suggested name is the book's base name with "-copy.fitbook".
void frmClassSheet::SaveBookCopy() {
    if (!book_->IsOpen()) return;
    const QString suggested = QFileInfo(book_->Path()).completeBaseName() + tr("-copy.fitbook");
    const auto path = AskSaveBeside(tr("Save a Copy"), suggested, kBookFilter, QStringLiteral("fitbook"));
    if (!path) return;
    if (FailOnBook(tr("Cannot Save a Copy"), book_->SaveCopy(*path))) return;
    statusBar()->showMessage(tr("Saved a copy of the class book to %1.").arg(QDir::toNativeSeparators(*path)));
}

}  // namespace classsheet
