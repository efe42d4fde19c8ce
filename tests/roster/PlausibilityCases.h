#pragma once

// One table of plausibility cases, run through the roster library, the class sheet's model and
// fitmark-batch alike: the typing slips a grader makes after a test day, and the values at the edges of
// each test's plausible range.

#include <array>
#include <string>
#include <vector>

#include "charts/TestKind.h"
#include "roster/Roster.h"

namespace roster_test {

struct PlausibilityCase {
    charts::TestKind Kind;
    charts::Gender Gender;
    std::string Typed;
    roster::CellState State;  // Readable, Unreadable, Implausible or Accepted
    std::string Guess;        // what the message offers ("did you mean ...?"), or empty
};

inline std::vector<PlausibilityCase> PlausibilityCases() {
    using charts::Gender;
    using charts::TestKind;
    using roster::CellState;
    const auto M = Gender::Male;
    const auto F = Gender::Female;
    return {
        // The slips.
        {TestKind::Run, M, "2.06", CellState::Implausible, "2:06"},
        {TestKind::SitUps, M, "410", CellState::Implausible, ""},
        {TestKind::SitUps, F, std::string(308, '9'), CellState::Implausible, ""},
        {TestKind::LongJump, M, "200", CellState::Implausible, "78.7"},
        {TestKind::LongJump, F, "6.7", CellState::Implausible, "6'7"},
        {TestKind::LongJump, M, "5.10", CellState::Implausible, "5'10"},
        {TestKind::Run, F, "0.45", CellState::Implausible, ""},  // 0:45 would be no better
        // The edges of each range.
        {TestKind::SitUps, M, "0", CellState::Readable, ""},
        {TestKind::SitUps, M, "150", CellState::Readable, ""},
        {TestKind::SitUps, F, "151", CellState::Implausible, ""},
        {TestKind::PullUps, M, "100", CellState::Readable, ""},
        {TestKind::PullUps, M, "101", CellState::Implausible, ""},
        {TestKind::PullUps, F, "300", CellState::Readable, ""},     // seconds of flexed-arm hang
        {TestKind::PullUps, F, "5:01", CellState::Unreadable, ""},  // the hang is in seconds alone
        {TestKind::PullUps, F, "300.5", CellState::Implausible, ""},
        {TestKind::PushUps, F, "200", CellState::Readable, ""},
        {TestKind::PushUps, M, "201", CellState::Implausible, ""},
        {TestKind::Run, M, "59.9", CellState::Implausible, ""},
        {TestKind::Run, M, "60", CellState::Readable, ""},
        {TestKind::Run, M, "1:00", CellState::Readable, ""},
        {TestKind::Run, F, "15:00", CellState::Readable, ""},
        {TestKind::Run, F, "900.5", CellState::Implausible, ""},
        {TestKind::LongJump, M, "12", CellState::Readable, ""},
        {TestKind::LongJump, M, "1'0", CellState::Readable, ""},
        {TestKind::LongJump, F, "11", CellState::Implausible, ""},
        {TestKind::LongJump, F, "11.9", CellState::Implausible, "11'9"},
        {TestKind::LongJump, F, "144", CellState::Readable, ""},
        {TestKind::LongJump, M, "12'0.5", CellState::Implausible, ""},
        // Counts are whole numbers: a point is a slip, marked whatever it would score.
        {TestKind::SitUps, M, "4.1", CellState::Unreadable, "41"},
        {TestKind::SitUps, F, "99.9", CellState::Unreadable, ""},  // 999 would be no better
        {TestKind::PushUps, M, "4.0", CellState::Unreadable, "40"},
        {TestKind::PullUps, M, "1.2", CellState::Unreadable, "12"},
        {TestKind::SitUps, M, "4.1!", CellState::Unreadable, "41"},  // no count with a point can be accepted
        {TestKind::PullUps, F, "1.2", CellState::Readable, ""},      // the hang is in seconds
        // A decimal comma: the advice is a form that reads as meant, never one that is refused in turn.
        {TestKind::Run, M, "2,06", CellState::Unreadable, "2:06"},
        {TestKind::LongJump, F, "6,7", CellState::Unreadable, "6'7"},
        {TestKind::SitUps, M, "4,1", CellState::Unreadable, "41"},
        {TestKind::SitUps, M, "99,9", CellState::Unreadable, ""},
        // Accepted by the grader: the accept mark after the value.
        {TestKind::Run, M, "2.06!", CellState::Accepted, "2:06"},
        {TestKind::LongJump, M, " 200 ! ", CellState::Accepted, "78.7"},
        {TestKind::SitUps, M, "45!", CellState::Readable, ""},  // a mark on a plausible value changes nothing
    };
}

// A plausible row with the case's value in its test's field.
inline roster::RosterRow RowWith(const PlausibilityCase& plausibility) {
    roster::RosterRow row{
        "Cadet", plausibility.Gender == charts::Gender::Male ? "M" : "F", {"40", "8", "30", "2:06", "6'7"}};
    row.Results[static_cast<std::size_t>(plausibility.Kind)] = plausibility.Typed;
    return row;
}

}  // namespace roster_test
