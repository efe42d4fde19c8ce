/*
 * Drives AddSelectedFiles against an archive in the fixture's folder and checks two things: the
 * messages and program ends the fixture records, and the archive's bytes. The archive is read
 * directly as a table of 128 entries of 54 bytes, then the members' bytes. Each entry holds a name
 * in its first 32 bytes and a four-byte offset at byte 36. UsedEntries and Names turn those bytes
 * into the lists the tests compare. The cases cover a new archive, missing and oddly named inputs,
 * a full table, an archive that cannot be opened or is damaged, and, on POSIX, a write cut short
 * by a file size limit.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "AdderTestSupport.h"
#include "adder/mStowadd.h"
#include "archive/Stowbox.h"
#ifndef _WIN32
#include "tests/FileSizeLimit.h"
#endif

namespace stowadd {
namespace {

// 128 entries of 54 bytes make a table of 6912 bytes, and the members' bytes follow it.
constexpr int kEntryWidth = 54;
constexpr int kEntryCount = 128;
constexpr int kTableWidth = kEntryWidth * kEntryCount;
constexpr int kNameWidth = 32;
constexpr int kOffsetField = 36;

// The table entries of an archive, read straight from its bytes.
struct Entry {
    QString name;
    quint32 offset;
};

// Walks the table entry by entry and stops at the end of the table, at the end of the bytes, or at
// the first entry whose name comes out empty. A truncated archive therefore yields only its whole
// entries.
std::vector<Entry> UsedEntries(const QByteArray& archive) {
    std::vector<Entry> used;
    for (int start = 0; start + kEntryWidth <= kTableWidth && start + kEntryWidth <= archive.size();
         start += kEntryWidth) {
        const QString name = QString::fromLatin1(archive.mid(start, kNameWidth)).trimmed();
        if (name.isEmpty()) break;
        const auto* offset = reinterpret_cast<const unsigned char*>(archive.constData() + start + kOffsetField);
        // The offset is assembled most significant byte first.
        used.push_back({name, (quint32(offset[0]) << 24) | (offset[1] << 16) | (offset[2] << 8) | offset[3]});
    }
    return used;
}

std::vector<QString> Names(const std::vector<Entry>& entries) {
    std::vector<QString> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

class BatchAdd : public ::testing::Test {
  protected:
    // Both read the same file name, so a test that writes charts.sbx itself replaces what
    // AddSelectedFiles opens.
    std::string Archive() const { return folder.file("charts.sbx").toStdString(); }
    QByteArray ArchiveBytes() const { return test::ReadBytes(folder.file("charts.sbx")); }

    test::Folder folder;
    test::Recorder recorder;
};

TEST_F(BatchAdd, OneFileIntoANewArchive) {
    const QByteArray contents = "sit-ups chart";
    folder.write("situps_m.dat", contents);
    folder.write("charts.sbx", "");  // as the start-up leaves a new archive

    AddSelectedFiles(Archive(), folder.withSeparator(), {"situps_m.dat"});

    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Successfully added 1 files!"});
    EXPECT_EQ(recorder.Messages[0].title, "Stowadd 1.0");
    EXPECT_EQ(recorder.Messages[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(recorder.Ends, 0);
    const QByteArray archive = ArchiveBytes();
    // One 13-byte member behind the full table gives 6912 + 13 = 6925 bytes.
    ASSERT_EQ(archive.size(), kTableWidth + contents.size());
    const std::vector<Entry> used = UsedEntries(archive);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].name, "situps_m.dat");
    // The member's first byte sits at index 6912, but the stored offset is 6913, one past its
    // zero-based position.
    EXPECT_EQ(used[0].offset, 6913u);
    EXPECT_EQ(archive.mid(kTableWidth), contents);
}

TEST_F(BatchAdd, AFolderWithoutSeparatorGetsOne) {
    folder.write("run.dat", "run");
    // As the browse window hands it over, in the system's own separators.
    AddSelectedFiles(Archive(), QDir::toNativeSeparators(folder.path()).toStdString(), {"run.dat", "gone.dat"});
    EXPECT_EQ(recorder.texts(), (std::vector<QString>{"Unable to open input file " +
                                                          QString::fromStdString(folder.withSeparator()) + "gone.dat!",
                                                      "Successfully added 2 files!"}));
    EXPECT_EQ(Names(UsedEntries(ArchiveBytes())), std::vector<QString>{"run.dat"});
}

// A name with control characters cannot be stored; its message shows them escaped, on the message's one line.
TEST_F(BatchAdd, ANameWithControlCharactersIsShownEscaped) {
    // The failed name still counts toward the reported total of 1.
    AddSelectedFiles(Archive(), folder.withSeparator(), {"two\nlines\x1b[0m.dat"});
    EXPECT_EQ(recorder.texts(),
              (std::vector<QString>{"Unable to open input file " + QString::fromStdString(folder.withSeparator()) +
                                        "two\\nlines\\x1b[0m.dat!",
                                    "Successfully added 1 files!"}));
}

TEST_F(BatchAdd, AFullTableEndsTheRunAfterTheLastEntryIsFilled) {
    folder.write("member.dat", "m");
    // Adding 127 members through the library leaves exactly one free entry.
    for (int i = 0; i < kEntryCount - 1; ++i) {
        ASSERT_EQ(stowbox::AddFileToCabinet(Archive(), "member.dat", folder.withSeparator()), stowbox::kSuccess);
    }
    folder.write("last.dat", "last");
    folder.write("over.dat", "over");

    AddSelectedFiles(Archive(), folder.withSeparator(), {"last.dat", "over.dat"});

    // last.dat takes entry 128 and over.dat finds no room, so only the table-full message appears,
    // with no success message and one end.
    EXPECT_EQ(recorder.texts(),
              std::vector<QString>{"File table full!  You can not have more than 128 files in a Stowbox file!"});
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitFailed);
    const std::vector<Entry> used = UsedEntries(ArchiveBytes());
    ASSERT_EQ(used.size(), 128u);
    EXPECT_EQ(used.back().name, "last.dat");
}

TEST_F(BatchAdd, AFileThatCannotBeOpenedIsReportedWithItsFolderAndCounted) {
    folder.write("first.dat", "first");
    folder.write("third.dat", "third");

    AddSelectedFiles(Archive(), folder.withSeparator(), {"first.dat", "second.dat", "third.dat"});

    const QString inFolder = QString::fromStdString(folder.withSeparator());
    EXPECT_EQ(recorder.texts(), (std::vector<QString>{"Unable to open input file " + inFolder + "second.dat!",
                                                      "Successfully added 3 files!"}));
    EXPECT_EQ(recorder.Ends, 0);
    EXPECT_EQ(Names(UsedEntries(ArchiveBytes())), (std::vector<QString>{"first.dat", "third.dat"}));
}

TEST_F(BatchAdd, AnEmptyNameNamesTheFolderAloneAndIsCounted) {
    folder.write("a.dat", "a");
    // The empty name leaves only the folder in the message, and a name given twice is stored
    // twice.
    AddSelectedFiles(Archive(), folder.withSeparator(), {"a.dat", "", "a.dat"});
    const QString inFolder = QString::fromStdString(folder.withSeparator());
    EXPECT_EQ(recorder.texts(),
              (std::vector<QString>{"Unable to open input file " + inFolder + "!", "Successfully added 3 files!"}));
    EXPECT_EQ(Names(UsedEntries(ArchiveBytes())), (std::vector<QString>{"a.dat", "a.dat"}));
}

TEST_F(BatchAdd, AnArchiveThatCannotBeOpenedEndsTheRun) {
    folder.write("a.dat", "a");
    // A folder stands where the archive file should be; no member is tried and no success message
    // follows.
    const std::string archive = folder.makeFolder("not-a-file.sbx").toStdString();
    AddSelectedFiles(archive, folder.withSeparator(), {"a.dat", "a.dat"});
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Unable to open cabinet!"});
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitFailed);
}

TEST_F(BatchAdd, AnArchiveTheLibraryRefusesIsNamedKeptAsItWasAndEndsTheRun) {
    folder.write("a.dat", "a");
    folder.write("b.dat", "b");
    AddSelectedFiles(Archive(), folder.withSeparator(), {"a.dat"});
    QByteArray damaged = ArchiveBytes();
    damaged.truncate(kTableWidth - 1);  // an archive shorter than its table
    folder.write("charts.sbx", damaged);
    // Clears the first run's messages so that only the second run's are compared.
    recorder.Messages.clear();

    AddSelectedFiles(Archive(), folder.withSeparator(), {"b.dat", "a.dat"});

    const QString file = QString::fromStdString(folder.withSeparator()) + "b.dat";
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Unable to add " + file + " to the cabinet " +
                                                     QString::fromStdString(Archive()) + ": Cabinet is damaged!"});
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitFailed);
    // The refused add leaves the damaged 6911 bytes unchanged.
    EXPECT_EQ(ArchiveBytes(), damaged);
}

// Windows has no file size limit of a process to make a write fail part-way.
#ifndef _WIN32
using test_support::FileSizeLimit;

TEST_F(BatchAdd, AFailedWriteKeepsTheMembersAddedBeforeAndEndsTheRun) {
    const QByteArray small = "small";
    folder.write("small.dat", small);
    folder.write("big.dat", QByteArray(1000, 'b'));
    {
        // The limit of 6912 + 5 + 10 = 6927 bytes lets the table and small.dat (6917 bytes) be
        // written but not big.dat's 1000 bytes. The inner scope lifts the limit before the archive
        // is read back.
        const FileSizeLimit limit(kTableWidth + small.size() + 10);
        AddSelectedFiles(Archive(), folder.withSeparator(), {"small.dat", "big.dat", "small.dat"});
    }
    const QString file = QString::fromStdString(folder.withSeparator()) + "big.dat";
    EXPECT_EQ(recorder.texts(), std::vector<QString>{"Unable to add " + file + " to the cabinet " +
                                                     QString::fromStdString(Archive()) + ": Unable to write cabinet!"});
    EXPECT_EQ(recorder.Ends, 1);
    EXPECT_EQ(platform::LastEndStatus(), kExitFailed);
    const QByteArray archive = ArchiveBytes();
    // The run ends at big.dat, so the second small.dat is never added and the archive stays at
    // 6917 bytes.
    EXPECT_EQ(archive.size(), kTableWidth + small.size());
    EXPECT_EQ(Names(UsedEntries(archive)), std::vector<QString>{"small.dat"});
}
#endif

}  // namespace
}  // namespace stowadd
