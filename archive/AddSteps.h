#pragma once

// The named steps of an add, on an archive opened for reading and writing.

#include <array>
#include <cstdint>
#include <string>

#include "archive/FileIo.h"
#include "archive/Layout.h"
#include "archive/OleDate.h"

namespace stowbox {

// Writes 128 blank entries from the archive's first byte, on an archive of length 0 or one that holds only the
// first bytes of the blank table, and returns to the first byte.
void InitEmptyTable(File& archive);

// Which of the table's entries hold a member, entry 1 first.
using EntryUse = std::array<bool, layout::kEntryCount>;

// Reads the whole table from the archive's first byte.
EntryUse ReadEntryUse(File& archive);

// The number of the first free entry (1 to 128), or layout::kNoFreeEntry when every entry is used.
int FindFreeEntry(const EntryUse& use);

// Writes an entry at the archive's position: the name (its first 32 characters), the Size, the Offset (the
// 1-based position of the member's first byte) and the Stamp; the name is written last, so that an entry cut off
// while it is filled is still a free one. Leaves the position behind the entry.
void FillEntry(File& archive, const std::string& name, std::int32_t size, std::int32_t offset, OleDate stamp);

}  // namespace stowbox
