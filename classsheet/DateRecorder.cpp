#include "classsheet/DateRecorder.h"

#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterFile.h"

namespace classsheet {

using classbook::RowChange;

DateRecorder::DateRecorder(const ClassSheetModel& model, QObject* parent) : QObject(parent), model_(model) {
    connect(&model, &ClassSheetModel::RowsPut, this, &DateRecorder::Put);
    connect(&model, &ClassSheetModel::RowsTaken, this, &DateRecorder::Taken);
    connect(&model, &ClassSheetModel::RowWritten, this, &DateRecorder::Written);
}

std::vector<RowChange> DateRecorder::Take() {
    return std::exchange(changes_, {});
}

RowChange DateRecorder::ChangeOf(RowChange::Kind op, int row) const {
    const SheetRow& cadet = model_.Cadet(row);
    return {op, row, RowOf(cadet.Cells), cadet.Score};
}

void DateRecorder::Put(int at, int count) {
    for (int row = at; row < at + count; ++row) changes_.push_back(ChangeOf(RowChange::Kind::Insert, row));
}

void DateRecorder::Taken(int at, int count) {
    // The rows after the first move up as each goes, so every one leaves from the same place.
    for (int i = 0; i < count; ++i) changes_.push_back({RowChange::Kind::Remove, at, {}, {}});
}

void DateRecorder::Written(int row) {
    // Cells of one row written one after another (a paste) reach the book as the row's last state only, so that a
    // row is never matched to a cadet by half its texts.
    if (!changes_.empty() && changes_.back().Position == row && changes_.back().Op != RowChange::Kind::Remove) {
        const RowChange latest = ChangeOf(changes_.back().Op, row);
        changes_.back() = latest;
        return;
    }
    changes_.push_back(ChangeOf(RowChange::Kind::Write, row));
}

}  // namespace classsheet
