#pragma once

// One cadet of the class sheet: the texts as typed, in the roster's column order, what is wrong
// with each of them, and the score once every text reads.

#include <QString>

#include <array>
#include <optional>
#include <string>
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

struct SheetRow {
    CellTexts Cells;
    std::array<CellState, kEnteredColumnCount> States{};
    std::array<QString, kEnteredColumnCount> Problems;  // the reason, for the marked cells
    std::optional<charts::Results> Results;             // every cell reads
    std::optional<charts::ScoreSummary> Score;
    std::string NameKey;    // the name as duplicates are found (roster::NameKey)
    std::string LineFault;  // how the row's line of the file was not read as it stands, until the row is edited

    bool IsBlank() const;
};

using RosterTexts = std::vector<CellTexts>;

}  // namespace classsheet
