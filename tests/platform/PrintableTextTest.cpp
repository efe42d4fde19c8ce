#include "platform/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintCase {
    std::string Text;
    std::string Printed;
};

TEST(PrintableText, ControlBytesAreEscapedAndEverythingElseStays) {
    const PrintCase cases[] = {
        {"charts.lst", "charts.lst"},
        {"", ""},
        {"two words, 'quoted' \"too\"", "two words, 'quoted' \"too\""},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"bell\a del\x7f", "bell\\x07 del\\x7f"},
        // A forged line of `stowbox list`: it stays on one line, its tabs shown.
        {"x\t1\t6913\t2002-04-07 21:05:33\nevil", "x\\t1\\t6913\\t2002-04-07 21:05:33\\nevil"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.Printed);
        EXPECT_EQ(platform::PrintableText(c.Text), c.Printed);
    }
}

#ifdef _WIN32
TEST(PrintableText, PathsKeepTheirSeparators) {
    EXPECT_EQ(platform::PrintableText("C:\\data\\a\tb.txt"), "C:\\data\\a\\tb.txt");
}
#else
TEST(PrintableText, TheBackslashIsDoubled) {
    // "\n" as two characters never prints as a line feed does.
    EXPECT_EQ(platform::PrintableText("back\\slash \\n\n"), "back\\\\slash \\\\n\\n");
}
#endif

// Program text is UTF-8 on every system: letters of every script stay, C1 controls and malformed bytes are escaped.
TEST(PrintableText, Utf8LettersStayAndC1AndMalformedBytesAreEscaped) {
    const PrintCase cases[] = {
        {"café € 日本 😀", "café € 日本 😀"},
        {"csi\xC2\x9B"
         "31m",
         "csi\\xc2\\x9b31m"},              // U+009B, a terminal's one-byte escape sequence start
        {"nel\xC2\x85", "nel\\xc2\\x85"},  // U+0085, next line
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},  // U+00A0 is no control
        {"lone\x9B", "lone\\x9b"},
        {"latin1 caf\xE9!", "latin1 caf\\xe9!"},
        {"cut \xE6\x97", "cut \\xe6\\x97"},
        {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
        {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
        {"too far \xF4\x90\x80\x80", "too far \\xf4\\x90\\x80\\x80"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.Printed);
        EXPECT_EQ(platform::PrintableText(c.Text), c.Printed);
    }
}

}  // namespace
