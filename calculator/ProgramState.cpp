/*
 * Defines the shared grading record, and the exit flag starting cleared.
 */
#include "calculator/ProgramState.h"

namespace calculator {

charts::Results EnteredResults;
bool ExitRequested = false;

}  // namespace calculator
