/*
 * Checks the archive field codecs against bytes laid out by hand: the 32-byte name field, the
 * 4-byte big-endian long field, the 14-digit month-day-year-time stamp, whole 54-byte entries, and
 * the chunked copying of member data into and out of an archive. Most cases run on a MemoryFile so
 * the written bytes and the position can be compared directly. The chunk sizes are checked through
 * a ScriptedFileSystem, which installs itself while it lives and records the size of each write to
 * a native file. Faults are caught as CodecError and compared by their CodecFault through FaultOf.
 */
#include "archive/Codecs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>

#include "ArchiveFixtures.h"
#include "tests/ScopedEnvironment.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;

const std::string kSpaces32(32, ' ');

// Returns the fault of the CodecError the action throws; other exceptions pass through. If nothing
// is thrown, ADD_FAILURE has already failed the test, whatever the caller then compares OtherFile
// with.
CodecFault FaultOf(const auto& action) {
    try {
        action();
    } catch (const CodecError& error) {
        return error.Fault();
    }
    ADD_FAILURE() << "no codec error";
    return CodecFault::OtherFile;
}

// --- Name field ---

struct NameCase {
    std::string Name;
    std::string Field;
    std::string ReadsBack;
};

TEST(NameField, WritesThirtyTwoBytesAndReadsBackWithoutTrailingSpaces) {
    const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // é is the single byte 0xE9 in Windows-1252, so "café.dat" fills 8 bytes and 24 spaces pad it
    // to 32.
    const NameCase cases[] = {
        {"abc", "abc" + std::string(29, ' '), "abc"},
        {name32, name32, name32},                                        // no padding at all
        {name32 + "67890123", name32, name32},                           // 40 characters keep their first 32
        {"  lead", "  lead" + std::string(26, ' '), "  lead"},           // leading spaces stay
        {"trail   ", "trail" + std::string(27, ' '), "trail"},           // trailing spaces go
        {"", kSpaces32, ""},                                             // a free entry
        {"café.dat", "caf\xE9.dat" + std::string(24, ' '), "café.dat"},  // through Windows-1252
    };
    // Each case writes to a fresh file, then seeks back to read it; Tell 32 shows that a read
    // takes the whole field even when the name is shorter.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryFile archive;
        WriteNameField(archive, c.Name);
        EXPECT_EQ(archive.Bytes(), c.Field);
        ASSERT_TRUE(archive.Seek(0));
        EXPECT_EQ(ReadNameField(archive), c.ReadsBack);
        EXPECT_EQ(archive.Tell(), 32);
    }
}

TEST(NameField, ReadingStopsAtTheFirstNull) {
    // A null ends the name before trailing spaces are dropped: "a b \0" keeps "a b " and then
    // reads back as "a b", and "   \0" reads back empty.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("ab\0xyz", 6) + std::string(26, 'q'), "ab"},
        {std::string(1, '\0') + std::string(31, 'q'), ""},     // a free entry
        {std::string("   \0", 4) + std::string(28, 'q'), ""},  // spaces up to the first null
        {std::string("a b \0", 5) + std::string(27, ' '), "a b"},
    };
    for (const auto& [field, name] : cases) {
        MemoryFile archive(field);
        EXPECT_EQ(ReadNameField(archive), name);
    }
}

TEST(NameField, CutAtNullKeepsWhatPrecedesTheNullOrDropsTrailingSpaces) {
    // With a null, CutAtNull keeps the trailing space of "ab "; the trimming seen in
    // ReadNameField's last case comes on top of CutAtNull.
    EXPECT_EQ(CutAtNull(std::string("ab \0cd", 6)), "ab ");
    EXPECT_EQ(CutAtNull("ab  "), "ab");
    EXPECT_EQ(CutAtNull("  "), "");
}

TEST(NameField, ANameTheCodePageCannotHoldIsNotWritten) {
    MemoryFile archive;
    // The fault comes before any byte is written, so a name that cannot be stored leaves no
    // partial field.
    EXPECT_EQ(FaultOf([&] { WriteNameField(archive, "日本.dat"); }), CodecFault::NameUnstorable);
    EXPECT_EQ(archive.Length(), 0);
}

// --- Long fields ---

TEST(LongField, WritesBigEndianAndReadsBack) {
    // 6912 is 0x1B00 and 6913 is 0x1B01; 2147483647 is 0x7FFFFFFF, the largest value that reads
    // back.
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, std::string("\x00\x00\x00\x00", 4)},    {256, std::string("\x00\x00\x01\x00", 4)},
        {6912, std::string("\x00\x00\x1B\x00", 4)}, {6913, std::string("\x00\x00\x1B\x01", 4)},
        {2147483647, "\x7F\xFF\xFF\xFF"},
    };
    for (const auto& [value, bytes] : cases) {
        SCOPED_TRACE(value);
        MemoryFile archive;
        WriteLongField(archive, value);
        EXPECT_EQ(archive.Bytes(), bytes);
        // The read runs on a second file built from the expected bytes, so reading is checked
        // apart from writing.
        MemoryFile stored(bytes);
        EXPECT_EQ(ReadLongField(stored), value);
    }
}

TEST(LongField, NegativeValuesAreWrittenAsZero) {
    for (std::int32_t value : {-1, -6913, std::numeric_limits<std::int32_t>::min()}) {
        MemoryFile archive;
        WriteLongField(archive, value);
        EXPECT_EQ(archive.Bytes(), std::string(4, '\0')) << value;
    }
}

TEST(LongField, ValuesBeyondSignedThirtyTwoBitsFailToRead) {
    // std::string(bytes, 4) keeps the embedded nulls. A set high bit is a value above the signed
    // range and gives BadField, while fewer than four bytes gives CabinetRead.
    for (const char* bytes : {"\x80\x00\x00\x00", "\xFF\xFF\xFF\xFF"}) {
        MemoryFile stored(std::string(bytes, 4));
        EXPECT_EQ(FaultOf([&] { ReadLongField(stored); }), CodecFault::BadField);
    }
    MemoryFile tooShort(std::string("\x00\x01", 2));
    EXPECT_EQ(FaultOf([&] { ReadLongField(tooShort); }), CodecFault::CabinetRead);
}

// --- Stamp field ---

TEST(StampField, WritesMonthDayYearTimeToTheNearestSecond) {
    // Days count from 1899-12-30 midnight, as OLE dates do. 1.00001 days is 0.864 s past
    // 1899-12-31 and rounds to 000001; 1.5 is 12:00 that day. -1.25 lands on 1899-12-29 at 06:00,
    // since a negative date's fraction still counts forward from its day. 37353.878854166665 is
    // 2002-04-07 plus 75933 s, which is 21:05:33.
    const std::pair<double, std::string> cases[] = {
        {1.00001, "12311899000001"},  // the blank entry's stamp
        {1.5, "12311899120000"},
        {-1.25, "12291899060000"},
        {37353.878854166665, "04072002210533"},
    };
    for (const auto& [days, digits] : cases) {
        MemoryFile archive;
        WriteStampField(archive, OleDate{days});
        EXPECT_EQ(archive.Bytes(), digits) << days;
    }
}

TEST(StampField, ADateOutsideTheOleYearsIsNotWritten) {
    MemoryFile archive;
    // 1e7 days lies far past the years OLE dates can hold; the fault leaves the file empty.
    EXPECT_EQ(FaultOf([&] { WriteStampField(archive, OleDate{1e7}); }), CodecFault::StampUnstorable);
    EXPECT_EQ(archive.Length(), 0);
}

TEST(StampField, TheBlankStampReadsBackAsOneSecondPastMidnight) {
    MemoryFile stored("12311899000001");
    EXPECT_EQ(ToLocalSeconds(ReadStampField(stored)),
              std::chrono::local_days{std::chrono::year{1899} / 12 / 31} + std::chrono::seconds{1});
}

#ifdef _WIN32
// Makes the system's German locale, which writes the day first, the C library's locale, and restores "C" (the C++
// library here knows no named locales).
class DayFirstLocale {
  public:
    // setlocale returns null for an unknown locale, which leaves Active false; the destructor
    // resets the C locale to "C" either way.
    DayFirstLocale() : active_(std::setlocale(LC_ALL, "German_Germany.1252") != nullptr) {}
    ~DayFirstLocale() { std::setlocale(LC_ALL, "C"); }
    bool Active() const { return active_; }

  private:
    bool active_;
};
#else
// Generates a day-first locale in a private folder, makes it the program's locale, and restores the old one.
class DayFirstLocale {
  public:
    DayFirstLocale() {
        // localedef compiles de_DE into the scratch folder, and LOCPATH, set by localeFolder_
        // before this body runs, points setlocale there. previous_ keeps the old C++ global locale
        // for the destructor.
        const std::string command = "localedef -i de_DE -f UTF-8 " + (folder_ / "de_DE.UTF-8") + " 2>/dev/null";
        created_ = std::system(command.c_str()) == 0;
        active_ = created_ && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (active_) previous_ = std::locale::global(std::locale(""));
    }
    ~DayFirstLocale() {
        std::setlocale(LC_ALL, "C");
        if (active_) std::locale::global(previous_);
    }
    bool Active() const { return active_; }

  private:
    ScratchFolder folder_;
    // Declared after folder_, so it is built after the folder exists and undone before the folder
    // goes.
    test_support::ScopedEnvironment localeFolder_{"LOCPATH", folder_.Path().string()};
    bool created_ = false;
    bool active_ = false;
    std::locale previous_;
};
#endif

TEST(StampField, MonthComesBeforeDayUnderADayFirstLocale) {
    const DayFirstLocale locale;
    // Without the locale the test stops here rather than passing on the default locale.
    ASSERT_TRUE(locale.Active()) << "the de_DE locale could not be generated (package locales)";
    // Under a day-first locale "0407…" must still read as April 7, not July 4.
    MemoryFile stored("04072002210533");
    const OleDate date = ReadStampField(stored);
    EXPECT_EQ(ToLocalSeconds(date), std::chrono::local_days{std::chrono::year{2002} / std::chrono::April / 7} +
                                        std::chrono::hours{21} + std::chrono::minutes{5} + std::chrono::seconds{33});
}

TEST(StampField, StampsThatAreNoValidDateTimeFailToRead) {
    // The invalid stamps are: month 13 and month 00, February 30, February 29 in the non-leap
    // 2001, hour 24, minute 60, second 60, a letter, a leading space, the year 0099, and all
    // blanks. 2000 is a leap year by the 400-year rule, so its February 29 reads.
    for (const char* stamp :
         {"13011999000000", "00011999000000", "02301999000000", "02292001000000", "01011999240000", "01011999006000",
          "01011999000060", "0101199A000000", " 1011999000000", "01010099000000", "              "}) {
        MemoryFile stored(stamp);
        EXPECT_EQ(FaultOf([&] { ReadStampField(stored); }), CodecFault::BadField) << stamp;
    }
    MemoryFile leapDay("02292000000000");
    EXPECT_NO_THROW(ReadStampField(leapDay));
}

// --- Entries ---

TEST(Entry, ReadsNameSizeOffsetAndStampInOrder) {
    // The trailing "next" shows the read stops after exactly 54 bytes.
    MemoryFile stored(RawEntry("situps_m.dat", 1234, 6913, "04072002210533") + "next");
    const CabinetEntry entry = ReadEntry(stored);
    EXPECT_EQ(entry.Name, "situps_m.dat");
    EXPECT_EQ(entry.Size, 1234);
    EXPECT_EQ(entry.Offset, 6913);
    EXPECT_EQ(entry.Stamp, OleDate{37353.878854166665});
    EXPECT_EQ(stored.Tell(), 54);
}

TEST(Entry, AnEntryCutShortFailsToRead) {
    // One byte short of a whole entry.
    MemoryFile stored(RawEntry("a", 1, 6913).substr(0, 53));
    EXPECT_EQ(FaultOf([&] { ReadEntry(stored); }), CodecFault::CabinetRead);
}

// --- Chunked copies ---

struct LadderCase {
    std::int64_t Total;
    std::vector<std::int64_t> Chunks;
};

std::vector<std::int64_t> WithSingles(std::vector<std::int64_t> chunks, int singles) {
    chunks.insert(chunks.end(), static_cast<std::size_t>(singles), 1);
    return chunks;
}

// As traced in these cases, 75,100 bytes move as 50,000, 25,000 and 100. 150 moves as one 100
// followed by 50 single bytes, and below 100 every byte moves alone. 0 bytes means no write at
// all.
const LadderCase kLadderCases[] = {
    {0, {}},
    {99, WithSingles({}, 99)},
    {100, {100}},
    {150, WithSingles({100}, 50)},
    {75'100, {50'000, 25'000, 100}},
    {100'123, WithSingles({50'000, 50'000, 100}, 23)},
};

std::string Pattern(std::int64_t length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // i * 7 alone repeats every 256 bytes; the i / 251 term shifts it every 251 bytes, so no chunk
    // equals its neighbour.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(Ladder, AppendFileDataMovesTheLadderChunks) {
    for (const LadderCase& c : kLadderCases) {
        SCOPED_TRACE(c.Total);
        const ScratchFolder folder;
        const std::string member = Pattern(c.Total);
        WriteBytes(folder / "member", member);
        ScriptedFileSystem files;
        const auto archive = files.Open(folder / "archive", OpenMode::Update);
        ASSERT_TRUE(archive->Write("head", 4));
        // Clearing after the "head" write leaves only AppendFileData's writes to compare; Tell at
        // 4 + Total shows it appends at the current position.
        files.WriteSizes[folder / "archive"].clear();

        EXPECT_EQ(AppendFileData(*archive, folder / "member"), c.Total);
        EXPECT_EQ(files.WriteSizes[folder / "archive"], c.Chunks);
        EXPECT_EQ(archive->Tell(), 4 + c.Total);
        // Closing first puts every written byte in the native file before ReadBytes opens it.
        archive->Close();
        EXPECT_EQ(ReadBytes(folder / "archive"), "head" + member);
    }
}

TEST(Ladder, ExtractFileDataMovesTheLadderChunksAndNeverReadsPastTheCount) {
    for (const LadderCase& c : kLadderCases) {
        SCOPED_TRACE(c.Total);
        const ScratchFolder folder;
        const std::string member = Pattern(c.Total);
        // The bytes after the member show that extraction stops at its count and leaves the
        // archive right behind the member.
        MemoryFile archive("head" + member + "next member");
        ASSERT_TRUE(archive.Seek(4));
        ScriptedFileSystem files;

        ExtractFileData(archive, folder / "out", static_cast<std::int32_t>(c.Total));
        EXPECT_EQ(files.WriteSizes[folder / "out"], c.Chunks);
        EXPECT_EQ(archive.Tell(), 4 + c.Total);
        EXPECT_EQ(ReadBytes(folder / "out"), member);  // also the empty file for a count of 0
    }
}

TEST(Ladder, ExtractFileDataReplacesAnOldFileWhateverItsLength) {
    const ScratchFolder folder;
    WriteBytes(folder / "out", std::string(500, 'o'));
    MemoryFile archive("new");
    // The 500 old bytes are gone after a 3-byte extract, so the output file is not just
    // overwritten in place.
    ExtractFileData(archive, folder / "out", 3);
    EXPECT_EQ(ReadBytes(folder / "out"), "new");
}

TEST(Ladder, ExtractFileDataRemovesItsFileWhenTheArchiveEndsEarly) {
    const ScratchFolder folder;
    MemoryFile archive("only five");
    // The archive holds 9 bytes, not 200, so the read fails with CabinetRead and the partly
    // written output file is removed.
    EXPECT_EQ(FaultOf([&] { ExtractFileData(archive, folder / "out", 200); }), CodecFault::CabinetRead);
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST(Ladder, AppendFileDataWithAnEmptyPathOpensAndWritesNothing) {
    ScriptedFileSystem files;
    MemoryFile archive("table");
    // An empty path appends nothing, returns 0 and opens no file at all.
    EXPECT_EQ(AppendFileData(archive, ""), 0);
    EXPECT_TRUE(files.Opened.empty());
    EXPECT_EQ(archive.Bytes(), "table");
}

TEST(Ladder, AppendFileDataFailsForAFileThatCannotBeOpened) {
    const ScratchFolder folder;
    MemoryFile archive;
    // Opening the missing source for reading does not create it.
    EXPECT_EQ(FaultOf([&] { AppendFileData(archive, folder / "missing"); }), CodecFault::OtherFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
