#pragma once

// The class book the sheet shows: the open book, whether it may be changed, the test date shown, and each undo step
// of the sheet kept in the book at once as one change (taken back when the book refuses it). It is the only code
// that writes to a book; the panels read through it.

#include <QObject>
#include <QString>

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

class BookDocument : public QObject {
    Q_OBJECT
  public:
    // The sheet's steps reach the book from the undo stack; a date's rows are shown in the model; a date scored by
    // another chart edition than `edition` is only shown.
    BookDocument(ClassSheetModel& model, QUndoStack& undoStack, charts::ChartList edition, QObject* parent = nullptr);
    ~BookDocument() override;

    // Opens the book in place of the one open (nothing shown yet: see ShowDate); the error when it cannot be opened.
    // Unwritable holds why a book that opened may only be read.
    std::optional<classbook::BookError> Open(const QString& path, std::optional<classbook::BookError>& unwritable,
                                             const classbook::OpenOptions& options = {});
    void Close();

    bool IsOpen() const { return book_.has_value(); }
    const classbook::ClassBook* Book() const { return book_ ? &*book_ : nullptr; }
    QString Path() const;
    bool IsReadOnly() const { return readOnly_; }
    std::optional<classbook::Date> Date() const { return date_; }
    // Why the date shown is only shown: it was scored by another chart edition (empty otherwise).
    const QString& OtherEdition() const { return otherEdition_; }
    // A date of the book is shown and its rows may be changed.
    bool IsDateWritable() const { return book_ && !readOnly_ && date_ && otherEdition_.isEmpty(); }

    classbook::Result<std::vector<classbook::Date>> Days() const;
    // The date's rows in the model (none when day is empty); the error when they cannot be read.
    std::optional<classbook::BookError> ShowDate(std::optional<classbook::Date> day);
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

  signals:
    // A step of the sheet was kept in the book.
    void StepKept();
    // A step the book refused was taken back from the sheet; why, for the user.
    void StepRefused(const QString& why);
    // A step renamed cadets on every date of the book; what it did, for the status bar.
    void Renamed(const QString& what);

  private:
    QString OtherEditionNote(classbook::Date day) const;
    // Each undo step (done, undone or redone) reaches the book as one change; one the book refuses is taken back.
    void RecordStep(int index);
    QString RefusalOf(const std::vector<classbook::RowChange>& changes, std::vector<classbook::Renaming>& renamings);
    void TakeBackStep(int index, const QString& why);

    ClassSheetModel& model_;
    QUndoStack& undoStack_;
    charts::ChartList edition_;
    DateRecorder* recorder_;
    std::optional<classbook::ClassBook> book_;
    std::optional<classbook::Date> date_;
    bool readOnly_ = false;
    QString otherEdition_;
    int recordedIndex_ = 0;    // the undo stack's index the book holds
    bool takingBack_ = false;  // a refused step is being taken back: nothing of it reaches the book
};

}  // namespace classsheet
