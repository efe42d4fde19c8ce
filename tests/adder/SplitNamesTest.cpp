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

// A name that holds a space stands in double quotes, as file dialogs write it, and is kept whole; the quotes are
// not part of it. A double quote anywhere else is an ordinary character.
INSTANTIATE_TEST_SUITE_P(QuotedNames, SplitNamesTest,
                         ::testing::Values(SplitCase{"\"my run.dat\"", {"my run.dat"}},
                                           SplitCase{"a.dat \"my run.dat\" c.dat", {"a.dat", "my run.dat", "c.dat"}},
                                           SplitCase{"\"a b\" \"c  d\"", {"a b", "c  d"}},
                                           SplitCase{"\"a b\"  c", {"a b", "", "c"}},
                                           SplitCase{"\"a b\" ", {"a b", ""}}, SplitCase{" \"a b\"", {"", "a b"}},
                                           SplitCase{"\"\"", {""}}, SplitCase{"\"plain.dat\"", {"plain.dat"}},
                                           // the closing quote is the one before a separator or the end
                                           SplitCase{"\"a \"b c\"", {"a \"b c"}}, SplitCase{"\"a\" b\"", {"a", "b\""}},
                                           // no closing quote: the quote is an ordinary character
                                           SplitCase{"\"open b", {"\"open", "b"}},
                                           // quotes inside a name are ordinary characters
                                           SplitCase{"it\"s a\"", {"it\"s", "a\""}},
                                           SplitCase{"\"a b\"c d", {"\"a", "b\"c", "d"}}));

// A name stands quoted exactly when SplitNames would not give it back whole otherwise.
TEST(QuoteName, QuotesOnlyWhatNeedsItAndSplitsBackWhole) {
    const struct {
        std::string name;
        std::string quoted;
    } cases[] = {
        {"run.dat", "run.dat"}, {"my run.dat", "\"my run.dat\""},
        {" lead", "\" lead\""}, {"trail ", "\"trail \""},
        {"\"q\"", "\"\"q\"\""}, {"\"q", "\"\"q\""},
        {"it\"s", "it\"s"},     {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteName(c.name, ' '), c.quoted) << c.name;
        EXPECT_EQ(SplitNames(QuoteName(c.name, ' '), ' '), std::vector<std::string>{c.name}) << c.name;
    }
    // Several names joined by spaces split back into the same names.
    const std::vector<std::string> names = {"a.dat", "my run.dat", "x \"y", "b.dat"};
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + QuoteName(name, ' ');
    EXPECT_EQ(SplitNames(joined, ' '), names);
}

TEST(SplitNames, ComparesTheSeparatorExactly) {
    EXPECT_EQ(SplitNames("a\tb c", ' '), (std::vector<std::string>{"a\tb", "c"}));
    EXPECT_EQ(SplitNames("a b|c", '|'), (std::vector<std::string>{"a b", "c"}));
}

}  // namespace
}  // namespace stowadd
