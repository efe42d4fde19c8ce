// The file handles under the archive: whole-file locks between two opens of one file, identities, positioned
// transfers, and no opening through a link where the archive must not follow one.

#include "platform/FileHandle.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace platform;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FileHandles : public ::testing::Test {
  protected:
    void SetUp() override {
        // A name of its own, so that test runs side by side never meet.
        do {
            folder_ = fs::temp_directory_path() / ("file-handle-test-" + std::to_string(std::random_device{}()));
        } while (!fs::create_directory(folder_));
        std::ofstream(Path("plain"), std::ios::binary) << "plain bytes";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    FileHandle Open(const std::string& name, FileAccess access) {
        auto handle = FileHandle::Open(Path(name), access);
        EXPECT_TRUE(handle) << name;
        return std::move(*handle);
    }

    fs::path folder_;
};

TEST_F(FileHandles, LocksOfTwoOpensOfOneFileExcludeEachOtherUntilClosed) {
    struct LockCase {
        LockKind Held;
        LockKind Asked;
        LockOutcome Outcome;
    };
    const LockCase cases[] = {
        {LockKind::Shared, LockKind::Shared, LockOutcome::Granted},
        {LockKind::Shared, LockKind::Exclusive, LockOutcome::InUse},
        {LockKind::Exclusive, LockKind::Shared, LockOutcome::InUse},
        {LockKind::Exclusive, LockKind::Exclusive, LockOutcome::InUse},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Held) * 10 + static_cast<int>(c.Asked));
        FileHandle holder = Open("plain", FileAccess::Update);
        FileHandle asker = Open("plain", c.Asked == LockKind::Shared ? FileAccess::Read : FileAccess::Update);
        ASSERT_EQ(holder.Lock(c.Held, milliseconds(0)), LockOutcome::Granted);
        EXPECT_EQ(asker.Lock(c.Asked, milliseconds(30)), c.Outcome);
        ASSERT_TRUE(holder.Close());
        EXPECT_EQ(asker.Lock(c.Asked, milliseconds(0)), LockOutcome::Granted);
    }
}

TEST_F(FileHandles, TransfersGoToTheirOffsetAndTheIdentityFollowsTheFile) {
    FileHandle file = Open("plain", FileAccess::Update);
    EXPECT_EQ(file.WriteAt(6, "BYTES", 5), 5);
    char bytes[16] = {};
    EXPECT_EQ(file.ReadAt(0, bytes, sizeof bytes), 11);
    EXPECT_EQ(std::string(bytes, 11), "plain BYTES");
    EXPECT_EQ(file.ReadAt(11, bytes, 1), 0);  // the end
    EXPECT_TRUE(file.SyncData());
    EXPECT_TRUE(file.Truncate(5));
    EXPECT_EQ(file.Length(), 5);

    fs::create_hard_link(Path("plain"), Path("other name"));
    ASSERT_TRUE(file.Identity());
    EXPECT_EQ(IdentityOf(Path("other name")), file.Identity());
    std::ofstream(Path("another"), std::ios::binary) << "x";
    EXPECT_NE(IdentityOf(Path("another")), file.Identity());
    EXPECT_FALSE(IdentityOf(Path("missing")));
    ASSERT_TRUE(file.Close());  // Windows takes a name away only once no handle holds its file
    EXPECT_TRUE(RemoveFile(Path("other name")));
    EXPECT_FALSE(PathExists(Path("other name")));
}

TEST_F(FileHandles, AFolderIsSyncedWhereItExists) {
    std::ofstream(Path("new"), std::ios::binary) << "x";
    EXPECT_TRUE(SyncFolder(Path("")));
#ifndef _WIN32
    // Windows syncs no folder, so it has nothing to refuse.
    EXPECT_FALSE(SyncFolder(Path("missing")));
    EXPECT_FALSE(SyncFolder(Path("new")));  // a file is no folder
#endif
}

#ifdef _WIN32
// A symbolic link to a file that does not exist: no open that must stay in the folder goes through it, and nothing
// is created where it points.
TEST_F(FileHandles, NoOpenInPlaceGoesThroughAReparsePoint) {
    constexpr DWORD kAllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Wine makes a link of its host system, which its own calls do not show as a reparse point.
    if (!CreateSymbolicLinkA(Path("dangling").c_str(), Path("nowhere").c_str(), kAllowUnprivileged) ||
        (GetFileAttributesA(Path("dangling").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
        GetFileAttributesA(Path("dangling").c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "this system makes no symbolic link for this user that it shows as a reparse point";
    }
    EXPECT_FALSE(FileHandle::Open(Path("dangling"), FileAccess::UpdateHere));
    EXPECT_FALSE(FileHandle::Open(Path("dangling"), FileAccess::CreateNew));
    EXPECT_FALSE(PathExists(Path("nowhere")));
    EXPECT_TRUE(RemoveFile(Path("dangling")));
}
#endif

}  // namespace
