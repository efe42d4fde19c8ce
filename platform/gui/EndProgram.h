#pragma once

#include <functional>

namespace platform {

// Ends the process at once with the exit status, without running any window's closing handling.
// With a handler installed (tests), the handler runs instead and this returns,
// so every caller returns straight after calling it; LastEndStatus() gives the status it was called with.
void EndProgram(int exitStatus = 0);
int LastEndStatus();

// An empty handler restores the real end.
void SetEndHandler(std::function<void()> handler);

}  // namespace platform
