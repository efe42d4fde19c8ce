// The native file layer: what each open mode refuses, and reads that see every write made through the handle.

#include "archive/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArchiveFixtures.h"

namespace {

using namespace stowbox;
using namespace stowbox::testing;
namespace fs = std::filesystem;

// Each test gets a plain file and a folder. Off Windows it also gets a named pipe, a link to the
// plain file, and a link to a name that does not exist.
class NativeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(folder_ / "plain", "plain bytes");
        fs::create_directory(folder_ / "folder");
#ifndef _WIN32  // Windows has no named pipes among files, and links take rights that users do not have
        ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
        fs::create_symlink(folder_ / "plain", folder_ / "link");
        fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
#endif
    }

    // Uses a fresh NativeFileSystem on each call; a null handle means the mode refused the name.
    bool Opens(const std::string& name, OpenMode mode) {
        return NativeFileSystem().Open(folder_ / name, mode) != nullptr;
    }

    ScratchFolder folder_;
};

TEST_F(NativeFiles, EachModeOpensWhatItShould) {
    struct ModeCase {
        const char* Name;
        OpenMode Mode;
        bool Opens;
    };
#ifdef _WIN32
    const ModeCase cases[] = {
        {"plain", OpenMode::Read, true},       {"missing", OpenMode::Read, false},
        {"folder", OpenMode::Read, false},     {"plain", OpenMode::Update, true},
        {"plain", OpenMode::UpdateHere, true}, {"folder", OpenMode::Update, false},
        {"plain", OpenMode::CreateNew, false}, {"fresh", OpenMode::CreateNew, true},
    };
#else
    // Read and Update follow a link to a plain file. UpdateHere refuses every link and the pipe.
    // CreateNew refuses any name already in use, a dangling link's name included.
    const ModeCase cases[] = {
        {"plain", OpenMode::Read, true},          {"missing", OpenMode::Read, false},
        {"folder", OpenMode::Read, false},        {"pipe", OpenMode::Read, false},
        {"link", OpenMode::Read, true},           {"plain", OpenMode::Update, true},
        {"link", OpenMode::Update, true},         {"plain", OpenMode::UpdateHere, true},
        {"link", OpenMode::UpdateHere, false},    {"dangling", OpenMode::UpdateHere, false},
        {"pipe", OpenMode::UpdateHere, false},    {"plain", OpenMode::CreateNew, false},
        {"dangling", OpenMode::CreateNew, false}, {"fresh", OpenMode::CreateNew, true},
    };
#endif
    for (const ModeCase& c : cases) {
        EXPECT_EQ(Opens(c.Name, c.Mode), c.Opens) << c.Name << " in mode " << static_cast<int>(c.Mode);
    }
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));  // nothing was created through the dangling link
    // No open in any mode changed the plain file's bytes.
    EXPECT_EQ(ReadBytes(folder_ / "plain"), "plain bytes");
}

#ifndef _WIN32
TEST_F(NativeFiles, RemovingALinkLeavesItsTarget) {
    // Remove deletes the link itself and reports false for a name that is not there.
    EXPECT_TRUE(NativeFileSystem().Remove(folder_ / "link"));
    EXPECT_FALSE(fs::is_symlink(folder_ / "link"));
    EXPECT_EQ(ReadBytes(folder_ / "plain"), "plain bytes");
    EXPECT_FALSE(NativeFileSystem().Remove(folder_ / "missing"));
}
#endif

TEST_F(NativeFiles, ReadsSeeEveryWriteMadeThroughTheHandle) {
    const auto file = NativeFileSystem().Open(folder_ / "plain", OpenMode::Update);
    char field[5] = {};
    // Because this read fills a buffer beyond the field, the later full read returns "plain BYTES"
    // only if the write at 6 reaches what the handle already holds.
    ASSERT_TRUE(file->Read(field, 5));  // reads ahead past these five bytes
    EXPECT_EQ(std::string(field, 5), "plain");
    ASSERT_TRUE(file->Seek(6));
    ASSERT_TRUE(file->Write("BYTES", 5));
    ASSERT_TRUE(file->Seek(0));
    char all[11] = {};
    ASSERT_TRUE(file->Read(all, 11));
    EXPECT_EQ(std::string(all, 11), "plain BYTES");
    // Reading eleven bytes from 0 leaves the position at the end, and a read asking for more than
    // remains fails.
    EXPECT_EQ(file->Tell(), 11);
    EXPECT_FALSE(file->Read(all, 1));  // the end of the file

    // After the cut to 5 bytes, a 6-byte read from 0 fails, so the handle does not serve bytes
    // from beyond the new end.
    ASSERT_TRUE(file->Truncate(5));
    ASSERT_TRUE(file->Seek(0));
    EXPECT_FALSE(file->Read(all, 6));
    EXPECT_EQ(file->Length(), 5);
    // Close must succeed, and the file read afresh holds only the first five bytes.
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(ReadBytes(folder_ / "plain"), "plain");
}

}  // namespace
