#pragma once

// The byte layout of a Stowbox archive: a table of 128 entries of 54 bytes, then the members' bytes.
// Positions are 1-based, as the Offset field stores them: position p is the byte at offset p - 1.

#include <array>
#include <cstdint>
#include <limits>

#include "archive/OleDate.h"

namespace stowbox::layout {

inline constexpr int kEntryCount = 128;

// One entry: Name, Size, Offset and Stamp, in this order, without gaps.
inline constexpr int kNameWidth = 32;
inline constexpr int kLongWidth = 4;
inline constexpr int kStampWidth = 14;
inline constexpr int kNameAt = 0;
inline constexpr int kSizeAt = kNameAt + kNameWidth;
inline constexpr int kOffsetAt = kSizeAt + kLongWidth;
inline constexpr int kStampAt = kOffsetAt + kLongWidth;
inline constexpr int kEntryWidth = kStampAt + kStampWidth;
static_assert(kSizeAt == 32 && kOffsetAt == 36 && kStampAt == 40 && kEntryWidth == 54);

inline constexpr std::int64_t kTableWidth = std::int64_t{kEntryCount} * kEntryWidth;
static_assert(kTableWidth == 6912);

// FindFreeEntry's answer when every entry is used.
inline constexpr int kNoFreeEntry = kEntryCount + 1;

// Sizes, Offsets and the archive itself stay within a signed 32-bit integer.
inline constexpr std::int64_t kLargestArchive = std::numeric_limits<std::int32_t>::max();

// The padding of a name field and the value a blank entry's Stamp is written from
// (31 December 1899 00:00:00.864, stored as 00:00:01).
inline constexpr char kNamePad = ' ';
inline constexpr OleDate kBlankStamp{1.00001};

// A copy moves the largest of these chunks that still fits, and single bytes once none fits.
inline constexpr std::array<std::int64_t, 7> kChunkLadder{50'000, 25'000, 10'000, 5'000, 1'000, 500, 100};
inline constexpr std::int64_t kSingleByte = 1;

// The first byte of entry number (1 to kEntryCount), zero-based.
constexpr std::int64_t EntryStart(int number) {
    return std::int64_t{number - 1} * kEntryWidth;
}

}  // namespace stowbox::layout
