/*
 * Holds the open ClassBook for the sheet and puts every undo step of the sheet into it. Open and
 * Close replace the book and reset what was shown; ShowDate loads one date's rows into the model
 * and notes the book's change count, against which ChangedElsewhere compares. Each move of the
 * undo stack's index reaches RecordStep, which takes the cell changes the DateRecorder gathered
 * and offers them to the book through KeepStep and RefusalOf; a refused step is moved back to
 * recordedIndex_ later, with takingBack_ keeping that move out of the book. Most other commands
 * hand straight on to the open book, StartDate and ImportDate with the document's chart edition.
 */
#include "classsheet/BookDocument.h"

#include <QDebug>
#include <QDir>
#include <QUndoStack>

#include "classsheet/ClassSheetModel.h"
#include "classsheet/DateRecorder.h"
#include "classsheet/RosterFile.h"
#include "platform/gui/ProgramText.h"
#include "report/BookPlots.h"
#include "roster/Limits.h"

namespace classsheet {
namespace {

using classbook::BookError;

QString Text(const std::string& text) {
    return platform::FromProgramText(text);
}

// Two editions are the same when creator, designed-for, revision and minimum points all agree;
// other fields of ChartList are not compared.
bool SameEdition(const charts::ChartList& left, const charts::ChartList& right) {
    return left.CreatedBy == right.CreatedBy && left.DesignedFor == right.DesignedFor &&
           left.Revision == right.Revision && left.MinimumPoints == right.MinimumPoints;
}

}  // namespace

// The grader sees Message only; Details are logged as a warning, and only when there are any.
QString MessageOf(const BookError& error) {
    if (!error.Details.empty())
        qWarning().noquote() << Text(error.Message) << QStringLiteral("SQLite:") << Text(error.Details);
    return Text(error.Message);
}

// recorder_ is parented to this document, so Qt deletes it with the document.
BookDocument::BookDocument(ClassSheetModel& model, QUndoStack& undoStack, charts::ChartList edition, QObject* parent)
    : QObject(parent),
      model_(model),
      undoStack_(undoStack),
      edition_(std::move(edition)),
      recorder_(new DateRecorder(model, this)) {
    connect(&undoStack_, &QUndoStack::indexChanged, this, &BookDocument::RecordStep);
}

BookDocument::~BookDocument() = default;

std::optional<BookError> BookDocument::Open(const QString& path, std::optional<BookError>& unwritable,
                                            const classbook::OpenOptions& options) {
    const std::string file = platform::ToProgramText(path);
    classbook::Result<classbook::ClassBook> opened = classbook::ClassBook::Open(file, options);
    std::optional<BookError> error = ErrorIn(opened);
    // A book of an older layout on a read-only medium cannot be brought up to date in its file: it is read as
    // brought up to date in memory.
    if (error && error->Kind == classbook::ErrorKind::ReadOnly && !options.ReadOnly) {
        unwritable = error;
        classbook::OpenOptions reading = options;
        reading.ReadOnly = true;
        opened = classbook::ClassBook::Open(file, reading);
        error = ErrorIn(opened);
    }
    // On failure the book open before stays open, since Close runs only after a book has opened.
    if (error) return error;
    Close();
    book_ = std::move(std::get<classbook::ClassBook>(opened));
    // CheckWritable is asked only when the book is not already known to be unwritable.
    if (!unwritable) unwritable = book_->CheckWritable();
    readOnly_ = unwritable.has_value();
    // A ReadOnly error's own message is kept as the reason; any other kind is taken as another
    // program changing the book.
    if (unwritable && unwritable->Kind == classbook::ErrorKind::ReadOnly)
        readOnlyWhy_ = Text(unwritable->Message);
    else if (unwritable)
        readOnlyWhy_ = tr("The class book %1 is open read-only: another program was changing it when it was opened. "
                          "Open it again to change it.")
                           .arg(QDir::toNativeSeparators(Path()));
    return std::nullopt;
}

void BookDocument::MakeReadOnly(const QString& why) {
    readOnly_ = true;
    readOnlyWhy_ = why;
}

void BookDocument::Close() {
    if (!book_) return;
    book_.reset();
    date_.reset();
    readOnly_ = false;
    readOnlyWhy_.clear();
    otherEdition_.clear();
}

QString BookDocument::Path() const {
    return book_ ? Text(book_->Path()) : QString();
}

// Needs an open book, as do the commands below: book_ is dereferenced without a check.
classbook::Result<std::vector<classbook::Date>> BookDocument::Days() const {
    return book_->Days(static_cast<std::int64_t>(roster::kMaxDatesListed));
}

// A date keeps the points its own chart edition gave. Changing a row of a date scored by another edition would
// score that row by the charts in use and mix two editions in one date, so such a date is only shown.
QString BookDocument::OtherEditionNote(classbook::Date day) const {
    // A date whose edition cannot be read gets no note and stays writable.
    const classbook::Result<charts::ChartList> edition = book_->DateEdition(day);
    const auto* kept = std::get_if<charts::ChartList>(&edition);
    if (!kept || SameEdition(*kept, edition_)) return {};
    return tr("The test date %1 was scored by the chart edition \"%2\", not by the charts in use (\"%3\"): it is "
              "shown read-only, with points by the charts in use; the book keeps the points of that day.")
        .arg(report::DayText(day), Text(kept->Revision), Text(edition_.Revision));
}

std::optional<BookError> BookDocument::ShowDate(std::optional<classbook::Date> day) {
    // Cleared first, so a failed read leaves no date shown and an empty model.
    date_.reset();
    otherEdition_.clear();
    RosterTexts rows;
    std::optional<BookError> failure;
    // Read before the rows: a change made between the two shows as a change elsewhere, and is read again.
    const classbook::Result<std::int64_t> changes = book_->ChangeCount();
    // When the count cannot be read, shownChanges_ keeps the value from the read before.
    if (const auto* count = std::get_if<std::int64_t>(&changes)) shownChanges_ = *count;
    if (day) {
        const classbook::Result<std::vector<classbook::DateRow>> read = book_->DateRows(*day);
        failure = ErrorIn(read);
        if (!failure) {
            date_ = day;
            for (const classbook::DateRow& row : std::get<std::vector<classbook::DateRow>>(read))
                rows.push_back(CellsOf(row.Texts));
            otherEdition_ = OtherEditionNote(*day);
        }
    }
    // rows is empty when no day was asked for or its read failed, which clears the model.
    model_.SetRoster(rows);
    // The genders of the dates before, as the book holds them now: a gender typed differently later is marked.
    if (date_) {
        // A failure to read the earlier genders is returned, but the date's rows stay shown.
        classbook::Result<classbook::EarlierGenders> earlier = book_->GendersBefore(*date_);
        if (auto* genders = std::get_if<classbook::EarlierGenders>(&earlier))
            model_.SetEarlierGenders(std::move(*genders));
        else
            failure = std::get<BookError>(earlier);
    }
    return failure;
}

bool BookDocument::ChangedElsewhere() const {
    if (!book_) return false;
    const classbook::Result<std::int64_t> changes = book_->ChangeCount();
    const auto* count = std::get_if<std::int64_t>(&changes);
    // A count that cannot be read is taken as no change.
    return count && *count != shownChanges_;
}

std::optional<classbook::CadetId> BookDocument::CadetAt(int row) const {
    // The row must be one of the model's cadets; an error from the book reads as no cadet.
    if (!book_ || !date_ || row < 0 || row >= model_.CadetCount()) return std::nullopt;
    const classbook::Result<std::optional<classbook::CadetId>> cadet = book_->CadetAt(*date_, row);
    const auto* found = std::get_if<std::optional<classbook::CadetId>>(&cadet);
    return found ? *found : std::nullopt;
}

std::optional<BookError> BookDocument::StartDate(classbook::Date day) {
    return book_->StartDate(day, edition_);
}

classbook::Result<classbook::ImportSummary> BookDocument::ImportDate(
    classbook::Date day, const std::vector<roster::ScoredCadet>& cadets,
    const std::vector<std::optional<classbook::CadetId>>& chosen, bool replace) {
    return book_->ImportDate(day, edition_, cadets, chosen, replace);
}

std::optional<BookError> BookDocument::SaveCopy(const QString& path) const {
    return book_->SaveCopy(platform::ToProgramText(path));
}

std::optional<BookError> BookDocument::SetDueMonths(int months) {
    return book_->SetDueMonths(months);
}

std::optional<BookError> BookDocument::MoveDate(classbook::Date day, classbook::Date to) {
    return book_->MoveDate(day, to);
}

std::optional<BookError> BookDocument::DeleteDate(classbook::Date day) {
    return book_->DeleteDate(day);
}

std::optional<BookError> BookDocument::MergeCadets(classbook::CadetId kept, classbook::CadetId other) {
    return book_->MergeCadets(kept, other);
}

std::optional<BookError> BookDocument::LeaveClass(classbook::CadetId cadet, classbook::Date day) {
    return book_->LeaveClass(cadet, day);
}

void BookDocument::RecordStep(int index) {
    // Taken every time, so changes of a step never reach the book with the next step, even when
    // they are dropped here.
    const std::vector<classbook::RowChange> changes = recorder_->Take();
    if (!book_ || takingBack_ || changes.empty()) {
        // With no book, a step being taken back, or no cell changed, the new index is counted as
        // held by the book.
        recordedIndex_ = index;
        return;
    }
    // AskFirst makes the book answer RenameAsked instead of renaming a cadet on other dates.
    KeepStep(index, changes, classbook::Renames::AskFirst);
}

void BookDocument::KeepStep(int index, const std::vector<classbook::RowChange>& changes, classbook::Renames renames) {
    std::vector<classbook::Renaming> renamings;
    const std::optional<BookError> refusal = RefusalOf(changes, renames, renamings);
    if (refusal && refusal->Kind == classbook::ErrorKind::RenameAsked) {
        // Asked once the undo stack is done with this step (and the cell's editor closed); nothing is in the book
        // until the grader answers.
        QMetaObject::invokeMethod(
            this,
            [this, index, changes, question = Text(refusal->Message)] {
                // On a yes the same changes go to the book again for the same index, now allowed
                // to rename everywhere.
                if (askRename_ && askRename_(question)) return KeepStep(index, changes, classbook::Renames::Everywhere);
                // On a no the sheet goes back to the index the book holds; the empty reason keeps
                // StepRefused quiet, and Told says what happened.
                TakeBackStep(recordedIndex_, {});
                emit Told(tr("The name was kept; the edit was taken back."));
            },
            Qt::QueuedConnection);
        return;
    }
    if (refusal) {
        TakeBackLater(MessageOf(*refusal));
        return;
    }
    // recordedIndex_ moves only when the book took the step, so a refused step is always taken
    // back to the last index kept.
    recordedIndex_ = index;
    // Kept in the book: nothing is left to save.
    undoStack_.setClean();
    QStringList renamed;
    for (const classbook::Renaming& renaming : renamings)
        renamed << tr("Renamed %1 to %2 on every test date of the book.")
                       .arg(platform::FromContentText(renaming.Before), platform::FromContentText(renaming.After));
    // Said once the cursor has left the cell edited, which clears the status bar.
    if (!renamed.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, text = renamed.join(QLatin1Char(' '))] { emit Told(text); }, Qt::QueuedConnection);
    emit StepKept();
}

// The document's own rules are checked before the book is touched, in this order: read-only, no
// date shown, another edition; each becomes a Refused error carrying its text. renamings is filled
// only when the book took the changes.
std::optional<BookError> BookDocument::RefusalOf(const std::vector<classbook::RowChange>& changes,
                                                 classbook::Renames renames,
                                                 std::vector<classbook::Renaming>& renamings) {
    const auto refused = [](const QString& why) {
        return BookError{classbook::ErrorKind::Refused, platform::ToProgramText(why)};
    };
    if (readOnly_) return refused(readOnlyWhy_);
    if (!date_) return refused(tr("The class book has no test date yet: add one with New test date… first."));
    if (!otherEdition_.isEmpty()) return refused(otherEdition_);
    classbook::Result<std::vector<classbook::Renaming>> outcome = book_->ChangeDateRows(*date_, changes, renames);
    if (auto error = ErrorIn(outcome)) return error;
    renamings = std::move(std::get<std::vector<classbook::Renaming>>(outcome));
    return std::nullopt;
}

void BookDocument::TakeBackLater(const QString& why) {
    // The book holds the sheet as it was before the step.
    QMetaObject::invokeMethod(
        this, [this, why] { TakeBackStep(recordedIndex_, why); }, Qt::QueuedConnection);
}

// The undo or redo moves the index again and so reaches RecordStep; takingBack_ makes it drop the
// recorder's changes and take the new index as held. Example: the book holds 5 and a step to 6 is
// refused, so undo returns to 5; a refused undo from 5 to 4 is redone back to 5.
void BookDocument::TakeBackStep(int index, const QString& why) {
    takingBack_ = true;
    if (undoStack_.index() > index)
        undoStack_.undo();
    else if (undoStack_.index() < index)
        undoStack_.redo();
    takingBack_ = false;
    if (!why.isEmpty()) emit StepRefused(why);
}

}  // namespace classsheet
