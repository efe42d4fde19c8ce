#pragma once

// What Fitmark's windows, the class sheet, the class report and fitmark-batch show alike: the verdict
// colours of Fitmark's results window, the tests' captions, and each test's share of the pass mark.
// Plain values, so that the toolkit-free code and every window take them from one place.

#include <array>

#include "charts/TestKind.h"

namespace charts {

// A colour as red, green and blue from 0 to 255.
struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

// Fitmark's results window shows a score that reaches its target in pure green, one below it in pure red.
inline constexpr Rgb kPureRed{255, 0, 0};
inline constexpr Rgb kPureGreen{0, 255, 0};

// The tests' captions, in TestKind order; a female cadet's pull-ups test is the flexed-arm hang.
inline constexpr std::array<const char*, kTestKindCount> kTestCaptions = {"Sit-ups", "Pull-ups", "Push-ups", "Run",
                                                                          "Jump"};
inline constexpr char kHangCaption[] = "Flexed-arm hang";

// The caption of a test for a cadet of the gender.
constexpr const char* TestCaption(TestKind kind, Gender gender) {
    return kind == TestKind::PullUps && gender == Gender::Female ? kHangCaption : kTestCaptions[int(kind)];
}

// Each test's share of the pass mark is a fifth of it: points below that share show in red.
inline constexpr int kTestsPerPassMark = 5;

}  // namespace charts
