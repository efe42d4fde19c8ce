/*
 * Tests for the fitmark-batch tool. Most tests call RunBatch in-process, with string streams
 * standing in for standard output and error, and check the exit code and the exact text of both
 * streams. Each test starts from the sample chart files copied into a scratch folder. It packs
 * them into charts.sbx when it needs an archive and writes a roster CSV beside it. Some tests run
 * the built program as a child process instead. TMPDIR points at a scratch folder that TearDown
 * checks is empty after every test. The report tests are compiled only with FITMARK_BATCH_REPORT,
 * and the file-type tests only off Windows.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <sstream>

#include "roster/Roster.h"
#include "tests/RunProgram.h"
#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"
#include "tests/roster/PlausibilityCases.h"
#ifdef FITMARK_BATCH_REPORT
#include "tests/report/PdfText.h"
#ifndef _WIN32
#include "tests/WriteTargets.h"
#endif
#endif
#include "tools/fitmark-batch/Batch.h"

namespace batch {
namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;
using charts_test::WriteFile;

// A chart archive packed from the sample set, a roster, and a temporary folder of the tool's own
// (through TMPDIR) that must be empty again after every run. The report's painting starts Qt, which
// keeps the user's runtime folder there when the session names none: that one is Qt's, not the tool's.
class FitmarkBatchTest : public ::testing::Test {
  protected:
    // Only the chart files are copied here. No archive exists until a test packs one, which
    // ChartSetFailuresGiveFitmarksMessages relies on for its missing-file case.
    void SetUp() override { charts_test::CopySampleChartSet(source_.Path()); }
    // Runs after every test, failing ones included. Any entry not named "runtime-…" counts as a
    // leftover private folder.
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(tmp_.Path()))
            EXPECT_TRUE(entry.path().filename().string().starts_with("runtime-"))
                << "the private temporary folder was left behind: " << entry.path();
    }

    // Fixed names in work_, so each call in a test names the same file and a later WriteFile
    // replaces the roster between runs.
    std::string Archive() const { return work_.Folder() + "charts.sbx"; }
    std::string Roster() const { return work_.Folder() + "roster.csv"; }
    // Packs every name in ChartSetNames. Tests that need a partial or damaged set call PackArchive
    // with their own list.
    void PackSampleSet() { charts_test::PackArchive(Archive(), source_.Folder(), charts_test::ChartSetNames()); }

    // Both streams are emptied first so each check sees only this run's text; without that, a
    // second Run in one test would append to the first.
    int Run(const std::vector<std::string>& arguments) {
        out_.str("");
        err_.str("");
        return RunBatch(arguments, out_, err_);
    }

    // Holds the archive, the roster and any files a child process writes.
    ScratchFolder work_;
    // The loose chart files that archives are packed from.
    ScratchFolder source_;
    // Declared before tmpOverride_, whose initializer reads its path. Members are built in
    // declaration order, so moving it below would read an unbuilt folder.
    ScratchFolder tmp_;
    // The private chart folder is made here, so that a test sees it go again on every path.
    test_support::ScopedEnvironment tmpOverride_{test_support::kTemporaryFolderVariable, tmp_.Path().string()};
    // The tool's standard output, read back by the tests.
    std::ostringstream out_;
    std::ostringstream err_;
};

constexpr char kRosterWithOneBadRow[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "\"Doe, Jane\",female,45,30,40,2:15,70\r\n"
    "John,M,50,7,40,1:55.5,80\r\n"
    "Bad,X,1,2,3,4,5\r\n"
    "Slow,m,20,0,10,180,50\r\n";

// The one bad row is left out of the output and named on stderr with its file and line, and the
// other three are still scored, so the exit code is kExitProblems rather than success. Genders
// come out as F or M and lines end in CRLF. Doe's total is 120+120+160+100+120 = 620. Slow scores
// 0 everywhere, fails, and is the only row with a distance value.
TEST_F(FitmarkBatchTest, ScoresEveryReadableRowAndReportsTheRest) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(out_.str(),
              "name,gender,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "\"Doe, Jane\",F,120,120,160,100,120,620,Yes,\r\n"
              "John,M,120,100,120,100,120,560,Yes,\r\n"
              "Slow,M,0,0,0,0,0,0,No,500\r\n");
    EXPECT_EQ(err_.str(), Roster() + ":4: Gender \"X\" is not M, F, male or female\n");
}

// A header in capitals with LF line ends is accepted, and the output still uses CRLF. Five scores
// of 100 total 500.
TEST_F(FitmarkBatchTest, CleanRosterExitsZero) {
    PackSampleSet();
    WriteFile(Roster(), "Name,Gender,Situps,Pullups,Pushups,Run,Jump\nA,F,40,25,25,135,64\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitSuccess);
    EXPECT_EQ(out_.str(), std::string(roster::kScoredHeader) + "\r\nA,F,100,100,100,100,100,500,Yes,\r\n");
    EXPECT_EQ(err_.str(), "");
}

// Three failures in turn, and the order matters: no archive has been packed yet, so the first run
// finds none.
TEST_F(FitmarkBatchTest, ChartSetFailuresGiveFitmarksMessages) {
    const std::string missing =
        "You are missing the 'charts.sbx' file, which contains the charts.\n"
        "You need to get this file before you can use this program.\n";
    const std::string corrupt =
        "Your 'charts.sbx' file, which contains the charts, is corrupted.\n"
        "You need to get a new copy of this file before you can use this program.\n";
    WriteFile(Roster(), kRosterWithOneBadRow);

    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), missing);

    // An empty file exists but cannot be read, so it gets the corrupt message, not the missing
    // one.
    WriteFile(Archive(), "");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), corrupt);

    // Removed so the next PackArchive starts from nothing.
    fs::remove(Archive());
    std::vector<std::string> tenOfEleven = charts_test::ChartSetNames();
    tenOfEleven.pop_back();  // no chart list
    charts_test::PackArchive(Archive(), source_.Folder(), tenOfEleven);
    // A set lacking one member is reported as corrupt, not missing, and nothing is scored.
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), corrupt);
    EXPECT_EQ(out_.str(), "");
}

// The first run comes before any roster is written.
TEST_F(FitmarkBatchTest, RosterThatCannotBeUsed) {
    PackSampleSet();
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: cannot read the roster " + Roster() + "\n");

    WriteFile(Roster(), "name,gender,situps\r\nA,M,1\r\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), Roster() + ":1: the roster must begin with the header " + roster::kRosterHeader +
                              " (fields separated by commas, semicolons or tabs)\n");
    EXPECT_EQ(out_.str(), "");
}

// A roster as a spreadsheet writes the sheet's own captions is scored as any other.
TEST_F(FitmarkBatchTest, ASpreadsheetsHeaderIsTheRosterHeader) {
    // The header has hyphens and capitals, as a sheet's captions would.
    PackSampleSet();
    WriteFile(Roster(), "Name,Gender,Sit-ups,Pull-ups,Push-ups,Run,Jump\r\nA,M,40,8,30,2:06,80\r\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitSuccess) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_TRUE(out_.str().starts_with(std::string(roster::kScoredHeader) + "\r\nA,M,")) << out_.str();
}

// The table of plausibility cases as one roster, a row a case: each implausible row is reported with its line
// and left out, unless its value carries the accept mark or --accept-implausible is given.
TEST_F(FitmarkBatchTest, ImplausibleRowsAreReportedAndLeftOutUnlessAccepted) {
    PackSampleSet();
    // One roster row per case, so case i is on line i+2.
    std::string roster = std::string(roster::kRosterHeader) + "\r\n";
    std::string expectedErrors;
    std::size_t scored = 0;
    std::size_t implausible = 0;
    const std::vector<roster_test::PlausibilityCase> cases = roster_test::PlausibilityCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        roster += roster::RosterRecord(roster_test::RowWith(cases[i]));
        // The expected messages come from CheckRow itself, so this test checks how the tool
        // reports and filters rows, not the wording of each check.
        const roster::RowCheck check = roster::CheckRow(roster_test::RowWith(cases[i]));
        // A case's cell sits at kFirstTestField plus its Kind taken as an index.
        const roster::CellCheck& cell = check.Cells[roster::kFirstTestField + std::size_t(cases[i].Kind)];
        const std::string line = Roster() + ":" + std::to_string(i + 2) + ": ";
        // Implausible rows get the hint about the accept mark. Unreadable rows get the bare
        // message, and every other case is expected in the output.
        if (cases[i].State == roster::CellState::Implausible) {
            expectedErrors +=
                line + cell.Message + " (the value ending with !, or --accept-implausible, scores it as typed)\n";
            ++implausible;
        } else if (cases[i].State == roster::CellState::Unreadable) {
            expectedErrors += line + cell.Message + "\n";
        } else {
            ++scored;
        }
    }
    WriteFile(Roster(), roster);
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), expectedErrors);
    EXPECT_NE(err_.str().find(":2: Run 2.06 seconds is implausible (below 1:00): did you mean 2:06?"),
              std::string::npos);
    auto lines = [](const std::string& text) { return static_cast<std::size_t>(std::ranges::count(text, '\n')); };
    // One header line plus one line per scored row.
    EXPECT_EQ(lines(out_.str()), 1 + scored);

    // With the flag, implausible rows join the output and no message mentions them. An unreadable
    // row still keeps the exit at kExitProblems.
    EXPECT_EQ(Run({"--accept-implausible", Archive(), Roster()}), kExitProblems);  // the unreadable row stays out
    EXPECT_EQ(lines(out_.str()), 1 + scored + implausible);
    EXPECT_EQ(err_.str().find("implausible"), std::string::npos) << err_.str();

    // The per-cell mark also works with a space before it ("200 !"), and a roster whose only row
    // is marked exits with success.
    WriteFile(Roster(), std::string(roster::kRosterHeader) + "\nA,M,40,8,30,2.06!,200 !\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitSuccess) << err_.str();
    EXPECT_NE(out_.str().find("\r\nA,M,"), std::string::npos) << out_.str();
}

#ifndef _WIN32
// Only a regular file is a roster: a FIFO with no writer would block for ever, /dev/zero never ends.
TEST_F(FitmarkBatchTest, InputThatIsNotARegularFileIsRefused) {
    PackSampleSet();
    const std::string fifo = work_.Folder() + "roster.fifo";
    // Permission 0600. Without this FIFO the loop below could not test the blocking case.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO, an endless device and a folder are each refused by name before anything is read,
    // with nothing written to stdout.
    for (const std::string& path : {fifo, std::string("/dev/zero"), work_.Folder()}) {
        EXPECT_EQ(Run({Archive(), path}), kExitProblems) << path;
        EXPECT_EQ(err_.str(), "fitmark-batch: the roster " + path + " is not a regular file\n");
        EXPECT_EQ(out_.str(), "");
    }
}
#endif

// What spreadsheets write: semicolons or tabs, Windows-1252, a byte order mark, columns of their own.
TEST_F(FitmarkBatchTest, ReadsRostersAsSpreadsheetsWriteThem) {
    PackSampleSet();
    const std::pair<std::string, std::string> cases[] = {
        {"name;gender;situps;pullups;pushups;run;jump\r\nJos\xE9 N\xFA\xF1\x65z;F;40;25;25;135;64\r\n", ""},
        {"\xEF\xBB\xBFname\tgender\tsitups\tpullups\tpushups\trun\tjump\nJos\xC3\xA9 "
         "N\xC3\xBA\xC3\xB1\x65z\tF\t40\t25\t25\t135\t64\n",
         ""},
        {"name,gender,situps,pullups,pushups,run,jump,notes\nJos\xC3\xA9 "
         "N\xC3\xBA\xC3\xB1\x65z,F,40,25,25,135,64,fast\n",
         Roster() + ":1: the columns after jump are not part of a roster and are ignored\n"},
    };
    for (const auto& [text, errors] : cases) {
        WriteFile(Roster(), text);
        EXPECT_EQ(Run({Archive(), Roster()}), kExitSuccess) << text;
        // All three spellings must give the same scored line, with the same name bytes as the
        // second and third cases.
        EXPECT_EQ(out_.str(), std::string(roster::kScoredHeader) +
                                  "\r\nJos\xC3\xA9 N\xC3\xBA\xC3\xB1\x65z,F,100,100,100,100,100,500,Yes,\r\n");
        EXPECT_EQ(err_.str(), errors);
    }
}

// A hostile field is quoted in a short prefix, not written out whole; a broken line is reported, not scored.
TEST_F(FitmarkBatchTest, ErrorLinesStayShort) {
    // Row 2's Jump is 1000 sevens and an x, row 3 opens a quote it never closes, and row 4 has a
    // 1000-character eighth field.
    PackSampleSet();
    // Fields as long as a roster's bounds take (roster/Limits.h); longer ones refuse the roster.
    WriteFile(Roster(), std::string(roster::kRosterHeader) + "\nA,M,40,8,30,2:06," + std::string(1000, '7') +
                            "x\n\"B,M,40,8,30,2:06,6'7\nC,M,40,8,30,2:06,6'7," + std::string(1000, 'y') + "\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), Roster() + ":2: Jump \"" + std::string(24, '7') + "\xE2\x80\xA6\" is not a number\n" +
                              Roster() + ":3: a quoted field is never closed\n" + Roster() +
                              ":4: 8 fields instead of 7; the ones past Jump are kept in Jump\n");
}

TEST_F(FitmarkBatchTest, CheckFindsNothingInTheSampleSet) {
    PackSampleSet();
    // --check takes only an archive and answers on stdout.
    EXPECT_EQ(Run({"--check", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Archive() + ": the chart set has no problems\n");
}

TEST_F(FitmarkBatchTest, CheckGivesOneLinePerProblem) {
    // The damaged files overwrite the sample copies of the same names.
    for (const auto& entry : fs::directory_iterator(charts_test::kChartFixtures + "/damaged_set"))
        fs::copy_file(entry.path(), source_.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
    std::vector<std::string> names = charts_test::ChartSetNames();
    // Left out of the archive, so check reports it missing.
    names.erase(names.begin() + 2);  // pullups_m.dat
    charts_test::PackArchive(Archive(), source_.Folder(), names);

    EXPECT_EQ(Run({"--check", Archive()}), kExitProblems);
    std::vector<std::string> lines;
    std::istringstream text(out_.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 11u) << out_.str();
    EXPECT_EQ(lines[2], "pullups_m.dat: missing, or cannot be opened");
    EXPECT_EQ(lines[8], "longjump_f.dat: row 2: line 4: field \"5l\" is not a number");
    EXPECT_EQ(lines[10], "charts.lst: no pass mark: line 4 must hold the minimum total of points");

    // A nonexistent archive is also reported on stdout, as a single line.
    EXPECT_EQ(Run({"--check", work_.Folder() + "none.sbx"}), kExitProblems);
    EXPECT_EQ(out_.str(), work_.Folder() + "none.sbx: Error: Unable to open cabinet\n");
}

TEST_F(FitmarkBatchTest, WrongCommandLineShowsUsage) {
    // In turn: no arguments, too many, --check with two paths, an unknown long option and an
    // unknown short one, --help and --version with extra arguments, and --report without a path
    // and then without a roster.
    const std::vector<std::vector<std::string>> wrong = {{},
                                                         {"a.sbx", "b.csv", "c"},
                                                         {"--check", "a", "b"},
                                                         {"--score", "a", "b"},
                                                         {"-x", "roster.csv"},
                                                         {"--help", "x"},
                                                         {"--version", "x"},
                                                         {"--report"},
                                                         {"--report", "a.pdf"}};
    for (const std::vector<std::string>& arguments : wrong) {
        // Each is refused with kExitUsage and the usage text on stderr.
        EXPECT_EQ(Run(arguments), kExitUsage);
        EXPECT_TRUE(err_.str().starts_with("usage: fitmark-batch")) << err_.str();
    }
}

// The program finds the charts.sbx that the build packs beside it when no archive is named.
TEST_F(FitmarkBatchTest, ArchiveLeftOutIsTheOneBesideTheProgram) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    // Runs the built program from work_, with stdout sent to the named file and stderr to
    // errors.txt.
    const auto run = [&](const std::vector<std::string>& arguments, const std::string& output) {
        return test_support::RunProgram(FITMARK_BATCH_PROGRAM, arguments, work_.Folder(), work_.Folder() + output,
                                        work_.Folder() + "errors.txt");
    };
    EXPECT_EQ(run({Archive(), Roster()}, "named.csv"), kExitProblems);
    EXPECT_EQ(run({Roster()}, "found.csv"), kExitProblems);
    // Left out, the archive found beside the program must give byte for byte what the named sample
    // archive gave.
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "found.csv"), charts_test::ReadFile(work_.Folder() + "named.csv"));
    EXPECT_EQ(run({"--check"}, "check.txt"), kExitSuccess);
    // Only the end is compared, because the line begins with the path of the archive that was
    // found.
    EXPECT_TRUE(
        charts_test::ReadFile(work_.Folder() + "check.txt").ends_with("charts.sbx: the chart set has no problems\n"));
}

// Given alone, these two answer on stdout with success, unlike the usage errors above.
TEST_F(FitmarkBatchTest, HelpAndVersionAnswerOnStandardOutput) {
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("usage: fitmark-batch")) << out_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(Run({"--version"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("fitmark-batch 1.")) << out_.str();
    EXPECT_TRUE(out_.str().ends_with("\n"));
    EXPECT_EQ(err_.str(), "");
}

// The exit code of the real program, not just RunBatch, must be kExitProblems for the bad row.
TEST_F(FitmarkBatchTest, ProgramPrintsTheScoredRosterAndExitsOneForTheBadRow) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    const std::string output = work_.Folder() + "out.csv";
    EXPECT_EQ(test_support::RunProgram(FITMARK_BATCH_PROGRAM, {Archive(), Roster()}, work_.Folder(), output,
                                       work_.Folder() + "errors.txt"),
              kExitProblems);
    EXPECT_TRUE(charts_test::ReadFile(output).starts_with(std::string(roster::kScoredHeader) + "\r\n\"Doe, Jane\",F,"));
}

#ifdef FITMARK_BATCH_REPORT
// With --report the scored CSV is not printed: stdout stays empty and only the bad row's message
// reaches stderr.
TEST_F(FitmarkBatchTest, ReportOfTheReadableRowsAndTheRestReported) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    const std::string pdf = work_.Folder() + "report.pdf";
    EXPECT_EQ(test_support::RunProgram(FITMARK_BATCH_PROGRAM, {"--report", pdf, Archive(), Roster()}, work_.Folder(),
                                       work_.Folder() + "out.txt", work_.Folder() + "errors.txt"),
              kExitProblems);
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "errors.txt"),
              Roster() + ":4: Gender \"X\" is not M, F, male or female\n");
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"), "");
    const std::string text = report_test::PdfText(pdf);
    // The class as it is: the row left out counts, named by its line, as the sheet names its rows.
    EXPECT_NE(text.find("Class size: 4"), std::string::npos) << text;
    EXPECT_NE(text.find("1 not scored: Bad (line 4)"), std::string::npos) << text;
    EXPECT_NE(text.find("Bad (line 4): not scored"), std::string::npos) << "in the class table too";
    // The class counts all four rows, the left-out one included, so 2 passed of 4 gives 50%.
    EXPECT_NE(text.find("Passed: 2 of 4 (50%)"), std::string::npos) << text;
    // 620 is the first row's total.
    EXPECT_NE(text.find("Total points: 620"), std::string::npos);
}

// The report's folder does not exist, so writing fails and no file is left at that path.
TEST_F(FitmarkBatchTest, ReportThatCannotBeWrittenSaysSo) {
    PackSampleSet();
    WriteFile(Roster(), "name,gender,situps,pullups,pushups,run,jump\nA,F,40,25,25,135,64\n");
    const std::string pdf = work_.Folder() + "missing/report.pdf";
    EXPECT_EQ(Run({"--report", pdf, Archive(), Roster()}), kExitProblems);
    EXPECT_TRUE(err_.str().starts_with("fitmark-batch: cannot write the report " + pdf + ": ")) << err_.str();
    EXPECT_FALSE(fs::exists(pdf));

    // An unreadable roster is reported as such, and no report is made.
    EXPECT_EQ(Run({"--report", pdf, Archive(), work_.Folder() + "none.csv"}), kExitProblems);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(err_.str(), "fitmark-batch: cannot read the roster " + work_.Folder() + "none.csv\n");
}

#ifndef _WIN32
// The report is written only to a new name or over a regular file, through a link to one; a pipe, a device, a
// socket or a folder under the name (or under a link's) is refused, and left as it was.
class FitmarkBatchReportTargets : public FitmarkBatchTest,
                                  public ::testing::WithParamInterface<test_support::TargetCase> {};

// Each parameter puts one kind of thing at the report's path. When MakeTarget gives a reason the
// kind cannot be made here, the case is skipped.
TEST_P(FitmarkBatchReportTargets, ReportGoesOnlyWhereARegularFileMayBe) {
    PackSampleSet();
    WriteFile(Roster(), "name,gender,situps,pullups,pushups,run,jump\nA,F,40,25,25,135,64\n");
    const std::string pdf = work_.Folder() + "report.pdf";
    if (const std::string why = test_support::MakeTarget(GetParam().Kind, pdf); !why.empty()) GTEST_SKIP() << why;
    // Snapshots of the path and of what it links to, compared after the run.
    const std::string before = test_support::LookAt(pdf);
    const std::string targetBefore = test_support::LookAt(test_support::LinkTargetOf(pdf));

    const int status = Run({"--report", pdf, Archive(), Roster()});
    EXPECT_EQ(test_support::LookAt(pdf), before) << "a link stays the same link; anything else refused stays as it was";
    // A refused target leaves both the path and any link target unchanged and says so. An allowed
    // one ends with a PDF written where the path leads.
    if (GetParam().Refused) {
        EXPECT_EQ(status, kExitProblems);
        EXPECT_TRUE(err_.str().starts_with("fitmark-batch: cannot write the report " + pdf + ": ")) << err_.str();
        EXPECT_NE(err_.str().find("was left as it was"), std::string::npos) << err_.str();
        EXPECT_EQ(test_support::LookAt(test_support::LinkTargetOf(pdf)), targetBefore);
    } else {
        EXPECT_EQ(status, kExitSuccess) << err_.str();
        EXPECT_TRUE(charts_test::ReadFile(test_support::LinkTargetOf(pdf)).starts_with("%PDF"));
    }
}

// One test per entry of kTargetCases, named by its Name.
INSTANTIATE_TEST_SUITE_P(EveryKind, FitmarkBatchReportTargets, ::testing::ValuesIn(test_support::kTargetCases),
                         [](const auto& info) { return std::string(info.param.Name); });
#endif
#endif

// Names from a roster or an archive reach the terminal only as escapes: no escape sequence, no forged line.
TEST_F(FitmarkBatchTest, ControlBytesInNamesArePrintedEscaped) {
    // Row 2's gender carries an escape sequence ending in a bell byte, and row 3's Sit-ups field
    // is quoted across a newline and a tab.
    PackSampleSet();
    WriteFile(Roster(),
              "name,gender,situps,pullups,pushups,run,jump\r\n"
              "A,\x1b]0;x\a,1,2,3,4,5\r\n"
              "B,F,\"1\n\t2\",2,3,4,5\r\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    // Each control byte is written as a visible escape such as \x1b, \x07, \n or \t, so no raw
    // control byte reaches stderr.
    EXPECT_EQ(err_.str(), Roster() + ":2: Gender \"\\x1b]0;x\\x07\" is not M, F, male or female\n" + Roster() +
                              ":3: Sit-ups \"1\\n\\t2\" is not a number\n");

    // An archive of one member whose name holds an escape sequence: it cannot be unpacked, and its line says so.
    const auto entry = [](std::string name, char offsetLow) {
        // Pads the member name with spaces to 32 bytes before the fixed bytes are added.
        name.resize(32, ' ');
        return name + std::string("\0\0\0\x01\0\0\x1b", 7) + offsetLow + "12311899000001";
    };
    // A single member whose name holds an escape sequence, followed by blank filler entries until
    // the archive reaches the size the loop tests for.
    std::string archive = entry("esc\x1b[2J.dat", '\x01');
    while (archive.size() < 6912) archive += entry("", '\0').replace(32, 8, 8, '\0');
    WriteFile(Archive(), archive + "x");
    EXPECT_EQ(Run({"--check", Archive()}), kExitProblems);
    // No raw ESC byte may reach stdout. The member's name appears with \x1b spelled out, on a line
    // that says the file could not be opened.
    EXPECT_EQ(out_.str().find('\x1b'), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(": Error: Unable to open file "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("esc\\x1b[2J.dat\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace batch
