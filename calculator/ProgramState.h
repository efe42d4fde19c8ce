#pragma once

// Fitmark's program-level record of one grading and its exit flag, shared by the main window
// (which fills them) and the results window (which reads and answers them).

#include "charts/Scoring.h"

namespace calculator {

// Written by the main window's Compute, read by the results window's opening and by its Back.
extern charts::Results EnteredResults;

// Cleared by Compute before the results window opens, set by the results window's Exit, read by
// Compute when that window has closed.
extern bool ExitRequested;

}  // namespace calculator
