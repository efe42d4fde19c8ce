#pragma once

// Fitmark's own pictures, compiled into the program.

#include <QPixmap>

namespace calculator {

// The picture of the given name ("icon", "compute", "view", "about", "emblem").
QPixmap Artwork(const char* name);

// The program's icon, which is also every window's icon.
QPixmap ProgramIcon();

}  // namespace calculator
