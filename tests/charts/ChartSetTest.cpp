/*
 * Tests checks over whole chart folders: whether a set is complete, which message an unpack
 * failure gets, and the problem lines CheckChartSet reports. Most tests copy the sample set into a
 * ScratchFolder and then damage, replace or remove files before checking. Each case therefore
 * starts from a set that is expected to pass.
 */
#include <gtest/gtest.h>

#include "charts/ChartSet.h"
#include "tests/charts/ChartFixtures.h"

namespace charts {
namespace {

using charts_test::CopySampleChartSet;
using charts_test::ScratchFolder;
using charts_test::WriteFile;

TEST(ChartSetComplete, NeedsElevenFilesAndAPassMark) {
    ScratchFolder ws;
    CopySampleChartSet(ws.Path());
    // A fresh copy of the sample set is complete.
    EXPECT_TRUE(ChartSetComplete(ws.Folder()));

    WriteFile(ws.Path() / "run_f.dat", "");  // chart files pass however they read
    EXPECT_TRUE(ChartSetComplete(ws.Folder()));

    WriteFile(ws.Path() / "charts.lst", "Made by\r\nFor\r\nRev\r\n");  // no pass mark
    EXPECT_FALSE(ChartSetComplete(ws.Folder()));

    // Copying the set again restores charts.lst, so the next failure comes only from the removed
    // chart file.
    CopySampleChartSet(ws.Path());
    std::filesystem::remove(ws.Path() / "longjump_f.dat");
    EXPECT_FALSE(ChartSetComplete(ws.Folder()));
}

// A chart file that could not be written for want of room is a full disk, not a damaged archive: the archive
// itself is sound (its check passes), and a new copy of it would fail the same way.
TEST(UnpackFailureMessage, TheDiskIsFullOnlyWhenAFileWasNotWrittenForWantOfRoom) {
    // The archive size that Room is compared with.
    constexpr std::uintmax_t kArchive = 200'000;
    struct Case {
        const char* What;
        bool Opened;
        bool Unwritten;
        std::optional<std::uintmax_t> Room;
        const char* Title;
    };
    // Opened false decides first: with no archive the title is Missing File even with ample room.
    // An unwritten file means a full disk only when the known room is below the archive size;
    // unknown room, or room to spare, is treated as a corrupt archive.
    const Case cases[] = {
        {"no archive", false, false, 1'000'000'000, "Missing File"},
        {"a damaged table", true, false, 0, "Corrupt File"},
        {"a file unwritten, the disk full", true, true, 0, "Disk Full"},
        {"a file unwritten, less room than the archive", true, true, kArchive - 1, "Disk Full"},
        {"a file unwritten with room to spare", true, true, 1'000'000'000, "Corrupt File"},
        {"a file unwritten, the room unknown", true, true, std::nullopt, "Corrupt File"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(UnpackFailureMessage(c.Opened, c.Unwritten, kArchive, c.Room).Title, c.Title) << c.What;
    // The disk-full text spans two lines joined by CRLF.
    EXPECT_NE(std::string(kDiskFullMessage.Text).find("\r\n"), std::string::npos) << "two sentences, as the others";
}

// A path longer than the system's file calls take opens nothing, whatever the archive holds: that cause is named,
// before the archive is called missing or corrupted.
TEST(UnpackFailureMessage, APathTooLongIsNamedAsTheCause) {
    ScratchFolder ws;
    // 256 characters in a single path part make each long path below too long.
    const std::string longName(256, 'f');
    const std::string archive = ws.Folder() + "charts.sbx";
    struct Case {
        const char* What;
        std::string Archive;
        std::string Folder;
        bool Opened;
        const char* Title;
    };
    // A long path is named as the cause whether it belongs to the archive or to the target folder,
    // and whether or not the archive opened; with short paths the title falls back to the
    // open-based ones.
    const Case cases[] = {
        {"the archive's own path", ws.Folder() + longName + "/charts.sbx", ws.Folder(), false, "Path Too Long"},
        {"the folder the charts go to", archive, ws.Folder() + longName, true, "Path Too Long"},
        {"short paths, no archive", archive, ws.Folder(), false, "Missing File"},
        {"short paths, the archive opened", archive, ws.Folder(), true, "Corrupt File"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(UnpackFailureMessage(c.Opened, true, c.Archive, c.Folder).Title, c.Title) << c.What;
}

TEST(CheckChartSet, SampleSetIsFitToShip) {
    // Each problem becomes its own failure, so a sample set that breaks several rules names all of
    // them at once.
    for (const ChartProblem& problem : CheckChartSet(charts_test::kSampleCharts + "/"))
        ADD_FAILURE() << problem.Describe();
}

TEST(CheckChartSet, OneLinePerProblem) {
    ScratchFolder ws;
    CopySampleChartSet(ws.Path());
    // The damaged files overwrite their sample counterparts, and pullups_m.dat is then removed to
    // add a missing-file problem.
    for (const auto& entry : std::filesystem::directory_iterator(charts_test::kChartFixtures + "/damaged_set"))
        std::filesystem::copy_file(entry.path(), ws.Path() / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(ws.Path() / "pullups_m.dat");

    std::vector<std::string> lines;
    for (const ChartProblem& problem : CheckChartSet(ws.Folder())) lines.push_back(problem.Describe());
    // The whole list is compared, so order matters: files come in chart order with charts.lst
    // last, and within a file the row problems come before the check for a closing open-top row;
    // one row can give two lines, as row 3 of situps_m.dat does.
    const std::vector<std::string> expected = {
        "situps_m.dat: row 3: Low 25 is not above the previous row's Low 30; rows go from the smallest result to the "
        "largest",
        "situps_m.dat: row 3: points fall from 40 to 20 as results get better",
        "pullups_m.dat: missing, or cannot be opened",
        "pushups_m.dat: no open-top row (High -1) at the end",
        "pushups_f.dat: row 2: open-top row before the last row; the rows after it are never reached",
        "pushups_f.dat: no open-top row (High -1) at the end",
        "run_f.dat: row 3: High 116 is not above the previous row's High 122; run rows go from the fastest time to the "
        "slowest",
        "run_f.dat: row 3: points rise from 160 to 180 as times get slower",
        "longjump_f.dat: row 2: line 4: field \"5l\" is not a number",
        "longjump_f.dat: no open-top row (High -1) at the end",
        "charts.lst: no pass mark: line 4 must hold the minimum total of points",
    };
    EXPECT_EQ(lines, expected);
}

TEST(CheckChartSet, RangeWithLowAboveHighAndAnEmptyChart) {
    ScratchFolder ws;
    CopySampleChartSet(ws.Path());
    // Row 2's Low 25 is above its High 20; it is the only line for this file, so nothing else
    // about these rows is reported.
    WriteFile(ws.Path() / "situps_f.dat", "T\r\nU\r\n0,19,0\r\n25,20,20\r\n30,-1,40\r\n");
    // An empty file gives a single no-rows line, without the missing open-top line that other
    // charts get.
    WriteFile(ws.Path() / "run_m.dat", "");
    std::vector<std::string> lines;
    for (const ChartProblem& problem : CheckChartSet(ws.Folder())) lines.push_back(problem.Describe());
    EXPECT_EQ(lines, (std::vector<std::string>{"situps_f.dat: row 2: Low 25 is above High 20", "run_m.dat: no rows"}));
}

}  // namespace
}  // namespace charts
