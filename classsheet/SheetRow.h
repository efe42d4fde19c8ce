#pragma once

// One cadet of the class sheet: the texts as typed, in the roster's column order, what is wrong
// with each of them, and the score once every text reads.

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/Scoring.h"
#include "roster/Roster.h"

namespace classsheet {

// The columns of the sheet: the roster's seven entered columns, then what scoring gives.
enum Column : int {
    kName,
    kGender,
    kSitUps,
    kPullUps,
    kPushUps,
    kRun,
    kJump,
    kSitUpsPoints,
    kPullUpsPoints,
    kPushUpsPoints,
    kRunPoints,
    kJumpPoints,
    kTotal,
    kPassed,
    kDistance,
};
inline constexpr int kEnteredColumnCount = kJump + 1;
inline constexpr int kColumnCount = kDistance + 1;
inline constexpr int kFirstTestColumn = kSitUps;          // the tests follow name and gender, in TestKind order
inline constexpr int kFirstPointsColumn = kSitUpsPoints;  // their points likewise

// The texts as typed, in program text, as the roster code reads and writes them; a view converts only
// the cells it shows.
using CellTexts = std::array<std::string, kEnteredColumnCount>;

// A cell's state as the roster checks it (roster::CellState): Readable, or why it is marked; only
// Missing, Unreadable and Implausible keep the row from being scored.
using CellState = roster::CellState;

// The texts of a row's fields under the roster's columns after jump: not shown, kept in their place.
using ExtraTexts = std::vector<std::string>;

// A row's texts: the cells the sheet shows and the extra fields it keeps.
struct RowTexts {
    RowTexts() = default;
    // A row's cells alone make a row without extra fields (a roster with no columns after jump).
    RowTexts(CellTexts cells, ExtraTexts extra = {}) : Cells(std::move(cells)), Extra(std::move(extra)) {}
    bool operator==(const RowTexts&) const = default;

    CellTexts Cells;
    ExtraTexts Extra;
};

struct SheetRow {
    CellTexts Cells;
    ExtraTexts Extra;
    std::array<CellState, kEnteredColumnCount> States{};
    std::array<QString, kEnteredColumnCount> Problems;  // the reason, for the marked cells
    std::optional<charts::Results> Results;             // every cell reads
    std::optional<charts::ScoreSummary> Score;
    std::string NameKey;    // the name as duplicates are found (roster::NameKey)
    std::string LineFault;  // how the row's line of the file was not read as it stands, until the row is edited

    bool IsBlank() const;
};

using RosterTexts = std::vector<RowTexts>;

}  // namespace classsheet
