// Folders whose names the ANSI code page cannot hold, and a folder whose paths pass MAX_PATH: the platform's file
// calls reach them, and the command-line tools run from them find their charts and read a roster there.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "platform/FileHandle.h"
#include "platform/FileTime.h"
#include "platform/Paths.h"
#include "platform/WriteTarget.h"
#include "tests/RunProgram.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* What;
    std::string Name;   // program text, UTF-8
    std::wstring Wide;  // the same name as the system holds it
};

const std::string kLongName(245, 'f');

const FolderCase kFolders[] = {
    {"Polish, outside Windows-1252", "\xC5\x81ukasz Fitmark", L"\u0141ukasz Fitmark"},
    {"German, inside Windows-1252", "\xC3\x9C", L"\u00DC"},
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
     L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"},
    {"245 characters, its files' paths past MAX_PATH", kLongName, std::wstring(kLongName.begin(), kLongName.end())},
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(platform::NativePath(path), std::ios::binary) << bytes;
}

class FolderNames : public ::testing::Test {
  protected:
    // The case's folder, made with the C++ library's wide call and checked under its wide name.
    std::string MakeFolder(const FolderCase& c) {
        const std::string folder = scratch_ / c.Name;
        EXPECT_TRUE(fs::create_directory(platform::NativePath(folder)));
        EXPECT_NE(GetFileAttributesW((scratch_.Path() / c.Wide).c_str()), INVALID_FILE_ATTRIBUTES);
        return platform::WithTrailingSeparator(folder);
    }

    test_support::ScratchFolder scratch_;
};

TEST_F(FolderNames, ThePlatformsFileCallsReachTheFolder) {
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.What);
        const std::string folder = MakeFolder(c);
        const std::string file = folder + "situps_m.dat";
        {
            std::optional<platform::FileHandle> handle =
                platform::FileHandle::Open(file, platform::FileAccess::CreateNew);
            ASSERT_TRUE(handle);
            EXPECT_EQ(handle->WriteAt(0, "0 0\r\n", 5), 5);
            EXPECT_TRUE(handle->Close());
        }
        EXPECT_TRUE(platform::PathExists(file));
        EXPECT_TRUE(platform::FileModifiedLocalTime(file).has_value());
        EXPECT_EQ(platform::RefusedWholeFileTarget(file), std::nullopt);
        // The folder itself is found, and refused as no file.
        EXPECT_NE(platform::RefusedWholeFileTarget(scratch_ / c.Name), std::nullopt);
        {
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(platform::OpenStream(file, "rb"),
                                                                         &std::fclose);
            ASSERT_TRUE(stream);
            char bytes[8] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream.get()), 5u);
        }
        EXPECT_EQ(platform::PathText(platform::NativePath(file).parent_path().filename()), c.Name);
        EXPECT_TRUE(platform::RemoveFile(file));
        EXPECT_FALSE(platform::PathExists(file));
    }
}

// The tools copied into the folder, as the portable download is unpacked: fitmark-batch finds the charts.sbx beside
// itself and scores the roster named on its command line; stowbox adds a file named in the folder and lists it as
// UTF-8, as every tool writes its output. Windows starts no program whose own path passes MAX_PATH, nor does its
// command interpreter enter such a folder: the long folder's tools stay where they were built, named its files.
TEST_F(FolderNames, TheToolsRunFromTheFolderOrOnItsFiles) {
    const std::string built = platform::WithTrailingSeparator(
        platform::PathText(platform::NativePath(FITMARK_BATCH_PROGRAM).parent_path().make_preferred()));
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.What);
        const std::string folder = MakeFolder(c);
        const bool inside = c.Name != kLongName;
        const std::string tools = inside ? folder : built;
        for (const char* file : {"fitmark-batch.exe", "stowbox.exe", "charts.sbx"})
            if (inside || file == std::string("charts.sbx"))
                fs::copy_file(platform::NativePath(built + file), platform::NativePath(folder + file));
        Write(folder + "roster.csv", "name,gender,situps,pullups,pushups,run,jump\r\nJohn,M,50,7,40,1:55.5,80\r\n");
        // Each run writes files of its own: Wine may hold the last one's output a moment after it ended.
        const auto run = [&](const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& output) {
            return test_support::RunProgram(tools + program, arguments, inside ? folder : scratch_.Folder(),
                                            scratch_ / (output + ".txt"), scratch_ / (output + "-errors.txt"));
        };
        const auto read = [&](const std::string& output) { return ReadAll(scratch_ / (output + ".txt")); };
        const std::string runs = std::to_string(&c - kFolders);
        const std::string batch = runs + "-batch", add = runs + "-add", list = runs + "-list";

        // Outside the folder, the charts are named as well.
        std::vector<std::string> arguments{folder + "roster.csv"};
        if (!inside) arguments.insert(arguments.begin(), folder + "charts.sbx");
        EXPECT_EQ(run("fitmark-batch.exe", arguments, batch), 0) << ReadAll(scratch_ / (batch + "-errors.txt"));
        EXPECT_EQ(read(batch),
                  "name,gender,situps,pullups,pushups,run,jump,total,passed,distance\r\n"
                  "John,M,120,100,120,100,120,560,Yes,\r\n");

        const std::string member = "\u00DCbung.dat";  // held by Windows-1252, so storable
        Write(folder + member, "x");
        EXPECT_EQ(run("stowbox.exe", {"add", folder + "new.sbx", folder + member}, add), 0)
            << ReadAll(scratch_ / (add + "-errors.txt"));
        EXPECT_EQ(run("stowbox.exe", {"list", folder + "new.sbx"}, list), 0);
        EXPECT_TRUE(read(list).starts_with(member + "\t1\t")) << read(list);
    }
}

}  // namespace
