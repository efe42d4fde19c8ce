/*
 * Drives the class-book commands of fitmark-batch end to end: importing rosters into a book,
 * listing, exporting, merging, moving and deleting dates, the due list, the check and the progress
 * report, together with their refusals. Most tests call RunBatch in process with two string
 * streams; some start the built program through RunProgram or the shell to test the current
 * folder, another user or shell redirection. The fixture packs the sample charts into an archive
 * and writes two rosters, and ImportBoth records them on two dates for the tests that need a
 * filled book. Outputs and exit codes are compared exactly, and refusals are checked to leave
 * files byte for byte.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "classbook/BookDate.h"
#include "platform/FileTime.h"
#include "roster/Roster.h"
#include "tests/RunProgram.h"
#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"
#include "tests/classbook/BookFixtures.h"
#include "tests/classbook/OldBooks.h"
#ifdef FITMARK_BATCH_REPORT
#include "tests/report/PdfText.h"
#endif
#include "tools/fitmark-batch/Batch.h"

namespace batch {
namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;
using charts_test::WriteFile;

// fitmark-batch book on a chart archive packed from the sample set, with rosters of two test dates.
class BookCommandTest : public ::testing::Test {
  protected:
    // The first roster has a quoted name with a comma, the word female and a run in seconds; the
    // second lists the same two cadets in another order with other gender spellings and adds a
    // name starting with =, so cadets have to be matched by name, not by row.
    void SetUp() override {
        charts_test::CopySampleChartSet(source_.Path());
        charts_test::PackArchive(Archive(), source_.Folder(), charts_test::ChartSetNames());
        WriteFile(Roster("first"),
                  "name,gender,situps,pullups,pushups,run,jump\r\n"
                  "\"Doe, Jane\",female,40,25,25,2:15,64\r\n"
                  "John,M,20,0,10,180,50\r\n");
        WriteFile(Roster("second"),
                  "name,gender,situps,pullups,pushups,run,jump\r\n"
                  "John,m,50,7,40,1:55.5,6'8\r\n"
                  "\"Doe, Jane\",F,45,30,40,2:15,70\r\n"
                  "=Eve,F,40,25,25,135,64\r\n");
    }

    std::string Archive() const { return work_.Folder() + "charts.sbx"; }
    std::string Book() const { return work_.Folder() + "class.fitbook"; }
    std::string Roster(const std::string& name) const { return work_.Folder() + name + ".csv"; }

    // Both streams are emptied first, so each check sees only the output of this one run.
    int Run(const std::vector<std::string>& arguments) {
        out_.str("");
        err_.str("");
        return RunBatch(arguments, out_, err_);
    }
    // An ASSERT here returns only from this helper, not from the test, though the failure is still
    // recorded.
    void ImportBoth() {
        ASSERT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12", Archive()}), kExitSuccess)
            << err_.str();
        // The archive comes before --date on this line, so the order of the trailing arguments is
        // free.
        ASSERT_EQ(Run({"book", "import", Book(), Roster("second"), Archive(), "--date", "2026-04-13"}), kExitSuccess)
            << err_.str();
    }

    ScratchFolder work_;
    ScratchFolder source_;
    ScratchFolder tmp_;
    // The private chart folder is made here, so that a test sees it go again on every path.
    test_support::ScopedEnvironment tmpOverride_{test_support::kTemporaryFolderVariable, tmp_.Path().string()};
    std::ostringstream out_;
    std::ostringstream err_;
};

// Both cadets are new to an empty book.
TEST_F(BookCommandTest, ImportsDatesAndWritesThemBack) {
    ASSERT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": 2026-01-12 recorded, 2 cadets (2 new)\n");
    EXPECT_EQ(err_.str(), "");
    ASSERT_EQ(Run({"book", "import", Book(), Roster("second"), "--date", "2026-04-13", Archive()}), kExitSuccess);
    // John and Doe, Jane are already in the book, so only =Eve is new.
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-13 recorded, 3 cadets (1 new)\n");

    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    // Mean totals: the first date has 500 and 0, so (500 + 0) / 2 = 250.00 with one pass; the
    // second has 620, 560 and 500, so 1680 / 3 = 560.00 with all three passing.
    EXPECT_EQ(out_.str(),
              "date,class_size,passed,mean_total\r\n"
              "2026-01-12,2,1,250.00\r\n"
              "2026-04-13,3,3,560.00\r\n");

    EXPECT_EQ(Run({"book", "history", Book()}), kExitSuccess);
    // Rows are sorted by the stored name, then by date, so =Eve comes first; the distance is empty
    // for a pass and 500 for John's total of 0.
    EXPECT_EQ(out_.str(),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "'=Eve,F,2026-04-13,100,100,100,100,100,500,Yes,\r\n"
              "\"Doe, Jane\",F,2026-01-12,100,100,100,100,100,500,Yes,\r\n"
              "\"Doe, Jane\",F,2026-04-13,120,120,160,100,120,620,Yes,\r\n"
              "John,M,2026-01-12,0,0,0,0,0,0,No,500\r\n"
              "John,M,2026-04-13,120,100,120,100,120,560,Yes,\r\n");
    // --cadet john finds John, so the lookup of a name ignores case.
    EXPECT_EQ(Run({"book", "history", Book(), "--cadet", "john"}), kExitSuccess);
    EXPECT_EQ(out_.str(),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "John,M,2026-01-12,0,0,0,0,0,0,No,500\r\n"
              "John,M,2026-04-13,120,100,120,100,120,560,Yes,\r\n");

    // The date as a roster, the results as they were typed; scored again, it gives the same points.
    EXPECT_EQ(Run({"book", "export", Book(), "--date", "2026-04-13"}), kExitSuccess);
    // Export keeps the roster's row order and each result as typed (1:55.5, 6'8), writes gender as
    // one letter, and guards the = name.
    EXPECT_EQ(out_.str(),
              "name,gender,situps,pullups,pushups,run,jump\r\n"
              "John,M,50,7,40,1:55.5,6'8\r\n"
              "\"Doe, Jane\",F,45,30,40,2:15,70\r\n"
              "'=Eve,F,40,25,25,135,64\r\n");
    WriteFile(Roster("exported"), out_.str());
    EXPECT_EQ(Run({"book", "import", Book(), Roster("exported"), "--date", "2026-04-14", Archive()}), kExitSuccess);
    // No new cadet, the guarded =Eve included, so the apostrophe is taken off again on reading.
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-14 recorded, 3 cadets (0 new)\n");
    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    // The re-imported date has the same size, passes and mean as the one it was exported from.
    EXPECT_TRUE(out_.str().ends_with("2026-04-13,3,3,560.00\r\n2026-04-14,3,3,560.00\r\n")) << out_.str();
}

// One cadet twice in a roster is named as that, not as a name several cadets of the book share.
TEST_F(BookCommandTest, ARosterWithACadetTwiceNamesTheRowsAndRecordsNothing) {
    ImportBoth();
    // The third row repeats John in lower case; the refusal names him once with the data-row
    // numbers 1 and 3, counted without the header.
    WriteFile(Roster("twice"),
              "name,gender,situps,pullups,pushups,run,jump\r\n"
              "John,M,50,7,40,1:55.5,6'8\r\n"
              "\"Doe, Jane\",F,45,30,40,2:15,70\r\n"
              "john,M,50,7,40,1:55.5,6'8\r\n");
    // The date is not in the dates list afterwards, so nothing of the roster was recorded.
    EXPECT_EQ(Run({"book", "import", Book(), Roster("twice"), "--date", "2026-06-01", Archive()}), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: Nothing was recorded in " + Book() +
                              ": the roster holds one name more than once (John (M) on rows 1, 3), and a cadet is "
                              "recorded once a date. Leave out the rows that repeat a cadet, or tell namesakes apart "
                              "by their names.\n");
    ASSERT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    EXPECT_EQ(out_.str().find("2026-06-01"), std::string::npos);
}

// A new name close to a cadet's is refused, the pairs named, until told who it is; two entries of one cadet are
// merged; a cadet leaves; the due list names only those due, as of the day asked.
TEST_F(BookCommandTest, CloseNamesAreToldMergedAndLeftAndTheDueListFollows) {
    ImportBoth();
    // Jon is one letter from John, and Doe Jane differs from Doe, Jane only by the comma; both are
    // held back as possible misspellings of a book cadet.
    WriteFile(Roster("close"),
              "name,gender,situps,pullups,pushups,run,jump\r\n"
              "Jon,M,20,0,10,180,50\r\n"
              "Doe Jane,F,10,0,0,4:00,20\r\n");
    const std::vector<std::string> import = {"book",   "import",     Book(),   Roster("close"),
                                             "--date", "2026-06-01", Archive()};
    EXPECT_EQ(Run(import), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: Nothing was recorded in " + Book() +
                              ": these new names of the roster are close to a cadet's of the book, a misspelling "
                              "perhaps: Jon (M) may be John; Doe Jane (F) may be Doe, Jane. (--same \"NAME=BOOK "
                              "NAME\" records a name as the book's cadet, --new NAME as a new cadet)\n");
    std::vector<std::string> told = import;
    // --same maps a roster name to a book cadet without regard to case (jon=JOHN), and --new takes
    // a name as a new cadet; with both close names told, the import records one new cadet.
    told.insert(told.end(), {"--same", "jon=JOHN", "--new", "Doe Jane"});
    ASSERT_EQ(Run(told), kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str(), Book() + ": 2026-06-01 recorded, 2 cadets (1 new)\n");

    struct Case {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Out;  // or the error's start
    };
    // The cases run in order on one book, so each sees the changes before it. After Doe Jane is
    // merged into Doe, Jane and =Eve has left, a day just after the first date lists only John,
    // who has never passed. Later, both remaining cadets are due from the day after six months
    // from their last pass run out, and with --months 12 nobody is due. A --same without = and
    // --new on dates are usage errors.
    const std::vector<Case> cases = {
        {{"book", "merge", Book(), "Doe Jane", "Nobody"},
         kExitProblems,
         "fitmark-batch: the class book " + Book() + " has no cadet \"Nobody\"; nothing was changed\n"},
        {{"book", "merge", Book(), "Doe Jane", "John"},
         kExitProblems,
         "fitmark-batch: John and Doe Jane were not merged"},
        {{"book", "merge", Book(), "Doe Jane", "doe, jane"},
         kExitSuccess,
         Book() + ": Doe Jane merged into Doe, Jane\n"},
        {{"book", "leave", Book(), "John", "--date", "2026-06-01"},
         kExitProblems,
         "fitmark-batch: John was not marked as left on 2026-06-01: they have results on 2026-06-01."},
        {{"book", "leave", Book(), "=Eve", "--date", "2026-05-01"},
         kExitSuccess,
         Book() + ": =Eve left the class on 2026-05-01\n"},
        {{"book", "due", Book(), "--as-of", "2026-01-13"},
         kExitSuccess,
         "name,gender,group,last_passed,due_since\r\nJohn,M,,,2026-01-12\r\n"},
        {{"book", "due", Book(), "--as-of", "2026-11-01"},
         kExitSuccess,
         "name,gender,group,last_passed,due_since\r\n\"Doe, Jane\",F,,2026-04-13,2026-10-14\r\n"
         "John,M,,2026-04-13,2026-10-14\r\n"},
        {{"book", "due", Book(), "--as-of", "2026-11-01", "--months", "12"},
         kExitSuccess,
         "name,gender,group,last_passed,due_since\r\n"},
        {{"book", "due", Book(), "--months", "x"}, kExitUsage, "usage:"},
        {{"book", "due", Book(), "--as-of", "2026-11-01", "--months", "0"},
         kExitProblems,
         "fitmark-batch: A pass is good for 1 to 120 months, not 0."},
        {{"book", "import", Book(), Roster("close"), "--date", "2026-07-01", "--same", "Jon", Archive()},
         kExitUsage,
         "usage:"},
        {{"book", "dates", Book(), "--new", "Jon"}, kExitUsage, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments[1] + " " + c.Arguments.back());
        EXPECT_EQ(Run(c.Arguments), c.Exit);
        // Success is judged by standard output and a failure by standard error, and only the start
        // is compared, since some refusals go on with a reason.
        const std::string& said = c.Exit == kExitSuccess ? out_.str() : err_.str();
        EXPECT_TRUE(said.starts_with(c.Out)) << said;
    }
    ASSERT_EQ(Run({"book", "history", Book(), "--cadet", "Doe, Jane"}), kExitSuccess);
    EXPECT_NE(out_.str().find("2026-06-01"), std::string::npos) << "the merged entry's date is Jane's" << out_.str();
}

TEST_F(BookCommandTest, ADateThatExistsIsReplacedOnlyWhenAsked) {
    ImportBoth();
    // The date the book holds is refused before anything is printed on standard output.
    EXPECT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-04-13", Archive()}), kExitProblems);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "fitmark-batch: The class book " + Book() +
                              " already holds the test date 2026-04-13. (--replace replaces it)\n");
    EXPECT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-04-13", "--replace", Archive()}),
              kExitSuccess);
    // Both cadets of the first roster are already in the book, so none is new.
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-13 replaced, 2 cadets (0 new)\n");
    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    // The replaced date now holds the first roster's results, with a mean of (500 + 0) / 2 =
    // 250.00 and one pass.
    EXPECT_TRUE(out_.str().ends_with("2026-04-13,2,1,250.00\r\n")) << out_.str();
}

// A gender other than the name's on the date before is told, as the class sheet marks it, and recorded all the same.
TEST_F(BookCommandTest, AGenderOtherThanOnTheDateBeforeIsToldAndRecorded) {
    ImportBoth();
    // John is F here but was M on the date before; the warning goes to standard error under the
    // roster's name and the import still succeeds.
    WriteFile(Roster("third"),
              "name,gender,situps,pullups,pushups,run,jump\r\nJohn,F,50,7,40,1:55.5,6'8\r\n"
              "\"Doe, Jane\",F,45,30,40,2:15,70\r\n");
    EXPECT_EQ(Run({"book", "import", Book(), Roster("third"), "--date", "2026-07-13", Archive()}), kExitSuccess);
    EXPECT_EQ(err_.str(), Roster("third") +
                              ": John was M on 2026-04-13, the last test date before this one: check the gender (it "
                              "decides whether the pull-ups column counts pull-ups or seconds of hang)\n");
    // One new cadet: the F row of John is not matched to the M cadet of that name.
    EXPECT_EQ(out_.str(), Book() + ": 2026-07-13 recorded, 2 cadets (1 new)\n");
}

TEST_F(BookCommandTest, ARosterWithRowsThatCannotBeReadRecordsNothing) {
    // One bad row among good ones refuses the whole roster; the error gives the row's line and
    // then says that nothing was recorded.
    WriteFile(Roster("bad"), "name,gender,situps,pullups,pushups,run,jump\r\nA,F,40,25,25,135,64\r\nB,X,1,2,3,4,5\r\n");
    EXPECT_EQ(Run({"book", "import", Book(), Roster("bad"), "--date", "2026-01-12", Archive()}), kExitProblems);
    EXPECT_EQ(err_.str(), Roster("bad") + ":3: Gender \"X\" is not M, F, male or female\n" +
                              "fitmark-batch: nothing was recorded in " + Book() +
                              ": the rows above could not be read\n");
    // The book file is not even created when the import fails.
    EXPECT_FALSE(fs::exists(Book())) << "no book is made for a roster that is not recorded";
}

TEST_F(BookCommandTest, FailuresSayWhatIsWrong) {
    ImportBoth();
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    // A reading command names a book file that does not exist as missing.
    const std::string missing = work_.Folder() + "missing.fitbook";
    const std::vector<Case> cases = {
        {{"book", "dates", missing}, "fitmark-batch: There is no class book " + missing + ".\n"},
        {{"book", "history", Book(), "--cadet", "Nobody"},
         "fitmark-batch: the class book " + Book() + " has no cadet \"Nobody\"\n"},
        {{"book", "export", Book(), "--date", "2026-01-13"},
         "fitmark-batch: The class book " + Book() + " has no test date 2026-01-13.\n"},
        {{"book", "dates", Roster("first")}, "fitmark-batch: " + Roster("first") + " is not a class book.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments[1]);
        EXPECT_EQ(Run(c.Arguments), kExitProblems);
        EXPECT_EQ(err_.str(), c.Error);
        EXPECT_EQ(out_.str(), "");
    }
}

// A roster beyond the bounds of a roster (roster/Limits.h) is refused with its message by every command that reads
// one, and nothing is made of it; a name longer than a name keeps its row from being scored (the report names the row
// as not scored, as any other).
TEST_F(BookCommandTest, ARosterBeyondItsBoundsIsRefusedByEveryCommand) {
    const std::string header = "name,gender,situps,pullups,pushups,run,jump\r\n";
    struct Case {
        const char* Name;
        std::string Text;
        std::string Says;
    };
    const Case cases[] = {
        {"line", header + "A,F,40,25,25,135,64\r\n" + std::string(5000, ','),
         ": the roster " + Roster("line") +
             " was not read: line 3 is longer than 4096 bytes, far beyond a roster's line\n"},
        {"field", header + std::string(2000, 'a') + ",F,40,25,25,135,64\r\n",
         ": the roster " + Roster("field") +
             " was not read: line 2 has a field longer than 1024 bytes, far beyond a roster's cell\n"},
        {"name", header + std::string(101, 'a') + ",F,40,25,25,135,64\r\n",
         Roster("name") + ":2: Name is 101 characters long; a cadet's name has at most 100\n"},
    };
    const std::string pdf = work_.Folder() + "report.pdf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(Roster(c.Name), c.Text);
        // Each roster goes through book import and plain scoring, and through the PDF report when
        // it is built; each must fail with the same message.
        std::vector<std::vector<std::string>> commands = {
            {"book", "import", Book(), Roster(c.Name), "--date", "2026-01-12", Archive()}, {Archive(), Roster(c.Name)}};
#ifdef FITMARK_BATCH_REPORT
        commands.push_back({"--report", pdf, Archive(), Roster(c.Name)});
#endif
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command[0]);
            EXPECT_EQ(Run(command), kExitProblems);
            EXPECT_NE(err_.str().find(c.Says), std::string::npos) << err_.str();
        }
        EXPECT_FALSE(fs::exists(Book()));
        // Only the name case still writes a report, its one row shown as not scored; the file is
        // removed so the next case starts without one.
        EXPECT_EQ(fs::exists(pdf), c.Name == std::string("name"));
        fs::remove(pdf);
    }
}

// The full check of the book, which opening leaves out: a sound book passes, a damaged one is named so.
TEST_F(BookCommandTest, BookCheckReadsTheWholeBook) {
    ImportBoth();
    EXPECT_EQ(Run({"book", "check", Book()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": no damage found\n");
    // SpoilCadetIndex damages an index of the book; the check has to find it and print nothing on
    // standard output.
    classbook_test::SpoilCadetIndex(Book());
    EXPECT_EQ(Run({"book", "check", Book()}), kExitProblems);
    EXPECT_EQ(out_.str(), "");
    // rfind from position 0 succeeds only at 0, so this tests that the error starts with the text.
    EXPECT_EQ(err_.str().rfind(
                  "fitmark-batch: The class book " + Book() + " is damaged: an index does not match its table", 0),
              0u)
        << err_.str();
}

// A date after today is recorded only with --allow-future; a wrong date is moved to the day meant or deleted, each one
// change of the book.
TEST_F(BookCommandTest, ADateAfterTodayNeedsAllowFutureAndAWrongDateIsMovedOrDeleted) {
    ImportBoth();
    // Today is read from the local clock, so the refusal text is built at run time.
    const std::string today = classbook::DateText(platform::LocalToday());
    const std::string refusedFuture = "fitmark-batch: the test date 2999-01-12 is after today (" + today +
                                      "); nothing was changed (--allow-future takes it all the same)\n";
    struct Case {
        const char* What;
        std::vector<std::string> Arguments;
        int Exit;
        std::string Out;
        std::string Err;
        const char* Days;  // the book's dates afterwards
    };
    // The cases run in order on one book, and Days lists its dates after each step, so a refused
    // step has to leave them as they were. A date after today is refused for import and as the
    // target of move-date unless --allow-future is given, and a move onto a date the book already
    // holds is refused.
    const std::vector<Case> cases = {
        {"a year typed wrong",
         {"import", Book(), Roster("first"), "--date", "2999-01-12", Archive()},
         kExitProblems,
         "",
         refusedFuture,
         "2026-01-12 2026-04-13 "},
        {"meant",
         {"import", Book(), Roster("first"), "--date", "2999-01-12", "--allow-future", Archive()},
         kExitSuccess,
         Book() + ": 2999-01-12 recorded, 2 cadets (0 new)\n",
         "",
         "2026-01-12 2026-04-13 2999-01-12 "},
        {"moved onto a date the book holds",
         {"move-date", Book(), "--date", "2999-01-12", "--to", "2026-01-12"},
         kExitProblems,
         "",
         "fitmark-batch: The class book " + Book() +
             " already holds the test date 2026-01-12: 2999-01-12 was not moved.\n",
         "2026-01-12 2026-04-13 2999-01-12 "},
        {"moved to the day meant",
         {"move-date", Book(), "--date", "2999-01-12", "--to", "2026-06-01"},
         kExitSuccess,
         Book() + ": 2999-01-12 moved to 2026-06-01\n",
         "",
         "2026-01-12 2026-04-13 2026-06-01 "},
        {"moved after today",
         {"move-date", Book(), "--date", "2026-06-01", "--to", "2999-01-12"},
         kExitProblems,
         "",
         refusedFuture,
         "2026-01-12 2026-04-13 2026-06-01 "},
        {"deleted",
         {"delete-date", Book(), "--date", "2026-06-01"},
         kExitSuccess,
         Book() + ": 2026-06-01 deleted\n",
         "",
         "2026-01-12 2026-04-13 "},
        {"deleted again",
         {"delete-date", Book(), "--date", "2026-06-01"},
         kExitProblems,
         "",
         "fitmark-batch: The class book " + Book() + " has no test date 2026-06-01.\n",
         "2026-01-12 2026-04-13 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The case arguments leave out the leading book word, which is added here.
        std::vector<std::string> arguments = {"book"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        EXPECT_EQ(Run(arguments), c.Exit);
        EXPECT_EQ(out_.str(), c.Out);
        EXPECT_EQ(err_.str(), c.Err);
        ASSERT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
        // The date is the first comma-separated field of each line; the dates are joined with a
        // trailing space, as Days is written.
        std::string days;
        std::istringstream lines(out_.str());
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) days += line.substr(0, line.find(',')) + " ";
        EXPECT_EQ(days, c.Days);
    }
}

TEST_F(BookCommandTest, AWrongCommandLineGivesTheUsage) {
    // Each line is wrong in shape: a missing or unknown subcommand, a missing roster, archive or
    // --date, an extra argument, an option without its value, or an option the subcommand does not
    // take.
    const std::vector<std::vector<std::string>> wrong = {
        {"book"},
        {"book", "frobnicate", Book()},
        {"book", "import", Book(), Roster("first")},
        {"book", "import", Book(), "--date", "2026-01-12"},
        {"book", "import", Book(), Roster("first"), Archive(), "extra", "--date", "2026-01-12"},
        {"book", "import", Book(), Roster("first"), "--date"},
        {"book", "dates"},
        {"book", "dates", Book(), "--cadet", "John"},
        {"book", "history", Book(), "--replace"},
        {"book", "export", Book()},
        {"book", "export", Book(), "--date", "2026-01-12", "--sort"},
        {"book", "move-date", Book(), "--date", "2026-01-12"},
        {"book", "move-date", Book(), "--to", "2026-01-12"},
        {"book", "delete-date", Book()},
        {"book", "delete-date", Book(), "--date", "2026-01-12", "--allow-future"},
        {"book", "dates", Book(), "--to", "2026-01-12"},
        {"book", "export", Book(), "--date", "2026-01-12", "--allow-future"},
    };
    for (const std::vector<std::string>& arguments : wrong) {
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "book");
        EXPECT_EQ(Run(arguments), kExitUsage);
        EXPECT_TRUE(err_.str().starts_with("usage: fitmark-batch book import")) << err_.str();
    }
    // A day that does not exist, another order of the parts and a month without its leading zero
    // are each a usage error with their own message.
    for (const char* date : {"2026-02-30", "12.01.2026", "2026-1-12"}) {
        EXPECT_EQ(Run({"book", "export", Book(), "--date", date}), kExitUsage);
        EXPECT_EQ(err_.str(),
                  std::string("fitmark-batch: the test date \"") + date + "\" is not a calendar day as YYYY-MM-DD\n");
    }
    // --help exits with success and prints to standard output.
    EXPECT_EQ(Run({"book", "--help"}), kExitSuccess);
    EXPECT_TRUE(out_.str().starts_with("usage: fitmark-batch book import")) << out_.str();
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_NE(out_.str().find("fitmark-batch book COMMAND"), std::string::npos);
}

#ifdef FITMARK_BATCH_REPORT
// The progress report through the program: the first and latest dates unless others are chosen.
TEST_F(BookCommandTest, TheProgressReportComparesTheChosenDates) {
    ImportBoth();
    const std::string pdf = work_.Folder() + "progress.pdf";
    // Runs the built program from the work folder; on success both of its output files have to
    // stay empty, and the PDF's text is returned.
    const auto report = [&](const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"book", "report", Book(), pdf};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(test_support::RunProgram(FITMARK_BATCH_PROGRAM, arguments, work_.Folder(), work_.Folder() + "out.txt",
                                           work_.Folder() + "errors.txt"),
                  kExitSuccess);
        EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"), "");
        EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "errors.txt"), "");
        return report_test::PdfText(pdf);
    };
    const std::string whole = report({});
    EXPECT_NE(whole.find("Class book: class.fitbook"), std::string::npos) << whole;
    // Without options the first and last dates of the book are compared.
    EXPECT_NE(whole.find("Compared: 2026-01-12 and 2026-04-13"), std::string::npos);
    EXPECT_NE(whole.find("John (Male)"), std::string::npos);
    EXPECT_NE(whole.find("=Eve (Female)"), std::string::npos);
    EXPECT_NE(whole.find("Who is due"), std::string::npos);
    EXPECT_NE(report({"--from", "2026-04-13", "--to", "2026-04-13"}).find("Compared: 2026-04-13 and 2026-04-13"),
              std::string::npos);
    // --to alone keeps the first date as the start.
    EXPECT_NE(report({"--to", "2026-01-12"}).find("Compared: 2026-01-12 and 2026-01-12"), std::string::npos);
}

TEST_F(BookCommandTest, AProgressReportThatCannotBeMadeSaysWhy) {
    ImportBoth();
    const std::string pdf = work_.Folder() + "progress.pdf";
    struct Case {
        std::vector<std::string> Options;
        std::string Error;
    };
    // A --from date the book lacks and a --from after --to are problems, and neither leaves a PDF.
    const std::vector<Case> cases = {
        {{"--from", "2026-02-01"}, "fitmark-batch: The class book " + Book() + " has no test date 2026-02-01.\n"},
        {{"--from", "2026-04-13", "--to", "2026-01-12"},
         "fitmark-batch: The first test date compared (2026-04-13) comes after the second (2026-01-12).\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"book", "report", Book(), pdf};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        EXPECT_EQ(Run(arguments), kExitProblems);
        EXPECT_EQ(err_.str(), c.Error);
        EXPECT_FALSE(fs::exists(pdf));
    }
    // A month of 13 is a usage error, not a problem with the book.
    EXPECT_EQ(Run({"book", "report", Book(), pdf, "--to", "2026-13-01"}), kExitUsage);
    EXPECT_EQ(err_.str(), "fitmark-batch: the test date \"2026-13-01\" is not a calendar day as YYYY-MM-DD\n");
    const std::string missing = work_.Folder() + "missing.fitbook";
    EXPECT_EQ(Run({"book", "report", missing, pdf}), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: There is no class book " + missing + ".\n");
    // The folder of this path does not exist, so writing fails with the system's reason after the
    // colon.
    const std::string unwritable = work_.Folder() + "missing/progress.pdf";
    EXPECT_EQ(Run({"book", "report", Book(), unwritable}), kExitProblems);
    EXPECT_TRUE(err_.str().starts_with("fitmark-batch: cannot write the report " + unwritable + ": ")) << err_.str();
}
#endif

// Runs SQL on the file through SQLite itself, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // An ASSERT failure here returns from this helper only, leaving the test to go on and report
    // it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // The message is set only on an error; it is streamed when present and then freed with
    // sqlite3_free.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Everything in a folder as it stands: each name with its kind, owner and mode, and its bytes or where its link
// leads.
std::string FolderAsItStands(const std::string& folder) {
    // A map keeps the entries sorted by name, so two snapshots compare equal whatever order the
    // folder lists them in.
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(platform::NativePath(folder))) {
        std::string what;
        if (entry.is_symlink())
            what = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            what = "file " + charts_test::ReadFile(entry.path().string());
        else
            what = "other";
#ifndef _WIN32
        // lstat describes a link itself, not its target, so the owner and mode of a link are part
        // of the snapshot.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        what += " owner " + std::to_string(status.st_uid) + " mode " + std::to_string(status.st_mode);
#endif
        entries[entry.path().filename().string()] = what;
    }
    std::string text;
    for (const auto& [name, what] : entries) text += name + ": " + what + "\n";
    return text;
}

// Books made to look like class books, or put where one is, each through every book command: refused with its
// message, the book and everything beside it left byte for byte.
TEST_F(BookCommandTest, CraftedBooksAreRefusedAndLeftAsTheyWere) {
    ImportBoth();
    struct Case {
        const char* What;
        std::function<void(const std::string& book)> Craft;
        const char* Says;
    };
    const std::string kNotOurs = "is not a class book this program wrote";
    // Each crafting step runs one SQL text on the copied book through SQLite.
    const auto withSql = [](std::string sql) { return [sql](const std::string& book) { RunSql(book, sql); }; };
    // Writes 4096 bytes into a file named as the book plus the suffix, where SQLite keeps its side
    // files.
    const auto beside = [](const char* suffix) {
        return [suffix](const std::string& book) { WriteFile(book + suffix, std::string(4096, 'x')); };
    };
    // Schema objects the program does not make, a write-ahead journal mode or log, a user_version
    // above or below the program's, another database with an unmerged log, and side files or links
    // that are not the book's own each have to be refused with their own message.
    std::vector<Case> cases = {
        {"a trigger", withSql("CREATE TRIGGER wipe AFTER INSERT ON date_row BEGIN DELETE FROM date_row; END"),
         "is not a class book this program wrote"},
        {"a view", withSql("CREATE VIEW everyone AS SELECT * FROM cadet"), "is not a class book this program wrote"},
        {"an extra table", withSql("CREATE TABLE extra(x)"), "is not a class book this program wrote"},
        {"an extra index", withSql("CREATE INDEX by_gender ON cadet(gender)"),
         "is not a class book this program wrote"},
        {"a column more", withSql("ALTER TABLE cadet ADD COLUMN note TEXT"), "is not a class book this program wrote"},
        {"a write-ahead log header", withSql("PRAGMA journal_mode = WAL"), "(it is kept with a write-ahead log)"},
        {"a write-ahead log beside it", beside("-wal"), "a write-ahead log"},
        {"a newer version", withSql("PRAGMA user_version = 5"), "was written by a newer version of the program"},
        {"a negative version", withSql("PRAGMA user_version = -1"), "(its layout version is -1)"},
        {"another program's database with its log",
         [](const std::string& book) {
             fs::remove(book);
             sqlite3* db = nullptr;
             sqlite3_open(book.c_str(), &db);
             // The copies are taken while the connection is still open, so the copied log still
             // holds the write; renaming them over the book leaves a database with a log beside
             // it.
             sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr,
                          nullptr, nullptr);
             // A copy of the file and its log while the log is not yet merged, as a copy of a running program's.
             fs::copy_file(book, book + ".copy");
             fs::copy_file(book + "-wal", book + ".copy-wal");
             sqlite3_close(db);
             fs::rename(book + ".copy", book);
             fs::rename(book + ".copy-wal", book + "-wal");
         },
         "is not a class book."},
#ifndef _WIN32
        {"another user's journal beside it",
         [](const std::string& book) {
             WriteFile(book + "-journal", std::string(4096, 'x'));
             // Changing the owner to uid and gid 65534 takes root; these cases are skipped
             // otherwise.
             ASSERT_EQ(::chown((book + "-journal").c_str(), 65534, 65534), 0);
         },
         "is not the book's own (It belongs to another user"},
        {"a journal that is a link",
         [](const std::string& book) { fs::create_symlink(book + ".elsewhere", book + "-journal"); },
         "is not the book's own (It is not a regular file)"},
        {"another user's link in a shared folder",
         [this](const std::string& book) {
             const std::string target = work_.Folder() + "private/class.fitbook";
             fs::create_directories(work_.Folder() + "private");
             fs::copy_file(book, target, fs::copy_options::overwrite_existing);
             fs::remove(book);
             fs::create_symlink(target, book);
             ASSERT_EQ(::lchown(book.c_str(), 65534, 65534), 0);
             // All permissions plus the sticky bit make the book's folder shared, where the book
             // is now a link owned by another user and pointing into private.
             fs::permissions(fs::path(book).parent_path(), fs::perms::all | fs::perms::sticky_bit);
         },
         "another user's link in a shared folder"},
#endif
    };
    // Only root can give a file to another user, so the cases that need it depend on this.
    const bool root =
#ifndef _WIN32
        ::geteuid() == 0;
#else
        false;
#endif
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.What);
        if (!root && (std::string(c.What).find("another user") != std::string::npos)) continue;
        // Each case gets its own folder and copy of the book, so one case's crafting cannot reach
        // the next.
        const std::string folder = work_.Folder() + "case" + std::to_string(i) + "/";
        fs::create_directories(folder);
        const std::string book = folder + "class.fitbook";
        fs::copy_file(Book(), book);
        c.Craft(book);
        const std::string before = FolderAsItStands(folder);
        // The private folder exists only in the link case; its snapshot checks that the link's
        // target is left as well.
        const std::string privateBefore =
            fs::exists(work_.Folder() + "private") ? FolderAsItStands(work_.Folder() + "private") : "";
        std::vector<std::vector<std::string>> commands = {
            {"book", "import", book, Roster("first"), "--date", "2026-06-01", Archive()},
            {"book", "dates", book},
            {"book", "history", book},
            {"book", "export", book, "--date", "2026-01-12"},
#ifdef FITMARK_BATCH_REPORT
            {"book", "report", book, folder + "progress.pdf"},
#endif
        };
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command[1]);
            EXPECT_EQ(Run(command), kExitProblems);
            EXPECT_NE(err_.str().find(c.Says), std::string::npos) << err_.str();
            EXPECT_NE(err_.str().find(book), std::string::npos) << err_.str();
            EXPECT_EQ(out_.str(), "");
            // The folder is compared after every command, so a side file made or removed while
            // opening the book fails the case.
            EXPECT_EQ(FolderAsItStands(folder), before);
            if (!privateBefore.empty()) {
                EXPECT_EQ(FolderAsItStands(work_.Folder() + "private"), privateBefore);
            }
        }
        // Puts back a mode under which the case folder can be cleaned up, undoing the shared mode
        // of the link case.
        fs::permissions(folder, fs::perms::owner_all);
    }
}

// A book's name is a file's name, never a URI: "file:" names a file (here in the folder the program runs in), and
// what follows a "?" is part of that name.
TEST_F(BookCommandTest, ABooksNameIsAPathNeverAUri) {
    // The program runs in the work folder, so relative book names are made there.
    const auto run = [&](const std::vector<std::string>& arguments) {
        return test_support::RunProgram(FITMARK_BATCH_PROGRAM, arguments, work_.Folder(), work_.Folder() + "out.txt",
                                        work_.Folder() + "errors.txt");
    };
    ImportBoth();
    const std::string book = charts_test::ReadFile(Book());
    for (const std::string name : {"file:class.fitbook", "file:mem.fitbook?mode=memory"}) {
        SCOPED_TRACE(name);
        // Neither name exists yet, so the refusal gives the name as typed instead of opening a
        // file the name points at.
        EXPECT_EQ(run({"book", "dates", name}), kExitProblems);
        EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "errors.txt"),
                  "fitmark-batch: There is no class book " + name + ".\n");
#ifndef _WIN32
        // Windows takes no colon or question mark in a file's name.
        EXPECT_EQ(run({"book", "import", name, Roster("first"), "--date", "2026-06-01", Archive()}), kExitSuccess);
        // Import makes a file with the whole name, colon and question mark included, in the
        // program's current folder.
        EXPECT_TRUE(fs::is_regular_file(work_.Folder() + name));
        EXPECT_EQ(run({"book", "dates", name}), kExitSuccess);
        EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"),
                  "date,class_size,passed,mean_total\r\n2026-06-01,2,1,250.00\r\n");
#endif
    }
    // The fixture's book was never opened through file:class.fitbook, so its bytes are unchanged.
    EXPECT_EQ(charts_test::ReadFile(Book()), book);
}

#ifndef _WIN32
// A book of the first layout that the user may not write: the reading commands read it (brought up to date in
// memory) and leave it as it was; recording a date is refused. Run as another user when the tests run as root,
// whom no mode keeps from writing.
TEST_F(BookCommandTest, AReadingCommandReadsABookTheUserMayNotWrite) {
    const std::string folder = work_.Folder() + "shelf/";
    fs::create_directories(folder);
    const std::string book = folder + "old.fitbook";
    // The book is made from kVersion1Book, the first layout, so reading it needs the layout
    // brought up to date.
    RunSql(book, classbook_test::kVersion1Book);
    const std::string bytes = charts_test::ReadFile(book);
    // The book is read-only for everyone.
    fs::permissions(book, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder is readable and searchable but not writable, so no journal or other file can be
    // made beside the book.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Search on the work folder lets the other user reach the shelf when the program runs as uid
    // 65534.
    fs::permissions(work_.Path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    const bool root = ::geteuid() == 0;
    const auto run = [&](std::vector<std::string> arguments) {
        std::string program = FITMARK_BATCH_PROGRAM;
        if (root) {
            // When running as root, setpriv runs the program as uid and gid 65534 with no extra
            // groups, since root is not held back by modes.
            arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        }
        return test_support::RunProgram(program, arguments, work_.Folder(), work_.Folder() + "out.txt",
                                        work_.Folder() + "errors.txt");
    };
    // One date with one cadet and a total of 500 comes from the old book.
    EXPECT_EQ(run({"book", "dates", book}), kExitSuccess) << charts_test::ReadFile(work_.Folder() + "errors.txt");
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"),
              "date,class_size,passed,mean_total\r\n2025-09-01,1,1,500.00\r\n");
    EXPECT_EQ(run({"book", "export", book, "--date", "2025-09-01"}), kExitSuccess);
    EXPECT_EQ(run({"book", "history", book}), kExitSuccess);
    // Recording a date would change the book, so it is refused.
    EXPECT_EQ(run({"book", "import", book, Roster("first"), "--date", "2026-01-12", Archive()}), kExitProblems);
    EXPECT_EQ(charts_test::ReadFile(book), bytes);
    // Only the book remains in the folder: no journal or upgraded copy is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "nothing is left beside the book";
    // Owner rights are restored so that the scratch folder can be removed.
    fs::permissions(folder, fs::perms::owner_all);
}

#endif

// Text from outside (the book's path, --cadet, --date) reaches the terminal with its control bytes escaped, as
// stowbox prints names: no escape sequence of a crafted name clears the screen or retitles the window.
TEST_F(BookCommandTest, TextFromOutsideIsPrintedEscaped) {
    ImportBoth();
    // The crafted text holds escape and bell bytes.
    const std::string hostile = "\x1b[2J\x1b]0;pwned\x07";
    // The printed form writes each control byte as a backslash, x and two hex digits.
    const std::string shown = "\\x1b[2J\\x1b]0;pwned\\x07";
    const std::string hostileBook = work_.Folder() + hostile + ".fitbook";
    const std::vector<std::vector<std::string>> cases = {
        {"book", "history", Book(), "--cadet", hostile},
        {"book", "export", Book(), "--date", hostile},
        {"book", "dates", hostileBook},
        {"book", "import", hostileBook, Roster("first"), "--date", "2026-01-12", Archive()},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // The exit code is not checked here; only what was printed matters, on either stream.
        Run(arguments);
        const std::string printed = out_.str() + err_.str();
        EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
        EXPECT_NE(printed.find(shown), std::string::npos) << printed;
    }
}

// No output of fitmark-batch is written over an input it is made from, whatever name reaches the input: each case
// exits 1, says which input it is, and leaves the book, the rosters and the charts byte for byte.
TEST_F(BookCommandTest, AnOutputThatIsOneOfItsInputsIsRefused) {
    ImportBoth();
    const std::vector<std::string> files = {Book(), Roster("first"), Roster("second"), Archive()};
    std::vector<std::string> before;
    for (const std::string& file : files) before.push_back(charts_test::ReadFile(file));
#ifndef _WIN32
    // Windows makes no links without a privilege the tests do not have.
    const std::string bookLink = work_.Folder() + "book-link.pdf";
    // A link under a .pdf name that leads to the book, so the output has to be recognised as the
    // book through the link.
    fs::create_symlink(Book(), bookLink);
#endif
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
    };
    // The same file is reached as the same path, as the archive given as the book, through a link
    // and through a path with ./ in it; each refusal has to name the input as it was given.
    const std::vector<Case> cases = {
        {{"book", "import", Roster("first"), Roster("first"), "--date", "2026-05-04", Archive()}, Roster("first")},
        {{"book", "import", Archive(), Roster("first"), "--date", "2026-05-04", Archive()}, Archive()},
#ifdef FITMARK_BATCH_REPORT
        {{"book", "report", Book(), Book()}, Book()},
#ifndef _WIN32
        {{"book", "report", Book(), bookLink}, Book()},
#endif
        {{"--report", Roster("first"), Archive(), Roster("first")}, Roster("first")},
        {{"--report", Archive(), Archive(), Roster("first")}, Archive()},
        {{"--report", work_.Folder() + "./second.csv", Archive(), Roster("second")}, Roster("second")},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.Arguments), kExitProblems) << c.Arguments[1];
        EXPECT_NE(err_.str().find("same file as " + c.Input), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
        // Every input is compared after each case, not only the one named.
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(charts_test::ReadFile(files[i]), before[i]) << files[i] << " after " << c.Arguments[1];
    }
}

#ifndef _WIN32
// Standard output sent into an input (">>" in a shell) would grow the book or the roster while it is read: refused
// before anything is printed, the input byte for byte.
TEST_F(BookCommandTest, OutputSentIntoAnInputIsRefused) {
    ImportBoth();
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
    };
    const std::vector<Case> cases = {
        {{"book", "export", Book(), "--date", "2026-01-12"}, Book()},
        {{"book", "dates", Book()}, Book()},
        {{"book", "history", Book()}, Book()},
        {{Archive(), Roster("first")}, Roster("first")},
        {{"--check", Archive()}, Archive()},
    };
    for (const Case& c : cases) {
        const std::string before = charts_test::ReadFile(c.Input);
        // The program and its arguments are quoted for the shell.
        std::string command = test_support::QuotedArgument(FITMARK_BATCH_PROGRAM);
        for (const std::string& argument : c.Arguments) command += " " + test_support::QuotedArgument(argument);
        // >> appends standard output to the input itself, and standard error goes to a file e in
        // the work folder.
        command += " >>" + test_support::QuotedPath(c.Input) + " 2>" + test_support::QuotedPath(work_.Folder() + "e");
        // std::system runs the line through the shell, and WEXITSTATUS takes the program's exit
        // code from the status it returns.
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), kExitProblems) << command;
        EXPECT_NE(charts_test::ReadFile(work_.Folder() + "e").find("same file as " + c.Input), std::string::npos)
            << command;
        EXPECT_EQ(charts_test::ReadFile(c.Input), before) << command;
    }
}
#endif

// Through the program, with the charts.sbx beside it found as fitmark-batch finds it.
TEST_F(BookCommandTest, TheProgramRecordsWithTheChartsBesideIt) {
    const auto run = [&](const std::vector<std::string>& arguments) {
        return test_support::RunProgram(FITMARK_BATCH_PROGRAM, arguments, work_.Folder(), work_.Folder() + "out.txt",
                                        work_.Folder() + "errors.txt");
    };
    // No archive is given; the charts.sbx in the work folder, the program's current folder, is the
    // one used.
    EXPECT_EQ(run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12"}), kExitSuccess);
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"), Book() + ": 2026-01-12 recorded, 2 cadets (2 new)\n");
    // Recording the same date again is refused.
    EXPECT_EQ(run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12"}), kExitProblems);
    EXPECT_EQ(run({"book", "history", Book(), "--cadet", "Doe, Jane"}), kExitSuccess);
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "\"Doe, Jane\",F,2026-01-12,100,100,100,100,100,500,Yes,\r\n");
    // dates without a book is a usage error.
    EXPECT_EQ(run({"book", "dates"}), kExitUsage);
}

}  // namespace
}  // namespace batch
