#pragma once

// The table as a whole: reading all 128 entries, and the damage that makes an archive unreadable.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/FileIo.h"
#include "archive/Layout.h"
#include "archive/Stowbox.h"

namespace stowbox {

using CabinetTable = std::array<CabinetEntry, layout::kEntryCount>;

// Reads entries 1 to 128 from the archive's current position.
CabinetTable ReadTable(File& archive);

// Every reason, one text each, why the operations refuse an archive of the given non-zero length: a table cut short,
// a field that cannot be decoded, a used entry whose bytes are not all in the archive. Empty for a sound archive.
// Reads only the table, from its first byte; never past the archive's end.
std::vector<std::string> ListTableDamage(File& archive, std::int64_t length);

// Whether an archive shorter than its table holds only the first bytes of the blank table, as a process killed while
// it wrote a new archive's table leaves it. Such an archive holds no member: it counts as empty.
bool HoldsPartOfBlankTable(File& archive, std::int64_t length);

}  // namespace stowbox
