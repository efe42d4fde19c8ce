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
// sync, T a truncation, F a sync of the archive's folder; a run of the same letter counts once.
std::string Shape(const std::vector<FileCall>& calls) {
    std::string shape;
    for (const FileCall& call : calls) {
        const char letter = call.What == FileCall::Sync         ? 'S'
                            : call.What == FileCall::Truncate   ? 'T'
                            : call.What == FileCall::FolderSync ? 'F'
                            : call.At >= kTableWidth            ? 'B'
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

    ScratchFolder folder_;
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

TEST_F(Durability, ANewArchiveGetsItsTableWithTheMembersBytesAndItsNameIsSynced) {
    const std::string folder = folder_.Path().string();
    {
        CallRecorder recorder(Cabinet());
        EXPECT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder), kSuccess);
        // The blank table, the bytes, a sync, the folder's sync (the new name); then the entry and a sync.
        EXPECT_EQ(Shape(recorder.Calls()), "EBSFES");
    }
    {
        // The name is there already: the folder is left alone.
        CallRecorder recorder(Cabinet());
        EXPECT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder), kSuccess);
        EXPECT_EQ(Shape(recorder.Calls()), "BSES");
    }
    {
        // A new archive that gets only its blank table, its file refused, reports no success and syncs nothing.
        const std::string other = folder_ / "other.sbx";
        CallRecorder recorder(other);
        EXPECT_EQ(AddFileToCabinet(other, "missing.txt", folder), kUnableToOpenFile);
        EXPECT_EQ(Shape(recorder.Calls()), "E");
    }
}

// The take-back writes the entries' old bytes and hands them to the disk before it cuts the archive, and leaves
// the members' bytes in place when the disk refuses the entries (or their sync).
TEST_F(Durability, TheTableIsRestoredOnTheDiskBeforeTheArchiveIsCut) {
    const std::string folder = folder_.Path().string();
    ASSERT_EQ(AddFileToCabinet(Cabinet(), "one.txt", folder), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    struct OrderCase {
        bool FailOnwards;
        const char* Shape;
    };
    // Calls of an add of two.bin: three ladder chunks, a sync, four entry fields, and the last sync (9), failed.
    for (const OrderCase c : {OrderCase{false, "BSESESTS"}, OrderCase{true, "BSESES"}}) {
        SCOPED_TRACE(c.Shape);
        WriteBytes(Cabinet(), before);
        std::vector<FileCall> tried;
        {
            ScriptedFileSystem files;
            files.FailAt = 9;
            files.FailOnwards = c.FailOnwards;
            EXPECT_EQ(AddFileToCabinet(Cabinet(), "two.bin", folder), kUnableToWriteCabinet);
            tried = files.Tried;
        }
        EXPECT_EQ(Shape(tried), c.Shape);
        if (c.FailOnwards) {
            // The entry stays, pointing at its whole bytes.
            EXPECT_TRUE(VerifyCabinet(Cabinet()).empty());
            EXPECT_EQ(ListCabinet(Cabinet()).Entries.size(), 2u);
        } else {
            EXPECT_EQ(ReadBytes(Cabinet()), before);
        }
    }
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
