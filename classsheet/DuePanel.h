#pragma once

// Who is due for a test: every cadet of the open class book with the date they last passed, "due" once that pass
// is older than the book's period, the period itself (which the grader may change), and a filter showing only those
// due. The list covers every cadet of the book, not only those of the date on the sheet.

#include <QWidget>

#include <functional>

#include "classbook/ClassBook.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace classsheet {

class BookDocument;

class DuePanel : public QWidget {
    Q_OBJECT
  public:
    enum Column { kName, kGender, kLastPassed, kDue, kColumnCount };
    // The day the due rule is judged on: today, unless a test says otherwise.
    using Today = std::function<classbook::Date()>;

    explicit DuePanel(QWidget* parent = nullptr, Today today = {});

    // The due list of the document's book; nothing without a book. The period can be changed (through the
    // document) unless the book is open read-only. The book is read again on every call, so the window calls it
    // after each change as well.
    void ShowBook(BookDocument* document, bool mayChange = true);

  signals:
    // The book's period was changed here.
    void DueMonthsChanged(int months);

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
    QLabel* lblDue_ = nullptr;
    QTableWidget* tblDue_ = nullptr;
};

}  // namespace classsheet
