#pragma once

// The class sheet's questions about a class book: the day of a test date, and which cadet of the book each
// ambiguous row of an imported roster is. Both run through the programs' one dialog seam.

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "classbook/ClassBook.h"

class QWidget;

namespace classsheet {

inline constexpr char kBookFilter[] = "Class books (*.fitbook)";

// The day of a test date, typed as YYYY-MM-DD (dialog "dlgTestDate", its field "txtTestDate", below it the day the
// text is, weekday first, "lblWeekday"; OK only while the text is a day); nothing when the dialog is cancelled.
std::optional<QDate> AskTestDate(QWidget* parent, const QString& title, const QString& text, const QDate& start);

// A roster row that may be any of several cadets of the book.
struct CadetQuestion {
    QString Row;                                                     // "Row 3: Ann Lee (F)"
    std::vector<std::pair<QString, classbook::CadetId>> Candidates;  // each cadet as the grader tells them apart
};

// For each row asked, the cadet chosen, or nothing for a new cadet (dialog "dlgMatchCadets", one list "cboRow0",
// "cboRow1"... a row, the first candidate chosen to start with, "a new cadet" last); nothing when cancelled.
std::optional<std::vector<std::optional<classbook::CadetId>>> AskCadets(QWidget* parent,
                                                                        const std::vector<CadetQuestion>& questions);

}  // namespace classsheet
