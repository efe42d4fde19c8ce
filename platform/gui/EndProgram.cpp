/*
 * Records the status, then runs the installed handler and returns, or ends the process at once.
 */
#include "platform/gui/EndProgram.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::function<void()>& CurrentHandler() {
    static std::function<void()> handler;
    return handler;
}

int lastEndStatus = 0;

}  // namespace

void EndProgram(int exitStatus) {
    lastEndStatus = exitStatus;
    if (CurrentHandler()) {
        CurrentHandler()();
        return;
    }
    // _Exit flushes no streams and runs no atexit handlers, so output is flushed first.
    std::fflush(nullptr);
    std::_Exit(exitStatus);
}

int LastEndStatus() {
    return lastEndStatus;
}

void SetEndHandler(std::function<void()> handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace platform
