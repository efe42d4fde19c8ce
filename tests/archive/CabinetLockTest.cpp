// Every add holds the archive locked for its whole length, every reading operation holds a shared lock: two adds at
// once run one after the other, a reader never sees half an add, and a lock that stays taken ends the operation with
// its own status, the archive unchanged.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

class CabinetLock : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(Target());
        WriteBytes(folder_ / "one.txt", "one");
        ASSERT_EQ(Add("one.txt"), kSuccess);
        before_ = ReadBytes(Cabinet());
    }

    std::string Cabinet() const { return folder_ / "cabinet.sbx"; }
    std::string Target() const { return folder_ / "out"; }
    std::string Add(const std::string& name) { return AddFileToCabinet(Cabinet(), name, folder_.Path().string()); }

    // A file of its own bytes for each name.
    std::string Bytes(const std::string& name, std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + name.size() * 7 + name[1]) % 251);
        return bytes;
    }

    ScratchFolder folder_;
    std::string before_;
};

// Holds the archive locked through an open file of its own, as another process would.
std::unique_ptr<File> HoldLock(const std::string& path, platform::LockKind kind) {
    auto holder = NativeFileSystem().Open(path, kind == platform::LockKind::Shared ? OpenMode::Read : OpenMode::Update);
    EXPECT_EQ(holder->Lock(kind, milliseconds(0)), platform::LockOutcome::Granted);
    return holder;
}

TEST_F(CabinetLock, ALockHeldForTheWholeWaitEndsTheOperationAndLeavesTheArchive) {
    const ScopedLockWait shortWait(milliseconds(50));
    WriteBytes(folder_ / "two.txt", "two");
    {
        const auto writer = HoldLock(Cabinet(), platform::LockKind::Exclusive);
        EXPECT_EQ(Add("two.txt"), kCabinetInUse);
        EXPECT_EQ(
            AddFilesToCabinet(Cabinet(), {{"two.txt", folder_.Path().string()}, {"one.txt", folder_.Path().string()}}),
            (std::vector<std::string>{kCabinetInUse, kCabinetInUse}));
        // Every reader waits for an add; Fitmark's start unpacks its charts through ExtractAllFiles.
        EXPECT_EQ(ExtractAllFiles(Cabinet(), Target()), kCabinetInUse);
        EXPECT_EQ(ExtractOneFile(Cabinet(), "one.txt", Target()), kCabinetInUse);
        EXPECT_EQ(GetCabinetFileDate(Cabinet(), "one.txt"), kDateCabinetInUse);
        EXPECT_EQ(ListCabinet(Cabinet()).Status, kCabinetInUse);
        EXPECT_EQ(VerifyCabinet(Cabinet()), std::vector<std::string>{kCabinetInUse});
    }
    EXPECT_TRUE(fs::is_empty(Target()));
    {
        // Readers share the archive with each other, never with an add.
        const auto reader = HoldLock(Cabinet(), platform::LockKind::Shared);
        EXPECT_EQ(ExtractOneFile(Cabinet(), "one.txt", Target()), kSuccess);
        EXPECT_EQ(Add("two.txt"), kCabinetInUse);
    }
    EXPECT_EQ(ReadBytes(Cabinet()), before_);
    EXPECT_EQ(Add("two.txt"), kSuccess);
}

#ifndef _WIN32
// Runs the work in a child process; gives a function that waits for it and tells whether it ended well.
std::function<bool()> InChild(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    return [child] {
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
}

// A machine under load can keep one stream of adds waiting behind the other for longer than the usual wait; these
// tests are about what the lock keeps whole, not about how long it waits.
constexpr std::chrono::minutes kPatientWait{5};

TEST_F(CabinetLock, TwoProcessesAddingAtOnceLoseNoMember) {
    const ScopedLockWait patientWait(kPatientWait);
    constexpr int kFilesEach = 20;
    std::vector<std::string> names;
    for (const char* process : {"a", "b"}) {
        for (int n = 0; n < kFilesEach; ++n) {
            names.push_back(std::string(process) + std::to_string(n) + ".bin");
            WriteBytes(folder_ / names.back(), Bytes(names.back(), 150'000 + static_cast<std::size_t>(n)));
        }
    }
    // Each process adds its files one add at a time, so the two streams of adds interleave.
    const auto addHalf = [&](std::size_t first) {
        return [&, first] {
            for (std::size_t i = first; i < first + kFilesEach; ++i) {
                if (Add(names[i]) != kSuccess) return false;
            }
            return true;
        };
    };
    const auto first = InChild(addHalf(0));
    const auto second = InChild(addHalf(kFilesEach));
    EXPECT_TRUE(first());
    EXPECT_TRUE(second());

    EXPECT_TRUE(VerifyCabinet(Cabinet()).empty());
    EXPECT_EQ(ListCabinet(Cabinet()).Entries.size(), 1u + 2 * kFilesEach);
    ASSERT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(Target() + kSep + name), ReadBytes(folder_ / name)) << name;
}

TEST_F(CabinetLock, AReaderBesideAStreamOfAddsNeverSeesHalfAnAdd) {
    const ScopedLockWait patientWait(kPatientWait);
    constexpr int kAdds = 30;
    std::vector<std::string> names;
    for (int n = 0; n < kAdds; ++n) {
        names.push_back("m" + std::to_string(n) + ".bin");
        WriteBytes(folder_ / names.back(), Bytes(names.back(), 60'000));
    }
    // The adds start once the reader has read the archive as it was, so the two always overlap.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const auto adder = InChild([&] {
        char go = 0;
        if (read(started[0], &go, 1) != 1) return false;
        for (const std::string& name : names) {
            if (Add(name) != kSuccess) return false;
        }
        return true;
    });
    // Reads until the adder is done; each read sees the members of some number of whole adds, each member whole.
    int reads = 0;
    for (std::size_t seen = 1; seen < 1 + kAdds; ++reads) {
        const CabinetListing listing = ListCabinet(Cabinet());
        ASSERT_EQ(listing.Status, kSuccess);
        ASSERT_GE(listing.Entries.size(), seen);
        seen = listing.Entries.size();
        if (reads == 0) {
            ASSERT_EQ(write(started[1], "g", 1), 1);
        }
        fs::remove_all(Target());
        fs::create_directory(Target());
        ASSERT_EQ(ExtractAllFiles(Cabinet(), Target()), kSuccess);
        for (const auto& item : fs::directory_iterator(Target())) {
            const std::string name = item.path().filename().string();
            ASSERT_EQ(ReadBytes(item.path().string()), ReadBytes(folder_ / name)) << name;
        }
    }
    EXPECT_TRUE(adder());
    EXPECT_GT(reads, 1);
    close(started[0]);
    close(started[1]);
}
#endif

}  // namespace
