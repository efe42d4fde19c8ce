#pragma once

// The named steps of an add, on an archive opened for reading and writing.

#include <cstdint>
#include <string>

#include "archive/FileIo.h"
#include "archive/OleDate.h"

namespace stowbox {

// Writes 128 blank entries from the archive's first byte, which must be its end (an archive of length 0), and
// returns to the first byte.
void InitEmptyTable(File& archive);

// From the archive's first byte, reads entries until the first free one and returns to its first byte; gives its
// number (1 to 128), or layout::kNoFreeEntry, positioned behind the table, when every entry is used.
int FindFreeEntry(File& archive);

// Writes an entry at the archive's position: the name (its first 32 characters), the Size, the Offset (the
// 1-based position of the member's first byte) and the Stamp; the name is written last, so that an entry cut off
// while it is filled is still a free one. Leaves the position behind the entry.
void FillEntry(File& archive, const std::string& name, std::int32_t size, std::int32_t offset, OleDate stamp);

}  // namespace stowbox
