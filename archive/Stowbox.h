#pragma once

// The archive operations: read every member, one member or one member's date, and add a file.
// Paths and names are program text; folders may come with or without their trailing separator.

#include <cstdint>
#include <string>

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

std::string ExtractAllFiles(const std::string& cabinetPath, const std::string& folder);
std::string ExtractOneFile(const std::string& cabinetPath, const std::string& name, const std::string& folder);
OleDate GetCabinetFileDate(const std::string& cabinetPath, const std::string& name);
std::string AddFileToCabinet(const std::string& cabinetPath, const std::string& name, const std::string& folder);

}  // namespace stowbox
