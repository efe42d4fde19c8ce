// An add never leaves a damaged archive: a write or a sync that fails anywhere restores the archive's old bytes,
// and an add that would pass the largest archive is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"
#ifndef _WIN32
#include "tests/FileSizeLimit.h"
#endif

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

constexpr std::int64_t kLargest = 2'147'483'647;

class AddFault : public ::testing::Test {
  protected:
    void SetUp() override {
        // Large enough for several ladder chunks and a single-byte tail.
        std::string bytes(120'007, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 253);
        WriteBytes(folder_ / "big.bin", bytes);
        WriteBytes(folder_ / "small.txt", "small");
    }

    std::string Cabinet() const { return folder_ / "a.sbx"; }
    std::string Add(const std::string& name) { return AddFileToCabinet(Cabinet(), name, folder_.Path().string()); }

    // Fails the Nth write or sync for N = 1, 2, ... until an add gets through; after each failure the archive is as
    // before. Returns the number of writes that the finished add made.
    int FailEveryWrite(const std::optional<std::string>& before) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(failAt);
            std::string status;
            {
                ScriptedFileSystem files;
                files.FailAt = failAt;
                status = Add("big.bin");
                if (files.Calls < failAt) return files.Calls;
            }
            EXPECT_EQ(status, kUnableToWriteCabinet);
            if (before) {
                EXPECT_EQ(ReadBytes(Cabinet()), *before);
            } else {
                EXPECT_FALSE(fs::exists(Cabinet()));
            }
            if (HasFailure()) return -1;
        }
    }

    ScratchFolder folder_;
};

TEST_F(AddFault, FailingAnyWriteIntoAnArchiveWithMembersRestoresIt) {
    ASSERT_EQ(Add("small.txt"), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    fs::copy_file(Cabinet(), folder_ / "reference.sbx");
    ASSERT_EQ(AddFileToCabinet(folder_ / "reference.sbx", "big.bin", folder_.Path().string()), kSuccess);

    // Four ladder chunks and seven single bytes, a sync, the four fields of the entry, a sync.
    EXPECT_EQ(FailEveryWrite(before), 4 + 7 + 1 + 4 + 1);
    EXPECT_EQ(ReadBytes(Cabinet()), ReadBytes(folder_ / "reference.sbx"));
}

TEST_F(AddFault, FailingAnyWriteIntoANewArchiveLeavesNoArchive) {
    // The blank table's 512 fields come first; the new archive's folder is synced after its bytes.
    EXPECT_EQ(FailEveryWrite(std::nullopt), 512 + 4 + 7 + 1 + 1 + 4 + 1);
    EXPECT_EQ(ListCabinet(Cabinet()).Entries.size(), 1u);
}

TEST_F(AddFault, FailingAnyWriteIntoAnEmptyArchiveLeavesItEmpty) {
    WriteBytes(Cabinet(), "");
    EXPECT_EQ(FailEveryWrite(std::string()), 512 + 4 + 7 + 1 + 4 + 1);
}

#ifndef _WIN32
// Windows sets no limit on the size of the files a process writes; the failing writes above stand in.

using test_support::FileSizeLimit;

TEST_F(AddFault, AFileSizeLimitReachedWhileAppendingRestoresTheArchive) {
    ASSERT_EQ(Add("small.txt"), kSuccess);
    const std::string before = ReadBytes(Cabinet());
    std::string status;
    {
        const FileSizeLimit limit(before.size() + 60'000);  // in the middle of the second chunk
        status = Add("big.bin");
    }
    EXPECT_EQ(status, kUnableToWriteCabinet);
    EXPECT_EQ(ReadBytes(Cabinet()), before);
    EXPECT_EQ(Add("big.bin"), kSuccess);
}
#endif

// An archive of the given length: a blank table followed by a hole, which takes no room on the disk.
void MakeSparseArchive(const std::string& path, std::int64_t length) {
    WriteBytes(path, RawArchive({}));
    fs::resize_file(path, static_cast<std::uintmax_t>(length));
}

std::string ReadPrefix(const std::string& path, std::size_t length) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    return bytes;
}

TEST_F(AddFault, AnAddThatWouldPassTheLargestArchiveIsRefused) {
    struct LimitCase {
        std::int64_t Length;
        std::string Content;
        const char* Status;
    };
    const LimitCase cases[] = {
        {kLargest - 1, "1", kSuccess},            // the last byte; Offset 2,147,483,647
        {kLargest - 1, "12", kCabinetSizeLimit},  // one byte too many
        {kLargest - 1, "", kSuccess},             // an empty member's Offset still fits
        {kLargest, "", kCabinetSizeLimit},        // ... but not here
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + " + " + std::to_string(c.Content.size()));
        MakeSparseArchive(Cabinet(), c.Length);
        WriteBytes(folder_ / "member", c.Content);
        EXPECT_EQ(Add("member"), c.Status);
        if (c.Status == std::string(kSuccess)) {
            const CabinetListing listing = ListCabinet(Cabinet());
            ASSERT_EQ(listing.Entries.size(), 1u);
            EXPECT_EQ(listing.Entries[0].Offset, c.Length + 1);
        } else {
            EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(Cabinet())), c.Length);
            EXPECT_EQ(ReadPrefix(Cabinet(), 6912), RawArchive({}));
        }
    }
}

TEST_F(AddFault, ANewArchiveIsNotCreatedForAFileThatCannotFit) {
    // The most a first member can hold is the largest archive less its table; one byte more is refused.
    fs::resize_file(folder_ / "big.bin", static_cast<std::uintmax_t>(kLargest - 6912 + 1));
    EXPECT_EQ(Add("big.bin"), kCabinetSizeLimit);
    EXPECT_FALSE(fs::exists(Cabinet()));
    WriteBytes(Cabinet(), "");
    EXPECT_EQ(Add("big.bin"), kCabinetSizeLimit);
    EXPECT_EQ(fs::file_size(Cabinet()), 0u);
}

}  // namespace
