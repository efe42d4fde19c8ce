#pragma once

#include <functional>

namespace platform {

// Ends the process at once, without running any window's closing handling.
// With a handler installed (tests), the handler runs instead and this returns,
// so every caller returns straight after calling it.
void EndProgram();

// An empty handler restores the real end.
void SetEndHandler(std::function<void()> handler);

}  // namespace platform
