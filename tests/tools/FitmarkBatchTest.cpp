#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/RunProgram.h"
#include "tests/charts/ChartFixtures.h"
#include "tests/charts/PackArchive.h"
#include "tools/fitmark-batch/Batch.h"
#include "tools/fitmark-batch/Roster.h"

namespace batch {
namespace {

namespace fs = std::filesystem;
using charts_test::ScratchFolder;
using charts_test::WriteFile;

// The variable that names the system's temporary folder, for the tool's private folder to go under.
#ifdef _WIN32
constexpr char kTempVariable[] = "TMP";
void SetVariable(const char* name, const char* value) {
    _putenv_s(name, value ? value : "");
}
#else
constexpr char kTempVariable[] = "TMPDIR";
void SetVariable(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
#endif

// The records and problems of a CSV text in one line each: "LINE:[field][field]" or "LINE:!what".
std::vector<std::string> ReadAll(std::string_view text) {
    std::vector<std::string> out;
    CsvReader reader(text);
    while (auto next = reader.Next()) {
        if (const auto* problem = std::get_if<CsvReader::Problem>(&*next)) {
            out.push_back(std::to_string(problem->Line) + ":!" + problem->What);
            continue;
        }
        const CsvRecord& record = std::get<CsvRecord>(*next);
        std::string line = std::to_string(record.Line) + ":";
        for (const std::string& field : record.Fields) line += "[" + field + "]";
        out.push_back(line);
    }
    return out;
}

TEST(CsvReader, FollowsTheQuotingRules) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a,b\r\n\"c,d\",\"e\"\"f\"\r\n", {"1:[a][b]", "2:[c,d][e\"f]"}},
        {"\"x\r\ny\",z\r\nnext,\r\n", {"1:[x\r\ny][z]", "3:[next][]"}},  // a quoted line end; line numbers go on
        {"a\n\n  \r\nb", {"1:[a]", "4:[b]"}},                            // blank lines skipped, LF served
        {"\xEF\xBB\xBFname,x\r\n", {"1:[name][x]"}},                     // byte order mark
        {"\"a\"b,c\r\nd\r\n", {"1:!text follows a closing quote", "2:[d]"}},
        {"a\r\n\"open,\r\nb\r\n", {"1:[a]", "2:!a quoted field is never closed"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ReadAll(text), expected) << text;
}

TEST(ParseRunTime, TotalSecondsOrMinutesAndSeconds) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"105.5", 105.5},      {"1:45.5", 105.5},       {"2:00", 120},          {" 1:45 ", 105},
        {"0:59.9", 59.9},      {"1:60", std::nullopt},  {"a:10", std::nullopt}, {"1:", std::nullopt},
        {":30", std::nullopt}, {"-1:30", std::nullopt}, {"1:-5", std::nullopt}, {"1:2:3", std::nullopt},
        {"", std::nullopt},    {"1,5", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseRunTime(text), expected) << '"' << text << '"';
}

TEST(ParseGender, LettersAndWordsInAnyCase) {
    const std::pair<const char*, std::optional<charts::Gender>> cases[] = {{"M", charts::Gender::Male},
                                                                           {"m", charts::Gender::Male},
                                                                           {"MALE", charts::Gender::Male},
                                                                           {" Female ", charts::Gender::Female},
                                                                           {"f", charts::Gender::Female},
                                                                           {"x", std::nullopt},
                                                                           {"", std::nullopt},
                                                                           {"man", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseGender(text), expected) << text;
}

TEST(ParseCadet, SaysWhatIsWrongWithARow) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"A", "M", "1", "2"}, "wrong number of fields: 4 instead of 7"},
        {{"A", "Q", "1", "2", "3", "4", "5"}, "unknown gender \"Q\" (M, F, male or female)"},
        {{"A", "M", "1", "two", "3", "4", "5"}, "pullups \"two\" is not a number"},
        {{"A", "F", "1", "2", "3", "1:75", "5"}, "run \"1:75\" is not a number"},
        {{"A", "F", "1", "2", "3", "4", ""}, "jump \"\" is not a number"},
    };
    for (const auto& [fields, what] : cases) {
        const auto cadet = ParseCadet(CsvRecord{1, fields});
        ASSERT_TRUE(std::holds_alternative<std::string>(cadet)) << what;
        EXPECT_EQ(std::get<std::string>(cadet), what);
    }
    const auto cadet = ParseCadet(CsvRecord{1, {"A", "female", " 1 ", "2.5", "3", "1:45.5", "70"}});
    ASSERT_TRUE(std::holds_alternative<Cadet>(cadet));
    EXPECT_EQ(std::get<Cadet>(cadet).Results.CadetGender, charts::Gender::Female);
    EXPECT_EQ(std::get<Cadet>(cadet).Results.Values, (std::array<double, 5>{1, 2.5, 3, 105.5, 70}));
}

TEST(CsvField, QuotesOnlyWhenNeeded) {
    EXPECT_EQ(CsvField("Jane"), "Jane");
    EXPECT_EQ(CsvField("Doe, Jane"), "\"Doe, Jane\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

// A chart archive packed from the sample set, a roster, and a temporary folder of the tool's own
// (through TMPDIR) that must be empty again after every run.
class FitmarkBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        charts_test::CopySampleChartSet(source_.Path());
        const char* previous = std::getenv(kTempVariable);
        previousTmp_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        SetVariable(kTempVariable, tmp_.Path().string().c_str());
    }
    void TearDown() override {
        EXPECT_TRUE(fs::is_empty(tmp_.Path())) << "the private temporary folder was left behind";
        SetVariable(kTempVariable, previousTmp_ ? previousTmp_->c_str() : nullptr);
    }

    std::string Archive() const { return work_.Folder() + "charts.sbx"; }
    std::string Roster() const { return work_.Folder() + "roster.csv"; }
    void PackSampleSet() { charts_test::PackArchive(Archive(), source_.Folder(), charts_test::ChartSetNames()); }

    int Run(const std::vector<std::string>& arguments) {
        out_.str("");
        err_.str("");
        return RunBatch(arguments, out_, err_);
    }

    ScratchFolder work_;
    ScratchFolder source_;
    ScratchFolder tmp_;
    std::optional<std::string> previousTmp_;
    std::ostringstream out_;
    std::ostringstream err_;
};

constexpr char kRosterWithOneBadRow[] =
    "name,gender,situps,pullups,pushups,run,jump\r\n"
    "\"Doe, Jane\",female,45,30,40,2:15,70\r\n"
    "John,M,50,7,40,1:55.5,80\r\n"
    "Bad,X,1,2,3,4,5\r\n"
    "Slow,m,20,0,10,180,50\r\n";

TEST_F(FitmarkBatchTest, ScoresEveryReadableRowAndReportsTheRest) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(out_.str(),
              "name,gender,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
              "\"Doe, Jane\",F,120,120,160,100,120,620,Yes,\r\n"
              "John,M,120,100,120,100,120,560,Yes,\r\n"
              "Slow,M,0,0,0,0,0,0,No,500\r\n");
    EXPECT_EQ(err_.str(), Roster() + ":4: unknown gender \"X\" (M, F, male or female)\n");
}

TEST_F(FitmarkBatchTest, CleanRosterExitsZero) {
    PackSampleSet();
    WriteFile(Roster(), "Name,Gender,Situps,Pullups,Pushups,Run,Jump\nA,F,40,25,25,135,64\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitSuccess);
    EXPECT_EQ(out_.str(), std::string(kScoredHeader) + "\r\nA,F,100,100,100,100,100,500,Yes,\r\n");
    EXPECT_EQ(err_.str(), "");
}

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

    WriteFile(Archive(), "");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), corrupt);

    fs::remove(Archive());
    std::vector<std::string> tenOfEleven = charts_test::ChartSetNames();
    tenOfEleven.pop_back();  // no chart list
    charts_test::PackArchive(Archive(), source_.Folder(), tenOfEleven);
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), corrupt);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(FitmarkBatchTest, RosterThatCannotBeUsed) {
    PackSampleSet();
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), "fitmark-batch: cannot read the roster " + Roster() + "\n");

    WriteFile(Roster(), "name,gender,situps\r\nA,M,1\r\n");
    EXPECT_EQ(Run({Archive(), Roster()}), kExitProblems);
    EXPECT_EQ(err_.str(), Roster() + ":1: the roster must begin with the header " + kRosterHeader + "\n");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(FitmarkBatchTest, CheckFindsNothingInTheSampleSet) {
    PackSampleSet();
    EXPECT_EQ(Run({"--check", Archive()}), kExitSuccess);
    EXPECT_EQ(out_.str(), Archive() + ": the chart set has no problems\n");
}

TEST_F(FitmarkBatchTest, CheckGivesOneLinePerProblem) {
    for (const auto& entry : fs::directory_iterator(charts_test::kChartFixtures + "/damaged_set"))
        fs::copy_file(entry.path(), source_.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
    std::vector<std::string> names = charts_test::ChartSetNames();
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

    EXPECT_EQ(Run({"--check", work_.Folder() + "none.sbx"}), kExitProblems);
    EXPECT_EQ(out_.str(), work_.Folder() + "none.sbx: Error: Unable to open cabinet\n");
}

TEST_F(FitmarkBatchTest, WrongCommandLineShowsUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"only.sbx"}, {"--check"}, {"--score", "a", "b"}, {"-x", "roster.csv"}}) {
        EXPECT_EQ(Run(arguments), kExitUsage);
        EXPECT_TRUE(err_.str().starts_with("usage: fitmark-batch")) << err_.str();
    }
}

TEST_F(FitmarkBatchTest, ProgramPrintsTheScoredRosterAndExitsOneForTheBadRow) {
    PackSampleSet();
    WriteFile(Roster(), kRosterWithOneBadRow);
    const std::string output = work_.Folder() + "out.csv";
    EXPECT_EQ(test_support::RunProgram(FITMARK_BATCH_PROGRAM, {Archive(), Roster()}, work_.Folder(), output,
                                       work_.Folder() + "errors.txt"),
              kExitProblems);
    EXPECT_TRUE(charts_test::ReadFile(output).starts_with(std::string(kScoredHeader) + "\r\n\"Doe, Jane\",F,"));
}

}  // namespace
}  // namespace batch
