#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct CodePageCase {
    const char* Text;   // program text, UTF-8
    const char* Bytes;  // stored bytes, Windows-1252
};

const CodePageCase kRoundTrips[] = {
    {"charts.lst", "charts.lst"},
    {"café.dat", "caf\xE9.dat"},
    {"€ Œuvre ÿ", "\x80 \x8Cuvre \xFF"},
    // The five bytes the code page leaves undefined stand for the C1 control characters of their number.
    {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},
};

TEST(CodePage, NamesRoundTripThroughWindows1252) {
    for (const CodePageCase& c : kRoundTrips) {
        SCOPED_TRACE(c.Text);
        const std::string text = c.Text;
        EXPECT_EQ(platform::NameToArchiveBytes(text), std::string(c.Bytes));
        EXPECT_EQ(platform::NameFromArchiveBytes(c.Bytes), text);
    }
}

TEST(CodePage, NamesTheCodePageCannotHoldAreRefused) {
    for (const char* name : {"日本.dat", "Ω", "a\xC2\x80z" /* U+0080 has no byte */, "\xFF\xFE" /* not UTF-8 */}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::NameToArchiveBytes(name), std::nullopt);
    }
}

TEST(CodePage, EveryByteReadsAsACharacterAndWritesBackUnchanged) {
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    const std::string text = platform::NameFromArchiveBytes(every);
    EXPECT_EQ(platform::NameToArchiveBytes(text), every);
}

TEST(CodePage, ControlCharactersAreFoundWhereverTheyStand) {
    const std::pair<const char*, bool> cases[] = {
        {"situps_m.dat", false}, {"\u20AC \u0152uvre caf\u00E9 \u00FF", false},  // no byte of theirs is a control
        {"a\x01z", true},        {"tab\tname", true},
        {"del\x7F", true},       {"\u0081c1", true},  // C1, which Windows-1252 keeps for its undefined bytes
    };
    for (const auto& [text, hasControl] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::HasControlCharacter(text), hasControl);
    }
}

}  // namespace
