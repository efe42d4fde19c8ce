#include "classsheet/DateRecorder.h"

#include "classsheet/ClassSheetModel.h"
#include "classsheet/RosterFile.h"

namespace classsheet {

using classbook::RowChange;

DateRecorder::DateRecorder(const ClassSheetModel& model, QObject* parent) : QObject(parent), model_(model) {
    connect(&model, &ClassSheetModel::RowsPut, this, &DateRecorder::Put);
    connect(&model, &ClassSheetModel::RowsTaken, this, &DateRecorder::Taken);
    connect(&model, &ClassSheetModel::RowWritten, this, &DateRecorder::Written);
    connect(&model, &ClassSheetModel::modelReset, this, &DateRecorder::Reload);
    Reload();
}

void DateRecorder::Reload() {
    shown_.clear();
    for (int row = 0; row < model_.CadetCount(); ++row) shown_.push_back(RowOf(model_.Cadet(row).Cells));
}

std::vector<RowChange> DateRecorder::Take() {
    return std::exchange(changes_, {});
}

RowChange DateRecorder::ChangeOf(RowChange::Kind op, int row) const {
    const SheetRow& cadet = model_.Cadet(row);
    return {op, row, RowOf(cadet.Cells), cadet.Score, std::nullopt};
}

void DateRecorder::Put(int at, int count) {
    for (int row = at; row < at + count; ++row) {
        changes_.push_back(ChangeOf(RowChange::Kind::Insert, row));
        shown_.insert(shown_.begin() + row, changes_.back().Texts);
    }
}

void DateRecorder::Taken(int at, int count) {
    // The rows after the first move up as each goes, so every one leaves from the same place.
    for (int i = 0; i < count; ++i) {
        changes_.push_back({RowChange::Kind::Remove, at, {}, {}, shown_.at(static_cast<std::size_t>(at))});
        shown_.erase(shown_.begin() + at);
    }
}

void DateRecorder::Written(int row) {
    // Cells of one row written one after another (a paste) reach the book as the row's last state only, so that a
    // row is never matched to a cadet by half its texts.
    // It replaces what the row was before the first of them.
    auto& shown = shown_.at(static_cast<std::size_t>(row));
    if (!changes_.empty() && changes_.back().Position == row && changes_.back().Op != RowChange::Kind::Remove) {
        RowChange latest = ChangeOf(changes_.back().Op, row);
        latest.Replaces = changes_.back().Replaces;
        changes_.back() = std::move(latest);
    } else {
        changes_.push_back(ChangeOf(RowChange::Kind::Write, row));
        changes_.back().Replaces = shown;
    }
    shown = changes_.back().Texts;
}

}  // namespace classsheet
