#pragma once

// The class book the sheet shows: the open book, whether it may be changed, the test date shown, and each undo step
// of the sheet kept in the book at once as one change (taken back when the book refuses it). It is the only code
// that writes to a book; the panels read through it.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "charts/ChartFile.h"
#include "classbook/ClassBook.h"
#include "classsheet/SheetRow.h"

class QUndoStack;

namespace classsheet {

class ClassSheetModel;
class DateRecorder;

// The error of an outcome, if it failed.
template <typename T>
std::optional<classbook::BookError> ErrorIn(const classbook::Result<T>& outcome) {
    if (const auto* error = std::get_if<classbook::BookError>(&outcome)) return *error;
    return std::nullopt;
}

// The error's message for the grader; SQLite's own words, when it gave any, go to the log only.
QString MessageOf(const classbook::BookError& error);

class BookDocument : public QObject {
    Q_OBJECT
  public:
    // The sheet's steps reach the book from the undo stack; a date's rows are shown in the model; a date scored by
    // another chart edition than `edition` is only shown.
    BookDocument(ClassSheetModel& model, QUndoStack& undoStack, charts::ChartList edition, QObject* parent = nullptr);
    ~BookDocument() override;

    // Opens the book in place of the one open (nothing shown yet: see ShowDate); the error when it cannot be opened.
    // Unwritable holds why a book that opened may only be read (another program changing it, or a file that cannot
    // be written: a book of an older layout on a read-only medium is read as brought up to date in memory).
    std::optional<classbook::BookError> Open(const QString& path, std::optional<classbook::BookError>& unwritable,
                                             const classbook::OpenOptions& options = {});
    void Close();

    bool IsOpen() const { return book_.has_value(); }
    const classbook::ClassBook* Book() const { return book_ ? &*book_ : nullptr; }
    QString Path() const;
    bool IsReadOnly() const { return readOnly_; }
    // No more changes to the book open: why, for the user.
    void MakeReadOnly(const QString& why);
    std::optional<classbook::Date> Date() const { return date_; }
    // Why the date shown is only shown: it was scored by another chart edition (empty otherwise).
    const QString& OtherEdition() const { return otherEdition_; }
    // A date of the book is shown and its rows may be changed.
    bool IsDateWritable() const { return book_ && !readOnly_ && date_ && otherEdition_.isEmpty(); }

    // The latest test days, as many as a chooser lists (roster::kMaxDatesListed).
    classbook::Result<std::vector<classbook::Date>> Days() const;
    // The date's rows in the model (none when day is empty); the error when they cannot be read.
    std::optional<classbook::BookError> ShowDate(std::optional<classbook::Date> day);
    // Whether another program has changed the book since the date shown was read.
    bool ChangedElsewhere() const;
    // The book's cadet of a row of the date shown.
    std::optional<classbook::CadetId> CadetAt(int row) const;

    // The book's own commands, each one change of the book; the error when the book refuses it.
    std::optional<classbook::BookError> StartDate(classbook::Date day);
    classbook::Result<classbook::ImportSummary> ImportDate(classbook::Date day,
                                                           const std::vector<roster::ScoredCadet>& cadets,
                                                           const std::vector<std::optional<classbook::CadetId>>& chosen,
                                                           bool replace);
    std::optional<classbook::BookError> SaveCopy(const QString& path) const;
    std::optional<classbook::BookError> SetDueMonths(int months);
    std::optional<classbook::BookError> MoveDate(classbook::Date day, classbook::Date to);
    std::optional<classbook::BookError> DeleteDate(classbook::Date day);
    std::optional<classbook::BookError> MergeCadets(classbook::CadetId kept, classbook::CadetId other);
    std::optional<classbook::BookError> LeaveClass(classbook::CadetId cadet, classbook::Date day);

    // Asks whether a step may rename a cadet on every test date (the question given); without it, no step does.
    using RenameQuestion = std::function<bool(const QString& question)>;
    void SetRenameQuestion(RenameQuestion ask) { askRename_ = std::move(ask); }

  signals:
    // A step of the sheet was kept in the book.
    void StepKept();
    // A step the book refused was taken back from the sheet; why, for the user.
    void StepRefused(const QString& why);
    // What a step did beyond its cells (cadets renamed on every date, a rename declined), for the status bar.
    void Told(const QString& what);

  private:
    QString OtherEditionNote(classbook::Date day) const;
    // Each undo step (done, undone or redone) reaches the book as one change; one the book refuses is taken back.
    void RecordStep(int index);
    // Keeps the step that brought the undo stack to `index` in the book, asking first when it renames a cadet on
    // other dates, or takes it back.
    void KeepStep(int index, const std::vector<classbook::RowChange>& changes, classbook::Renames renames);
    // Why the book does not take the changes (nothing when it took them, with the cadets they renamed).
    std::optional<classbook::BookError> RefusalOf(const std::vector<classbook::RowChange>& changes,
                                                  classbook::Renames renames,
                                                  std::vector<classbook::Renaming>& renamings);
    // Takes the step back once the undo stack is done with it; `why`, when given, goes to the user.
    void TakeBackLater(const QString& why);
    void TakeBackStep(int index, const QString& why);

    ClassSheetModel& model_;
    QUndoStack& undoStack_;
    charts::ChartList edition_;
    DateRecorder* recorder_;
    std::optional<classbook::ClassBook> book_;
    std::optional<classbook::Date> date_;
    bool readOnly_ = false;
    QString readOnlyWhy_;
    std::int64_t shownChanges_ = 0;  // the book's ChangeCount when the date shown was read
    RenameQuestion askRename_;
    QString otherEdition_;
    int recordedIndex_ = 0;    // the undo stack's index the book holds
    bool takingBack_ = false;  // a refused step is being taken back: nothing of it reaches the book
};

}  // namespace classsheet
