#pragma once

// The class sheet's questions about a class book: the day of a test date, and which cadet of the book each
// ambiguous row of an imported roster is. Both run through the programs' one dialog seam.

#include <QDate>
#include <QString>

#include <functional>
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

// A roster row asked about: which cadet of the book it is, a new cadet, or (a row that repeats a name) left out.
struct CadetQuestion {
    QString Row;      // "Row 3: Ann Lee (F)"
    QString Results;  // the row's results and total, so that two rows of one name can be told apart
    QString Why;      // why it is asked
    std::vector<std::pair<QString, classbook::CadetId>> Candidates;  // each cadet as the grader tells them apart
    bool MayLeaveOut = false;
};

// What the grader chose for a row asked about: a cadet of the book, a new cadet (nothing), or the row left out.
struct CadetChoice {
    std::optional<classbook::CadetId> Cadet;
    bool LeftOut = false;
};

// Why the choices cannot be taken (empty when they can): the dialog stays open with them and says why.
using CadetCheck = std::function<QString(const std::vector<CadetChoice>&)>;

// The cadet of each row asked (dialog "dlgMatchCadets", one list "cboRow0", "cboRow1"... a row, starting from
// `choices`; in each list the candidates, then "a new cadet", then "leave this row out" where a row may be left out;
// a refusal of the check in "lblRefused"); false when cancelled, else `choices` holds what was chosen.
bool AskCadets(QWidget* parent, const std::vector<CadetQuestion>& questions, const CadetCheck& check,
               std::vector<CadetChoice>& choices);

// One cadet of those given (dialog "dlgChooseCadet", its list "cboCadet"); nothing when cancelled.
std::optional<classbook::CadetId> AskCadet(QWidget* parent, const QString& title, const QString& text,
                                           const std::vector<std::pair<QString, classbook::CadetId>>& cadets);

}  // namespace classsheet
