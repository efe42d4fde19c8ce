/*
 * Maps the five test kinds and the two genders to the fixed prefixes, titles, gender letters and
 * extension that build a chart's file name and its shown title. All the name lookups go through a
 * single table indexed by the kind's value.
 */
#include "charts/TestKind.h"

#include <array>

namespace charts {
namespace {

struct KindNames {
    const char* Prefix;
    const char* Title;
};

constexpr std::array<KindNames, kTestKindCount> kKindNames = {{
    {"situps_", "Sit-Ups"},
    {"pullups_", "Pull-Ups"},
    {"pushups_", "Push-Ups"},
    {"run_", "Run"},
    {"longjump_", "Standing Long Jump"},
}};

constexpr char kChartExtension[] = ".dat";

const KindNames& NamesOf(TestKind kind) {
    // std::array::at throws std::out_of_range for a kind outside 0 to 4, so callers check
    // IsTestKind first.
    return kKindNames.at(static_cast<std::size_t>(kind));
}

}  // namespace

bool IsTestKind(TestKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < kTestKindCount;
}

bool SmallerIsBetter(TestKind kind) {
    return kind == TestKind::Run;
}

const char* KindPrefix(TestKind kind) {
    return NamesOf(kind).Prefix;
}

const char* KindTitle(TestKind kind) {
    return NamesOf(kind).Title;
}

const char* GenderLetter(Gender gender) {
    // Any value other than Male selects the "f" charts.
    return gender == Gender::Male ? "m" : "f";
}

std::string ChartFileName(TestKind kind, Gender gender) {
    return std::string(KindPrefix(kind)) + GenderLetter(gender) + kChartExtension;
}

std::string ChartFilePath(const std::string& workspace, TestKind kind, Gender gender) {
    return workspace + ChartFileName(kind, gender);
}

}  // namespace charts
