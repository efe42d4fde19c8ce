#pragma once

// The archive operations: read every member, one member or one member's date, and add a file.
// Paths and names are program text; folders may come with or without their trailing separator.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/OleDate.h"

namespace stowbox {

// One table entry as read.
struct CabinetEntry {
    std::string Name;
    std::int32_t Size = 0;
    std::int32_t Offset = 0;
    OleDate Stamp;
};

// The status texts; callers compare the whole text.
inline constexpr char kSuccess[] = "Success";
inline constexpr char kUnableToOpenCabinet[] = "Error: Unable to open cabinet";
inline constexpr char kCabinetIsEmpty[] = "Error: Cabinet is empty";
inline constexpr char kFileNotFound[] = "Error: File not found in cabinet";
inline constexpr char kUnableToOpenFile[] = "Error: Unable to open file";
inline constexpr char kFileTableFull[] = "Error: File table full";
// The table is cut short, holds a field that cannot be decoded, or has a used entry whose bytes are not all in
// the archive. Every operation refuses such an archive before it writes anything.
inline constexpr char kCabinetIsDamaged[] = "Error: Cabinet is damaged";
// A write to the archive failed during an add; the archive is as it was before the add. Only when the disk refuses
// the writes that take the add back as well do the file's bytes stay behind the table, and its entry with them when
// it had been written: the archive is sound either way, every member in it whole.
inline constexpr char kUnableToWriteCabinet[] = "Error: Unable to write cabinet";
// The add would take the archive past 2,147,483,647 bytes, the most its Offset and Size fields can address.
inline constexpr char kCabinetSizeLimit[] = "Error: Cabinet size limit reached";
// Another process kept the archive locked (adding to it, or reading it while this one would add) for the whole
// wait; the archive is as that process leaves it, and this operation changed nothing.
inline constexpr char kCabinetInUse[] = "Error: Cabinet is in use";
// The file's last-modified date lies outside the years 100 to 9999 that a Stamp can hold.
inline constexpr char kFileDateOutOfRange[] = "Error: File date out of range";

// GetCabinetFileDate's signals, in the order of the status texts they stand for.
inline constexpr OleDate kDateUnableToOpenCabinet{-1.0};
inline constexpr OleDate kDateCabinetIsEmpty{-2.0};
inline constexpr OleDate kDateFileNotFound{-3.0};
inline constexpr OleDate kDateCabinetIsDamaged{-4.0};
inline constexpr OleDate kDateCabinetInUse{-5.0};

std::string ExtractAllFiles(const std::string& cabinetPath, const std::string& folder);
std::string ExtractOneFile(const std::string& cabinetPath, const std::string& name, const std::string& folder);
OleDate GetCabinetFileDate(const std::string& cabinetPath, const std::string& name);
std::string AddFileToCabinet(const std::string& cabinetPath, const std::string& name, const std::string& folder);

// One file to add: its name, which becomes the member's, and the folder that holds it.
struct FileToAdd {
    std::string Name;
    std::string Folder;
};

// Adds the files in order, each as AddFileToCabinet would, and gives one status text per file. The archive is
// opened, locked and its table read once for all of them; their bytes are appended one after another and handed to
// the disk, then their entries are written and handed to the disk. When that last step fails, every file that had
// got so far is refused with "Error: Unable to write cabinet" and the archive is as before (see that status for a
// disk that refuses the take-back too).
std::vector<std::string> AddFilesToCabinet(const std::string& cabinetPath, const std::vector<FileToAdd>& files);

// ExtractAllFiles' work in parts, for callers that show it otherwise than as one text.
struct ExtractionReport {
    std::string Status;                  // kSuccess once the table was read, else the status text that refuses it
    std::vector<std::string> Unwritten;  // each member's path (folder and name) that could not be written
    // The names of the used entries after the first free one, which the extraction of every member never reaches.
    std::vector<std::string> LeftOut;
};
ExtractionReport ExtractEveryMember(const std::string& cabinetPath, const std::string& folder);

// The used entries of an archive in table order, or the status text that refuses it.
struct CabinetListing {
    std::string Status;
    std::vector<CabinetEntry> Entries;
    std::vector<int> Numbers;  // each listed entry's number in the table, 1 to 128
};
CabinetListing ListCabinet(const std::string& cabinetPath);

// The member name that the table keeps for a file's name: its first 32 characters, without trailing spaces; nothing
// when the code page cannot hold it. Names that differ only behind their 32nd character are one member name.
std::optional<std::string> StoredMemberName(const std::string& name);

// Every problem that makes the reading operations refuse the archive, one text each; empty for a sound archive.
// A missing or empty archive gives its status text as its one problem.
std::vector<std::string> VerifyCabinet(const std::string& cabinetPath);

}  // namespace stowbox
