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

    ScratchFolder folder_;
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

// Member names and file names with control bytes are printed escaped by every command that shows them: an escape
// sequence never reaches the terminal and a line feed or tab never forges a line or a field.
TEST_F(Stowbox, NamesWithControlBytesArePrintedEscaped) {
    struct NameCase {
        std::string Stored;   // as the table holds it (Windows-1252)
        std::string Printed;  // as stowbox prints it
    };
    const NameCase names[] = {
        {"esc\x1b[2J.txt", "esc\\x1b[2J.txt"},
        {"forged\t1\t6913\nx.txt", "forged\\t1\\t6913\\nx.txt"},
        {"bell\a\r", "bell\\x07\\r"},
        {"osc\x9d"
         "0;x",
         "osc\\xc2\\x9d0;x"},  // an undefined byte of the code page reads as the C1 control U+009D
    };
    std::vector<std::string> entries;
    std::string members;
    std::string listed;
    std::string unwritten;
    const std::string out = folder_ / "out";
    fs::create_directory(out);
    for (const NameCase& name : names) {
        const auto offset = static_cast<std::uint32_t>(6913 + members.size());
        entries.push_back(RawEntry(name.Stored, 1, offset));
        members += "m";
        listed += name.Printed + "\t1\t" + std::to_string(offset) + "\t1899-12-31 00:00:01\n";
        unwritten += "Error: Unable to open file " + out + kSep + name.Printed + "\r\n";
    }
    WriteBytes(Cabinet(), RawArchive(entries, members));

    const RunResult list = Run({"list", Cabinet()});
    EXPECT_EQ(list.Out, listed);
    EXPECT_EQ(list.Exit, 0);
    // No such name is ever written as a file; each one's failure line shows it escaped.
    const RunResult extract = Run({"extract", Cabinet(), out});
    EXPECT_EQ(extract.Out, unwritten);
    EXPECT_EQ(extract.Exit, 1);
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_EQ(Run({"verify", Cabinet()}).Out, "");

    // The damage check names the member.
    WriteBytes(Cabinet(), RawArchive({RawEntry(names[1].Stored, 10, 6913)}));
    const RunResult verify = Run({"verify", Cabinet()});
    EXPECT_EQ(verify.Out, "Entry 1 (\"" + names[1].Printed +
                              "\"): its 10 bytes from position 6913 reach past the cabinet's end at 6912\n");
    EXPECT_EQ(verify.Exit, 1);

#ifndef _WIN32
    // Windows holds no control character in a file name; elsewhere a file's own name prints escaped.
    WriteBytes(Source() + kSep + "new\nline\x1b[0m.txt", "x");
    const RunResult add = Run({"add", "new.sbx", "src/new\nline\x1b[0m.txt"});
    EXPECT_EQ(add.Out, "src/new\\nline\\x1b[0m.txt: Error: Unable to open file\n");
    EXPECT_EQ(add.Exit, 1);
#endif
}

// A used entry after a free one: the extraction of every member stops at the free entry, as the library's rule is,
// and never reaches it; list marks it, verify reports it, and the extraction says so beside its "Success".
TEST_F(Stowbox, AMemberAfterAFreeEntryIsMarkedAndReported) {
    WriteBytes(Cabinet(), RawArchive({RawEntry("one.dat", 3, 6913), kBlankEntry, RawEntry("three.dat", 2, 6916)},
                                     "111"
                                     "33"));
    EXPECT_EQ(Run({"list", Cabinet()}).Out,
              "one.dat\t3\t6913\t1899-12-31 00:00:01\n"
              "three.dat\t2\t6916\t1899-12-31 00:00:01\tafter free entry 2\n");

    const RunResult verify = Run({"verify", Cabinet()});
    EXPECT_EQ(verify.Out,
              "Entry 3 (\"three.dat\"): stands after the free entry 2, where extracting every member stops\n");
    EXPECT_EQ(verify.Exit, 1);

    fs::create_directory(folder_ / "out");
    const RunResult extract = Run({"extract", Cabinet(), folder_ / "out"});
    EXPECT_EQ(extract.Out, "Success\n");
    EXPECT_EQ(extract.Err,
              "stowbox: warning: \"three.dat\" stands after a free entry and was not extracted (see stowbox verify)\n");
    EXPECT_EQ(extract.Exit, 0);
    EXPECT_TRUE(fs::exists(folder_ / "out/one.dat"));
    EXPECT_FALSE(fs::exists(folder_ / "out/three.dat"));
    // By name it is found.
    EXPECT_EQ(Run({"extract", Cabinet(), folder_ / "out", "three.dat"}).Out, "Success\n");
    EXPECT_EQ(ReadBytes(folder_ / "out/three.dat"), "33");

    // Entry 1 free: nothing is extracted at all.
    WriteBytes(Cabinet(), RawArchive({kBlankEntry, RawEntry("two.dat", 3, 6913)}, "222"));
    EXPECT_EQ(Run({"list", Cabinet()}).Out, "two.dat\t3\t6913\t1899-12-31 00:00:01\tafter free entry 1\n");
    EXPECT_EQ(Run({"verify", Cabinet()}).Out,
              "Entry 2 (\"two.dat\"): stands after the free entry 1, where extracting every member stops\n");
    EXPECT_EQ(Run({"extract", Cabinet(), folder_ / "out"}).Err,
              "stowbox: warning: \"two.dat\" stands after a free entry and was not extracted (see stowbox verify)\n");
}

// A name stored already, and a name longer than a member name can be: the add goes on as the library's rule is,
// and says so on standard error; the exit status stays that of the adds.
TEST_F(Stowbox, AddWarnsOfANameStoredTwiceAndOfACutName) {
    const std::string longName = "a-name-of-forty-characters-in-all-ok.txt";  // 40 characters
    const std::string cutName = longName.substr(0, 32);
    WriteBytes(Source() + kSep + longName, "long");
    WriteBytes(Source() + kSep + cutName, "short");
    const std::string src = std::string("src") + kSep;
    AddAll();

    struct WarningCase {
        std::vector<std::string> Files;
        std::string Err;
    };
    const std::string twice = "; extracting or dating that name finds the first one\n";
    const WarningCase cases[] = {
        {{src + "a.txt"},
         "stowbox: warning: " + src + "a.txt: the archive already holds a member named \"a.txt\"" + twice},
        {{src + longName},
         "stowbox: warning: " + src + longName + ": stored as \"" + cutName +
             "\", the name cut to its first 32 characters\n"},
        // The cut name meets the one just stored, and then a name given twice in one call.
        {{src + cutName, src + "b.bin", src + "b.bin"},
         "stowbox: warning: " + src + cutName + ": the archive already holds a member named \"" + cutName + "\"" +
             twice + "stowbox: warning: " + src + "b.bin: the archive already holds a member named \"b.bin\"" + twice +
             "stowbox: warning: " + src + "b.bin: the archive already holds a member named \"b.bin\"" + twice},
        // A refused file warns of nothing.
        {{src + "missing.txt"}, ""},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.Files.front());
        std::vector<std::string> arguments{"add", "set.sbx"};
        arguments.insert(arguments.end(), c.Files.begin(), c.Files.end());
        const RunResult added = Run(arguments);
        EXPECT_EQ(added.Err, c.Err);
        EXPECT_EQ(added.Exit, c.Files.front() == src + "missing.txt" ? 1 : 0) << added.Out;
    }
    // The first copy stays the one found by name.
    fs::create_directory(folder_ / "one");
    EXPECT_EQ(Run({"extract", "set.sbx", folder_ / "one", cutName}).Out, "Success\n");
    EXPECT_EQ(ReadBytes(folder_ / ("one/" + cutName)), "long");
}

// The archive is the add's output, never one of its inputs: added to itself it is refused like a file that cannot be
// opened, and a new archive named twice is not left behind.
TEST_F(Stowbox, TheArchiveIsNeverAddedToItself) {
    AddAll();
    const std::string before = ReadBytes(Cabinet());
    const RunResult itself = Run({"add", Cabinet(), Cabinet(), "set.sbx"});
    EXPECT_EQ(itself.Exit, 1);
    EXPECT_EQ(itself.Out, Cabinet() + ": Error: Unable to open file\nset.sbx: Error: Unable to open file\n");
    EXPECT_EQ(ReadBytes(Cabinet()), before);

    const std::string fresh = folder_ / "new.sbx";
    EXPECT_EQ(Run({"add", fresh, fresh}).Exit, 1);
    EXPECT_FALSE(fs::exists(fresh));
}

#ifndef _WIN32
// What stowbox prints must not be appended to the archive it reads (">>" in a shell): refused, the archive whole.
TEST_F(Stowbox, OutputSentIntoTheArchiveIsRefused) {
    AddAll();
    const std::string before = ReadBytes(Cabinet());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list", Cabinet()}, {"verify", Cabinet()}, {"date", Cabinet(), "a.txt"}}) {
        std::string command = test_support::QuotedArgument(STOWBOX_PROGRAM);
        for (const std::string& argument : arguments) command += " " + test_support::QuotedArgument(argument);
        command += " >>" + test_support::QuotedPath(Cabinet()) + " 2>" + test_support::QuotedPath(folder_ / "stderr");
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << arguments[0];
        EXPECT_NE(ReadBytes(folder_ / "stderr").find("same file as " + Cabinet()), std::string::npos) << arguments[0];
        EXPECT_EQ(ReadBytes(Cabinet()), before) << arguments[0];
    }
}
#endif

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
