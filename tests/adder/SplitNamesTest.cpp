#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "adder/mStowadd.h"

namespace stowadd {
namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class SplitNamesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitNamesTest, KeepsEveryPieceBetweenSeparators) {
    EXPECT_EQ(SplitNames(GetParam().text, ' '), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitNamesTest,
                         ::testing::Values(SplitCase{"run.dat", {"run.dat"}},
                                           SplitCase{"a.dat b.dat c.dat", {"a.dat", "b.dat", "c.dat"}},
                                           SplitCase{" a.dat", {"", "a.dat"}}, SplitCase{"a.dat ", {"a.dat", ""}},
                                           SplitCase{"a.dat  b.dat", {"a.dat", "", "b.dat"}}, SplitCase{"", {""}},
                                           SplitCase{" ", {"", ""}}));

TEST(SplitNames, ComparesTheSeparatorExactly) {
    EXPECT_EQ(SplitNames("a\tb c", ' '), (std::vector<std::string>{"a\tb", "c"}));
    EXPECT_EQ(SplitNames("a b|c", '|'), (std::vector<std::string>{"a b", "c"}));
}

}  // namespace
}  // namespace stowadd
