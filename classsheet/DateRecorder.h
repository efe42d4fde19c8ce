#pragma once

// The changes the undo commands make to the sheet's rows, gathered as a class book's changes of a date's rows, so
// that the window hands each step to the book whole, as one transaction.

#include <QObject>

#include <vector>

#include "classbook/ClassBook.h"

namespace classsheet {

class ClassSheetModel;

class DateRecorder : public QObject {
  public:
    DateRecorder(const ClassSheetModel& model, QObject* parent);

    // The changes gathered since the last Take, in the order they were made.
    std::vector<classbook::RowChange> Take();

  private:
    void Put(int at, int count);
    void Taken(int at, int count);
    void Written(int row);
    classbook::RowChange ChangeOf(classbook::RowChange::Kind op, int row) const;

    const ClassSheetModel& model_;
    std::vector<classbook::RowChange> changes_;
};

}  // namespace classsheet
