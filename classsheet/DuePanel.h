#pragma once

// Who is due for a test: every cadet in the class of the open class book as of a day (today unless another is typed)
// with the date they last passed, "due" once that pass is older than the book's period and the day they became due,
// the period itself (which the grader may change), and a filter showing only those due. The list covers the whole
// class, not only the cadets of the date on the sheet; the due list alone is printed and exported from it.

#include <QWidget>

#include <functional>
#include <optional>

#include "classbook/ClassBook.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace classsheet {

class BookDocument;

class DuePanel : public QWidget {
    Q_OBJECT
  public:
    enum Column { kName, kGender, kLastPassed, kDue, kDueSince, kColumnCount };
    // The day the due rule is judged on: today, unless a test says otherwise.
    using Today = std::function<classbook::Date()>;

    explicit DuePanel(QWidget* parent = nullptr, Today today = {});

    // The due list of the document's book; nothing without a book. The period can be changed (through the
    // document) unless the book is open read-only. The book is read again on every call, so the window calls it
    // after each change as well.
    void ShowBook(BookDocument* document, bool mayChange = true);

    // The day the list is judged on: the day typed in "txtDueAsOf" (YYYY-MM-DD), today while it is empty; nothing
    // while it is not a day.
    std::optional<classbook::Date> AsOf() const;

  signals:
    // The book's period was changed here.
    void DueMonthsChanged(int months);
    // The due list alone asked for, printed or as CSV (the panel's buttons).
    void PrintAsked();
    void ExportAsked();

  private:
    void ChangeDueMonths(int months);
    void ShowList(const std::vector<classbook::DueEntry>& due, int months);
    void ApplyFilter();
    void ShowProblem(const QString& text);

    Today today_;
    BookDocument* document_ = nullptr;
    bool mayChange_ = false;
    QSpinBox* spnDueMonths_ = nullptr;
    QCheckBox* chkDueOnly_ = nullptr;
    QLineEdit* txtAsOf_ = nullptr;
    QLabel* lblDue_ = nullptr;
    QTableWidget* tblDue_ = nullptr;
};

}  // namespace classsheet
