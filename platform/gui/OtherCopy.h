#pragma once

// A program that runs once per user brings the copy already running to the front, as Windows programs do, instead
// of starting a second time.

#include <QString>

namespace platform {

// Brings the visible top-level window with this title of another running copy of this program (a process started
// from a program file of the same name) to the front, restored when minimised. False when there is none (another
// user's copy, or one still starting), and always on systems where a program is not to raise another's window, so
// that the caller says why it does not start instead.
bool BringOtherCopyForward(const QString& windowTitle);

}  // namespace platform
