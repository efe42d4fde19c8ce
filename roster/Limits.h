#pragma once

// The bounds on what the programs read, in one place. Each is far beyond what a class's roster or book holds, and
// keeps the memory a program needs in proportion to the file it reads: what passes one is refused with a message
// that names it, rather than read into memory whatever its size.

#include <cstddef>

namespace roster {

// One line of a roster or of pasted text, its line ends inside quoted fields included: a roster's seven cells
// and a few columns of notes take a few hundred bytes.
inline constexpr std::size_t kMaxLineBytes = 4096;
// One field of such a line.
inline constexpr std::size_t kMaxFieldBytes = 1024;
// A cadet's name, in characters.
inline constexpr std::size_t kMaxNameCharacters = 100;
// The test dates of a class book that a window lists at once and the class trend shows: the latest ones. (Weekly
// tests for ten years are 520 dates.)
inline constexpr std::size_t kMaxDatesListed = 1000;

}  // namespace roster
