#pragma once

// The changes the undo commands make to the sheet's rows, gathered as a class book's changes of a date's rows, so
// that the window hands each step to the book whole, as one transaction. Each row taken out or written names the
// row it replaces as the sheet showed it, so that the book refuses a change made over another program's.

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
    void Reload();
    classbook::RowChange ChangeOf(classbook::RowChange::Kind op, int row) const;

    const ClassSheetModel& model_;
    std::vector<classbook::RowChange> changes_;
    std::vector<roster::RosterRow> shown_;  // the rows as the sheet shows them, kept up with every change
};

}  // namespace classsheet
