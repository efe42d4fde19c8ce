// A process killed in the middle of an add leaves the archive as the add's writes so far made it. Every such
// state, cut after each write and after every byte that a write adds to the archive's length, reads back as the
// members before the add or as the members after it, never as a member whose bytes are not all there; and a
// further add to it still succeeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

constexpr std::size_t kTableWidth = 128 * 54;

void Apply(std::string& archive, const FileCall& write, std::size_t count) {
    const auto at = static_cast<std::size_t>(write.At);
    if (archive.size() < at + count) archive.resize(at + count);
    archive.replace(at, count, write.Bytes, 0, count);
}

// The archive as a kill would leave it: before the add's first write, after each write, and, where a write
// lengthens the archive, after each byte of it. An archive that the add created starts as an empty file.
std::vector<std::string> KilledStates(const std::string& before, const std::vector<FileCall>& calls) {
    std::vector<std::string> states{before};
    std::string archive = before;
    for (const FileCall& write : calls) {
        if (write.What != FileCall::Write) continue;
        for (std::size_t count = 1; count < write.Bytes.size(); ++count) {
            if (static_cast<std::size_t>(write.At) + count <= archive.size()) continue;
            std::string cut = archive;
            Apply(cut, write, count);
            states.push_back(std::move(cut));
        }
        Apply(archive, write, write.Bytes.size());
        states.push_back(archive);
    }
    return states;
}

bool SameEntries(const std::vector<CabinetEntry>& a, const std::vector<CabinetEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CabinetEntry& x, const CabinetEntry& y) {
        return x.Name == y.Name && x.Size == y.Size && x.Offset == y.Offset && x.Stamp == y.Stamp;
    });
}

struct SweepCase {
    const char* What;
    std::optional<std::vector<std::string>> MembersBefore;  // nothing: no archive before the add
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << sweep.What;
}

class AddCrashSweep : public ::testing::TestWithParam<SweepCase> {
  protected:
    void SetUp() override {
        WriteBytes(folder_ / "first.txt", "first member\n");
        WriteBytes(folder_ / "second.bin", std::string(300, '\x02'));
        // One ladder chunk of 100 and 50 single bytes.
        std::string added(150, '\0');
        for (std::size_t i = 0; i < added.size(); ++i) added[i] = static_cast<char>(i * 7 % 251);
        WriteBytes(folder_ / "added.bin", added);
    }

    std::string Add(const std::string& archive, const std::string& name) {
        return AddFileToCabinet(archive, name, folder_.Path().string());
    }

    // Every used entry's bytes, extracted into a fresh folder, are the member's bytes in the finished archive.
    void ExpectWholeMembers(const std::string& archive, const std::vector<CabinetEntry>& entries,
                            const std::string& finished) {
        const fs::path out = folder_.Path() / "out";
        fs::remove_all(out);
        fs::create_directory(out);
        ASSERT_EQ(ExtractAllFiles(archive, out.string()), kSuccess);
        for (const CabinetEntry& entry : entries) {
            EXPECT_EQ(ReadBytes((out / entry.Name).string()),
                      finished.substr(static_cast<std::size_t>(entry.Offset) - 1, static_cast<std::size_t>(entry.Size)))
                << entry.Name;
        }
    }

    ScratchFolder folder_;
};

TEST_P(AddCrashSweep, EveryCutReadsBackAsTheOldMembersOrTheNewOnes) {
    const SweepCase& sweep = GetParam();
    const std::string archive = folder_ / "cabinet.sbx";
    if (sweep.MembersBefore) {
        WriteBytes(archive, RawArchive({}));
        for (const std::string& name : *sweep.MembersBefore) ASSERT_EQ(Add(archive, name), kSuccess);
    }
    const std::string before = sweep.MembersBefore ? ReadBytes(archive) : "";
    const std::vector<CabinetEntry> oldMembers =
        before.empty() ? std::vector<CabinetEntry>{} : ListCabinet(archive).Entries;
    std::vector<FileCall> calls;
    {
        CallRecorder recorder(archive);
        ASSERT_EQ(Add(archive, "added.bin"), kSuccess);
        calls = recorder.Calls();
    }
    // A successful add never cuts the archive.
    ASSERT_TRUE(
        std::none_of(calls.begin(), calls.end(), [](const FileCall& c) { return c.What == FileCall::Truncate; }));
    const std::string finished = ReadBytes(archive);
    const std::vector<CabinetEntry> newMembers = ListCabinet(archive).Entries;
    ASSERT_EQ(newMembers.size(), oldMembers.size() + 1);

    const std::vector<std::string> states = KilledStates(before, calls);
    for (std::size_t cut = 0; cut < states.size(); ++cut) {
        const std::string& state = states[cut];
        SCOPED_TRACE("cut " + std::to_string(cut) + " of " + std::to_string(states.size()) + ", " +
                     std::to_string(state.size()) + " bytes");
        if (state.size() < kTableWidth) {
            // Killed while a new archive's table was written: it reads as an empty archive. (Read in memory: there
            // is one such cut for every byte of the table. The adds to such an archive are the faults' table's.)
            MemoryFileSystem memory;
            memory.Put(archive, state);
            EXPECT_EQ(ListCabinet(archive).Status, kCabinetIsEmpty);
            continue;
        }
        WriteBytes(archive, state);
        EXPECT_TRUE(VerifyCabinet(archive).empty());
        const CabinetListing listing = ListCabinet(archive);
        ASSERT_EQ(listing.Status, kSuccess);
        EXPECT_TRUE(SameEntries(listing.Entries, oldMembers) || SameEntries(listing.Entries, newMembers));
        ExpectWholeMembers(archive, listing.Entries, finished);
        // The user can go on: the next add succeeds and leaves a sound archive.
        EXPECT_EQ(Add(archive, "second.bin"), kSuccess);
        EXPECT_TRUE(VerifyCabinet(archive).empty());
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, AddCrashSweep,
    ::testing::Values(SweepCase{"WithMembers", std::vector<std::string>{"first.txt", "second.bin"}},
                      SweepCase{"BlankTable", std::vector<std::string>{}}, SweepCase{"New", std::nullopt}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.What; });

}  // namespace
