// stowbox end to end: the program run as a shell would run it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../archive/ArchiveFixtures.h"
#include "tests/RunProgram.h"

namespace {

using namespace stowbox::testing;
namespace fs = std::filesystem;

struct RunResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

class Stowbox : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(Source());
        WriteBytes(Source() + kSep + "a.txt", "alpha");
        std::string big(100'123, '\0');
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
        WriteBytes(Source() + kSep + "b.bin", big);
        WriteBytes(Source() + kSep + "café.dat", "");
        for (const char* name : {"a.txt", "b.bin", "café.dat"}) {
            SetModified(Source() + kSep + name, LocalTime(2002, 4, 7, 21, 5, 33));
        }
    }

    // Runs stowbox with the arguments in the given working folder.
    RunResult Run(const std::vector<std::string>& arguments, const std::string& workingFolder = "") {
        const std::string folder = workingFolder.empty() ? folder_.Path().string() : workingFolder;
        const int exit =
            test_support::RunProgram(STOWBOX_PROGRAM, arguments, folder, folder_ / "stdout", folder_ / "stderr");
        return {exit, ReadBytes(folder_ / "stdout"), ReadBytes(folder_ / "stderr")};
    }

    std::string Source() const { return folder_ / "src"; }
    std::string Cabinet() const { return folder_ / "set.sbx"; }

    void AddAll() {
        const RunResult added =
            Run({"add", Cabinet(), Source() + kSep + "a.txt", Source() + kSep + "b.bin", "src/café.dat"});
        ASSERT_EQ(added.Exit, 0) << added.Out << added.Err;
        EXPECT_EQ(added.Out, "");
    }

    TempFolder folder_;
};

TEST_F(Stowbox, AddListExtractAndDateRoundTrip) {
    AddAll();
    const RunResult listed = Run({"list", Cabinet()});
    EXPECT_EQ(listed.Exit, 0);
    EXPECT_EQ(listed.Out,
              "a.txt\t5\t6913\t2002-04-07 21:05:33\n"
              "b.bin\t100123\t6918\t2002-04-07 21:05:33\n"
              "café.dat\t0\t107041\t2002-04-07 21:05:33\n");

    const RunResult extracted = Run({"extract", Cabinet(), folder_ / "out"}, "/");
    fs::create_directory(folder_ / "out");
    const RunResult extractedAgain = Run({"extract", Cabinet(), folder_ / "out"});
    EXPECT_EQ(extracted.Exit, 1);  // the folder did not exist yet
    EXPECT_EQ(extractedAgain.Exit, 0);
    EXPECT_EQ(extractedAgain.Out, "Success\n");
    for (const char* name : {"a.txt", "b.bin", "café.dat"}) {
        EXPECT_EQ(ReadBytes(folder_ / ("out/" + std::string(name))), ReadBytes(Source() + kSep + name)) << name;
    }

    fs::create_directory(folder_ / "one");
    EXPECT_EQ(Run({"extract", Cabinet(), folder_ / "one", "b.bin"}).Out, "Success\n");
    EXPECT_EQ(ReadBytes(folder_ / "one/b.bin"), ReadBytes(Source() + kSep + "b.bin"));

    const RunResult dated = Run({"date", Cabinet(), "a.txt"});
    EXPECT_EQ(dated.Exit, 0);
    EXPECT_EQ(dated.Out, "2002-04-07 21:05:33\n");

    const RunResult verified = Run({"verify", Cabinet()});
    EXPECT_EQ(verified.Exit, 0);
    EXPECT_EQ(verified.Out, "");
}

TEST_F(Stowbox, ErrorsArePrintedAndExitOne) {
    const RunResult added = Run({"add", "set.sbx", "src/missing.txt", "src/a.txt"});
    EXPECT_EQ(added.Exit, 1);
    EXPECT_EQ(added.Out, "src/missing.txt: Error: Unable to open file\n");
    EXPECT_EQ(Run({"list", "set.sbx"}).Out, "a.txt\t5\t6913\t2002-04-07 21:05:33\n");  // the good file went in

    const RunResult bareName = Run({"add", "../set.sbx", "b.bin"}, Source());  // a file in the working folder
    EXPECT_EQ(bareName.Exit, 0) << bareName.Out;

    struct ErrorCase {
        std::vector<std::string> Arguments;
        std::string Out;
    };
    const ErrorCase cases[] = {
        {{"date", "set.sbx", "missing"}, "-3\n"},
        {{"date", "none.sbx", "a.txt"}, "-1\n"},
        {{"extract", "none.sbx", "."}, "Error: Unable to open cabinet\n"},
        {{"extract", "set.sbx", ".", "missing"}, "Error: File not found in cabinet\n"},
        {{"list", "none.sbx"}, "Error: Unable to open cabinet\n"},
        {{"verify", "none.sbx"}, "Error: Unable to open cabinet\n"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Arguments.front() + " " + c.Arguments[1]);
        const RunResult result = Run(c.Arguments);
        EXPECT_EQ(result.Exit, 1);
        EXPECT_EQ(result.Out, c.Out);
    }
    EXPECT_FALSE(fs::exists(folder_ / "none.sbx"));
}

TEST_F(Stowbox, ADamagedArchiveIsReportedProblemByProblem) {
    WriteBytes(Cabinet(), RawArchive({RawEntry("one.dat", 10, 6913, "13011999000000"), RawEntry("two.dat", 3, 0)}));
    const RunResult verified = Run({"verify", Cabinet()});
    EXPECT_EQ(verified.Exit, 1);
    EXPECT_EQ(verified.Out,
              "Entry 1: the Stamp field cannot be read\n"
              "Entry 1 (\"one.dat\"): its 10 bytes from position 6913 reach past the cabinet's end at 6912\n"
              "Entry 2 (\"two.dat\"): Offset 0 is no position in the cabinet\n");
    for (const char* command : {"list", "extract"}) {
        const RunResult result =
            command == std::string("list") ? Run({command, Cabinet()}) : Run({command, Cabinet(), "."});
        EXPECT_EQ(result.Exit, 1);
        EXPECT_EQ(result.Out, "Error: Cabinet is damaged\n");
    }
    EXPECT_EQ(Run({"date", Cabinet(), "one.dat"}).Out, "-4\n");
}

TEST_F(Stowbox, WrongCallsPrintTheUsageAndExitTwo) {
    const std::vector<std::string> calls[] = {
        {},
        {"add", "set.sbx"},
        {"list"},
        {"list", "set.sbx", "extra"},
        {"extract", "set.sbx"},
        {"extract", "set.sbx", ""},  // an empty folder would be the file system's root to the library
        {"extract", "set.sbx", "", "a.txt"},
        {"extract", "set.sbx", ".", "a", "b"},
        {"date", "set.sbx"},
        {"verify", "set.sbx", "extra"},
        {"pack", "set.sbx", "a.txt"},
    };
    for (const auto& arguments : calls) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.Exit, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err.rfind("usage: stowbox add ARCHIVE FILE...\n", 0), 0u) << result.Err;
    }
    EXPECT_FALSE(fs::exists(Cabinet()));
}

TEST_F(Stowbox, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        const RunResult result = Run({help});
        EXPECT_EQ(result.Exit, 0);
        EXPECT_EQ(result.Out.rfind("usage: stowbox add ARCHIVE FILE...\n", 0), 0u) << result.Out;
        EXPECT_EQ(result.Err, "");
    }
    const RunResult version = Run({"--version"});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.Out, std::string("stowbox ") + FITMARK_VERSION + "\n");
    EXPECT_EQ(Run({"--version", "extra"}).Exit, 2);
}

}  // namespace
