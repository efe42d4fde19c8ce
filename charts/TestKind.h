#pragma once

// The five tests and the two genders, with the parts they give a chart's file name and the
// titles the chart viewer shows.

#include <string>

namespace charts {

// The fixed underlying type lets a caller hand over any index (a list selection of -1
// included); every operation checks it with IsTestKind before it uses it.
enum class TestKind : int { SitUps = 0, PullUps = 1, PushUps = 2, Run = 3, LongJump = 4 };
inline constexpr int kTestKindCount = 5;

// Every value other than Male selects the women's charts.
enum class Gender : int { Male = 0, Female = 1 };

bool IsTestKind(TestKind kind);

// For the run a smaller result is better; for every other test a larger one.
bool SmallerIsBetter(TestKind kind);

// "situps_", "pullups_", "pushups_", "run_", "longjump_"; defined for kinds 0 to 4.
const char* KindPrefix(TestKind kind);

// "Sit-Ups", "Pull-Ups", "Push-Ups", "Run", "Standing Long Jump"; defined for kinds 0 to 4.
const char* KindTitle(TestKind kind);

// "m" for Male, "f" for every other value.
const char* GenderLetter(Gender gender);

// The chart's file name, such as "pullups_f.dat"; defined for kinds 0 to 4.
std::string ChartFileName(TestKind kind, Gender gender);

// The chart workspace (with its trailing separator) followed by the chart's file name.
std::string ChartFilePath(const std::string& workspace, TestKind kind, Gender gender);

}  // namespace charts
