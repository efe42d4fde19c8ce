// An add that reports "Success" survives a power cut: the members' bytes reach the disk before their entries are
// written, and the entries before the status is given. A failed sync is a failed write (see the fault tests, which
// fail every write and every sync in turn).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;

constexpr std::int64_t kTableWidth = 128 * 54;

// The archive's calls as letters: B a write of members' bytes (behind the table), E a write into the table, S a
// sync; a run of the same letter counts once.
std::string Shape(const std::vector<FileCall>& calls) {
    std::string shape;
    for (const FileCall& call : calls) {
        const char letter = call.What == FileCall::Sync       ? 'S'
                            : call.What == FileCall::Truncate ? 'T'
                            : call.At >= kTableWidth          ? 'B'
                                                              : 'E';
        if (shape.empty() || shape.back() != letter) shape += letter;
    }
    return shape;
}

class Durability : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(folder_ / "one.txt", "first member");
        WriteBytes(folder_ / "two.bin", std::string(70'000, 'x'));
    }
    std::string Cabinet() const { return folder_ / "cabinet.sbx"; }

    TempFolder folder_;
};

TEST_F(Durability, BytesThenSyncThenEntriesThenSyncThenSuccess) {
    const std::string folder = folder_.Path().string();
    ASSERT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder), kSuccess);
    {
        CallRecorder recorder(Cabinet());
        EXPECT_EQ(AddFileToCabinet(Cabinet(), "two.bin", folder), kSuccess);
        EXPECT_EQ(Shape(recorder.Calls()), "BSES");
    }
    {
        // Many files: all their bytes, one sync, all their entries, one sync.
        CallRecorder recorder(Cabinet());
        EXPECT_EQ(AddFilesToCabinet(Cabinet(), {{"one.txt", folder}, {"two.bin", folder}, {"one.txt", folder}}),
                  std::vector<std::string>(3, kSuccess));
        EXPECT_EQ(Shape(recorder.Calls()), "BSES");
        EXPECT_EQ(std::count_if(recorder.Calls().begin(), recorder.Calls().end(),
                                [](const FileCall& call) { return call.What == FileCall::Sync; }),
                  2);
    }
    EXPECT_EQ(ListCabinet(Cabinet()).Entries.size(), 5u);
}

TEST_F(Durability, ANewArchiveGetsItsTableWithTheMembersBytes) {
    CallRecorder recorder(Cabinet());
    EXPECT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder_.Path().string()), kSuccess);
    // The blank table, the bytes, a sync; then the entry and a sync.
    EXPECT_EQ(Shape(recorder.Calls()), "EBSES");
}

TEST_F(Durability, AFailedSyncTakesTheAddBack) {
    const std::string folder = folder_.Path().string();
    ASSERT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    // Calls of an add of two.bin: one ladder chunk of 50,000, one of 10,000 and one of 10,000; a sync; four entry
    // fields; a sync.
    for (const int failAt : {4, 9}) {
        SCOPED_TRACE(failAt);
        ScriptedFileSystem files;
        files.FailAt = failAt;
        EXPECT_EQ(AddFileToCabinet(Cabinet(), "two.bin", folder), kUnableToWriteCabinet);
        EXPECT_EQ(ReadBytes(Cabinet()), before);
    }
}

}  // namespace
