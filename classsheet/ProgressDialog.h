#pragma once

// The choices before the progress report of a class book: the two test dates compared (first and latest unless
// the grader picks others) and the class's name.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace classsheet {

struct ProgressChoices {
    QDate From;
    QDate To;
    QString ClassName;
};

// The choices among the book's dates (in date order; at least one), starting from those given where the book holds
// them, else from the first and latest dates; nothing when the grader cancels. OK is offered only while the first
// date does not come after the second.
std::optional<ProgressChoices> AskProgressChoices(QWidget* parent, const std::vector<QDate>& dates,
                                                  const ProgressChoices& start);

}  // namespace classsheet
