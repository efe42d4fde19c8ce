#include <gtest/gtest.h>

#include <sstream>

#include "roster/Roster.h"
#include "tests/RunProgram.h"
#include "tests/ScopedEnvironment.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"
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

    int Run(const std::vector<std::string>& arguments) {
        out_.str("");
        err_.str("");
        return RunBatch(arguments, out_, err_);
    }
    void ImportBoth() {
        ASSERT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12", Archive()}), kExitSuccess)
            << err_.str();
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

TEST_F(BookCommandTest, ImportsDatesAndWritesThemBack) {
    ASSERT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": 2026-01-12 recorded, 2 cadets (2 new)\n");
    EXPECT_EQ(err_.str(), "");
    ASSERT_EQ(Run({"book", "import", Book(), Roster("second"), "--date", "2026-04-13", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-13 recorded, 3 cadets (1 new)\n");

    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    EXPECT_EQ(out_.str(),
              "date,class_size,passed,mean_total\r\n"
              "2026-01-12,2,1,250.00\r\n"
              "2026-04-13,3,3,560.00\r\n");

    EXPECT_EQ(Run({"book", "history", Book()}), kExitSuccess);
    EXPECT_EQ(out_.str(),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "'=Eve,F,2026-04-13,100,100,100,100,100,500,Yes,\r\n"
              "\"Doe, Jane\",F,2026-01-12,100,100,100,100,100,500,Yes,\r\n"
              "\"Doe, Jane\",F,2026-04-13,120,120,160,100,120,620,Yes,\r\n"
              "John,M,2026-01-12,0,0,0,0,0,0,No,500\r\n"
              "John,M,2026-04-13,120,100,120,100,120,560,Yes,\r\n");
    EXPECT_EQ(Run({"book", "history", Book(), "--cadet", "john"}), kExitSuccess);
    EXPECT_EQ(out_.str(),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "John,M,2026-01-12,0,0,0,0,0,0,No,500\r\n"
              "John,M,2026-04-13,120,100,120,100,120,560,Yes,\r\n");

    // The date as a roster, the results as they were typed; scored again, it gives the same points.
    EXPECT_EQ(Run({"book", "export", Book(), "--date", "2026-04-13"}), kExitSuccess);
    EXPECT_EQ(out_.str(),
              "name,gender,situps,pullups,pushups,run,jump\r\n"
              "John,M,50,7,40,1:55.5,6'8\r\n"
              "\"Doe, Jane\",F,45,30,40,2:15,70\r\n"
              "'=Eve,F,40,25,25,135,64\r\n");
    WriteFile(Roster("exported"), out_.str());
    EXPECT_EQ(Run({"book", "import", Book(), Roster("exported"), "--date", "2026-04-14", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-14 recorded, 3 cadets (0 new)\n");
    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    EXPECT_TRUE(out_.str().ends_with("2026-04-13,3,3,560.00\r\n2026-04-14,3,3,560.00\r\n")) << out_.str();
}

TEST_F(BookCommandTest, ADateThatExistsIsReplacedOnlyWhenAsked) {
    ImportBoth();
    EXPECT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-04-13", Archive()}), kExitProblems);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "fitmark-batch: The class book " + Book() +
                              " already holds the test date 2026-04-13. (--replace replaces it)\n");
    EXPECT_EQ(Run({"book", "import", Book(), Roster("first"), "--date", "2026-04-13", "--replace", Archive()}),
              kExitSuccess);
    EXPECT_EQ(out_.str(), Book() + ": 2026-04-13 replaced, 2 cadets (0 new)\n");
    EXPECT_EQ(Run({"book", "dates", Book()}), kExitSuccess);
    EXPECT_TRUE(out_.str().ends_with("2026-04-13,2,1,250.00\r\n")) << out_.str();
}

TEST_F(BookCommandTest, ARosterWithRowsThatCannotBeReadRecordsNothing) {
    WriteFile(Roster("bad"), "name,gender,situps,pullups,pushups,run,jump\r\nA,F,40,25,25,135,64\r\nB,X,1,2,3,4,5\r\n");
    EXPECT_EQ(Run({"book", "import", Book(), Roster("bad"), "--date", "2026-01-12", Archive()}), kExitProblems);
    EXPECT_EQ(err_.str(), Roster("bad") + ":3: Gender \"X\" is not M, F, male or female\n" +
                              "fitmark-batch: nothing was recorded in " + Book() +
                              ": the rows above could not be read\n");
    EXPECT_FALSE(fs::exists(Book())) << "no book is made for a roster that is not recorded";
}

TEST_F(BookCommandTest, FailuresSayWhatIsWrong) {
    ImportBoth();
    struct Case {
        std::vector<std::string> Arguments;
        std::string Error;
    };
    const std::string missing = work_.Folder() + "missing.fitbook";
    const std::vector<Case> cases = {
        {{"book", "dates", missing}, "fitmark-batch: There is no class book " + missing + ".\n"},
        {{"book", "history", Book(), "--cadet", "Nobody"},
         "fitmark-batch: the class book " + Book() + " has no cadet \"Nobody\"\n"},
        {{"book", "export", Book(), "--date", "2026-01-13"},
         "fitmark-batch: The class book " + Book() + " has no test date 2026-01-13.\n"},
        {{"book", "dates", Roster("first")},
         "fitmark-batch: " + Roster("first") +
             " is not a class book, or its "
             "first page is damaged.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments[1]);
        EXPECT_EQ(Run(c.Arguments), kExitProblems);
        EXPECT_EQ(err_.str(), c.Error);
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(BookCommandTest, AWrongCommandLineGivesTheUsage) {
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
    };
    for (const std::vector<std::string>& arguments : wrong) {
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "book");
        EXPECT_EQ(Run(arguments), kExitUsage);
        EXPECT_TRUE(err_.str().starts_with("usage: fitmark-batch book import")) << err_.str();
    }
    for (const char* date : {"2026-02-30", "12.01.2026", "2026-1-12"}) {
        EXPECT_EQ(Run({"book", "export", Book(), "--date", date}), kExitUsage);
        EXPECT_EQ(err_.str(),
                  std::string("fitmark-batch: the test date \"") + date + "\" is not a calendar day as YYYY-MM-DD\n");
    }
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
    EXPECT_NE(whole.find("Compared: 2026-01-12 and 2026-04-13"), std::string::npos);
    EXPECT_NE(whole.find("John (Male)"), std::string::npos);
    EXPECT_NE(whole.find("=Eve (Female)"), std::string::npos);
    EXPECT_NE(whole.find("Who is due"), std::string::npos);
    EXPECT_NE(report({"--from", "2026-04-13", "--to", "2026-04-13"}).find("Compared: 2026-04-13 and 2026-04-13"),
              std::string::npos);
    EXPECT_NE(report({"--to", "2026-01-12"}).find("Compared: 2026-01-12 and 2026-01-12"), std::string::npos);
}

TEST_F(BookCommandTest, AProgressReportThatCannotBeMadeSaysWhy) {
    ImportBoth();
    const std::string pdf = work_.Folder() + "progress.pdf";
    struct Case {
        std::vector<std::string> Options;
        std::string Error;
    };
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
    EXPECT_EQ(Run({"book", "report", Book(), pdf, "--to", "2026-13-01"}), kExitUsage);
    EXPECT_EQ(err_.str(), "fitmark-batch: the test date \"2026-13-01\" is not a calendar day as YYYY-MM-DD\n");
    const std::string missing = work_.Folder() + "missing.fitbook";
    EXPECT_EQ(Run({"book", "report", missing, pdf}), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: There is no class book " + missing + ".\n");
    const std::string unwritable = work_.Folder() + "missing/progress.pdf";
    EXPECT_EQ(Run({"book", "report", Book(), unwritable}), kExitProblems);
    EXPECT_TRUE(err_.str().starts_with("fitmark-batch: cannot write the report " + unwritable + ": ")) << err_.str();
}
#endif

// Through the program, with the charts.sbx beside it found as fitmark-batch finds it.
TEST_F(BookCommandTest, TheProgramRecordsWithTheChartsBesideIt) {
    const auto run = [&](const std::vector<std::string>& arguments) {
        return test_support::RunProgram(FITMARK_BATCH_PROGRAM, arguments, work_.Folder(), work_.Folder() + "out.txt",
                                        work_.Folder() + "errors.txt");
    };
    EXPECT_EQ(run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12"}), kExitSuccess);
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"), Book() + ": 2026-01-12 recorded, 2 cadets (2 new)\n");
    EXPECT_EQ(run({"book", "import", Book(), Roster("first"), "--date", "2026-01-12"}), kExitProblems);
    EXPECT_EQ(run({"book", "history", Book(), "--cadet", "Doe, Jane"}), kExitSuccess);
    EXPECT_EQ(charts_test::ReadFile(work_.Folder() + "out.txt"),
              "name,gender,date,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "\"Doe, Jane\",F,2026-01-12,100,100,100,100,100,500,Yes,\r\n");
    EXPECT_EQ(run({"book", "dates"}), kExitUsage);
}

}  // namespace
}  // namespace batch
