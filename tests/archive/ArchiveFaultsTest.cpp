// Faults found by trying the operations as a user would, each from a small fixture: a name of blanks, a member with
// the archive's own name extracted beside it, and an archive cut off while its first table was written.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ArchiveFixtures.h"
#include "archive/Stowbox.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

// The first bytes of a blank table, as a kill while a new archive's table was written leaves them.
std::string BlankTablePrefix(std::size_t length) {
    return RawArchive({}).substr(0, length);
}

class ArchiveFaults : public ::testing::Test {
  protected:
    void SetUp() override { PutOk("ok"); }

    // ok.txt, always with one date, so that every add of it gives the same bytes.
    void PutOk(const std::string& bytes) {
        WriteBytes(folder_ / "ok.txt", bytes);
        SetModified(folder_ / "ok.txt", LocalTime(2002, 4, 7, 21, 5, 33));
    }

    std::string Cabinet() const { return folder_ / "cabinet.sbx"; }
    std::string Folder() const { return folder_.Path().string(); }
    std::optional<std::string> Contents() const {
        return fs::exists(Cabinet()) ? std::optional(ReadBytes(Cabinet())) : std::nullopt;
    }

    ScratchFolder folder_;
};

// The archive's bytes after an add to an empty archive of ok.txt.
std::string AddedToEmpty(const std::string& folder) {
    const std::string reference = folder + kSep + "reference.sbx";
    WriteBytes(reference, "");
    EXPECT_EQ(AddFileToCabinet(reference, "ok.txt", folder), kSuccess);
    const std::string bytes = ReadBytes(reference);
    fs::remove(reference);
    return bytes;
}

TEST_F(ArchiveFaults, EachFaultGivesItsStatusAndWritesNothingItShouldNot) {
    const std::string oneMember = RawArchive({RawEntry("ok.txt", 2, 6913)}, "ok");
    const std::string ownName = RawArchive({RawEntry("cabinet.sbx", 4, 6913), RawEntry("ok.txt", 2, 6917)}, "EVILOK");
    const std::string blanks32 = std::string(32, ' ') + "x";
    struct FaultCase {
        const char* What;
        std::optional<std::string> Before;  // the archive before; nothing: no archive
        std::function<std::string()> Run;
        std::string Status;
        std::optional<std::string> After;  // the archive after; nothing: as before
        const char* Written = "ok";        // ok.txt in the folder afterwards
    };
    const FaultCase cases[] = {
        {"a name of blanks into a new archive", std::nullopt,
         [&] { return AddFileToCabinet(Cabinet(), "   ", Folder()); }, kUnableToOpenFile, std::nullopt},
        {"a name of blanks into an empty archive", "", [&] { return AddFileToCabinet(Cabinet(), " ", Folder()); },
         kUnableToOpenFile, std::nullopt},
        {"a name whose first 32 characters are blanks", oneMember,
         [&] { return AddFileToCabinet(Cabinet(), blanks32, Folder()); }, kUnableToOpenFile, std::nullopt},
        {"a member with the archive's own name, extracted beside it", ownName,
         [&] { return ExtractAllFiles(Cabinet(), Folder()); },
         "Error: Unable to open file " + (folder_ / "cabinet.sbx") + "\r", std::nullopt, "OK"},
        {"that member alone", ownName, [&] { return ExtractOneFile(Cabinet(), "cabinet.sbx", Folder()); },
         kUnableToOpenFile, std::nullopt},
        {"an add to a file that holds part of the blank table", BlankTablePrefix(100),
         [&] { return AddFileToCabinet(Cabinet(), "ok.txt", Folder()); }, kSuccess, AddedToEmpty(Folder())},
        {"... of one byte", BlankTablePrefix(1), [&] { return AddFileToCabinet(Cabinet(), "ok.txt", Folder()); },
         kSuccess, AddedToEmpty(Folder())},
        {"reading it", BlankTablePrefix(6911), [&] { return ExtractAllFiles(Cabinet(), Folder()); }, kCabinetIsEmpty,
         std::nullopt},
        {"listing it", BlankTablePrefix(54), [&] { return ListCabinet(Cabinet()).Status; }, kCabinetIsEmpty,
         std::nullopt},
        {"an add to a short file of other bytes", BlankTablePrefix(99) + "x",
         [&] { return AddFileToCabinet(Cabinet(), "ok.txt", Folder()); }, kCabinetIsDamaged, std::nullopt},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(Cabinet());
        if (c.Before) WriteBytes(Cabinet(), *c.Before);
        PutOk("ok");
        EXPECT_EQ(c.Run(), c.Status);
        EXPECT_EQ(Contents(), c.After ? c.After : c.Before);
        EXPECT_EQ(ReadBytes(folder_ / "ok.txt"), c.Written);
    }
}

TEST_F(ArchiveFaults, AnArchiveCutInItsFirstTableCountsAsEmpty) {
    WriteBytes(Cabinet(), BlankTablePrefix(3000));
    EXPECT_EQ(GetCabinetFileDate(Cabinet(), "ok.txt"), kDateCabinetIsEmpty);
    EXPECT_EQ(ExtractOneFile(Cabinet(), "ok.txt", Folder()), kCabinetIsEmpty);
    EXPECT_EQ(VerifyCabinet(Cabinet()), std::vector<std::string>{kCabinetIsEmpty});
    // A refused add leaves it as it was.
    EXPECT_EQ(AddFileToCabinet(Cabinet(), "missing.txt", Folder()), kUnableToOpenFile);
    EXPECT_EQ(ReadBytes(Cabinet()), RawArchive({}));  // the blank table stays, as for an empty archive
}

}  // namespace
