#pragma once

// The plausible range of each test: wide beyond what any cadet does, yet narrow enough to catch the
// typing slips a grader makes after a test day (a run of 2:06 typed as 2.06, a jump in centimetres,
// a jump in feet typed with a point, a digit too many). A result outside its range is not scored until
// it is changed or accepted as it stands.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "charts/TestKind.h"

namespace roster {

struct PlausibleRange {
    charts::TestKind Kind = charts::TestKind::SitUps;
    bool Hang = false;    // the pull-ups test of a female cadet: seconds of flexed-arm hang
    double Low = 0;       // the lowest plausible result, in the roster's unit (count, seconds, inches)
    double High = 0;      // the highest
    const char* LowText;  // the bounds as a grader reads them
    const char* HighText;
    const char* Reason;  // why the bounds lie where they do
};

// The table, one range a test (the pull-ups twice: pull-ups and flexed-arm hang).
inline constexpr std::array<PlausibleRange, 6> kPlausibleRanges = {{
    {charts::TestKind::SitUps, false, 0, 150, "0", "150",
     "150 in the 2 minutes is more than one a second throughout, over twice the top of any chart"},
    {charts::TestKind::PullUps, false, 0, 100, "0", "100", "100 pull-ups is over six times the top of any chart"},
    {charts::TestKind::PullUps, true, 0, 300, "0", "300 seconds",
     "a hang of 5 minutes is six times the top of any chart"},
    {charts::TestKind::PushUps, false, 0, 200, "0", "200", "200 push-ups is over three times the top of any chart"},
    {charts::TestKind::Run, false, 60, 900, "1:00", "15:00",
     "600 yards faster than a minute is beyond the best runners; 15 minutes is a slow walk"},
    {charts::TestKind::LongJump, false, 12, 144, "1 foot", "12 feet",
     "a standing jump below a foot is no jump; 12 feet is beyond the best jumpers"},
}};

// The range of a test for a cadet of the gender; with the gender unknown, the widest of the two.
PlausibleRange PlausibleRangeOf(charts::TestKind kind, std::optional<charts::Gender> gender);

// True when the value lies inside the range, its bounds included.
bool IsPlausible(const PlausibleRange& range, double value);

// What was most likely meant by a result outside its range or a count with a point, as the grader would type it
// ("2:06" for a run typed "2.06", "6'7" for a jump typed "6.7", "78.7" for a jump of "200" centimetres, "41" for
// sit-ups typed "4.1"); nothing when no guess fits. The guess is not checked against the range.
std::optional<std::string> GuessIntent(charts::TestKind kind, std::string_view typed);

// The mark a grader's acceptance of an implausible result leaves after the result: "2.06!". Spreadsheets
// keep it as text, and the roster reads it back as the result, accepted.
inline constexpr char kAcceptMark = '!';

}  // namespace roster
