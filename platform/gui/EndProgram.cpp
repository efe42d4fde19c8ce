#include "platform/gui/EndProgram.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::function<void()>& CurrentHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void EndProgram() {
    if (CurrentHandler()) {
        CurrentHandler()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void SetEndHandler(std::function<void()> handler) { CurrentHandler() = std::move(handler); }

}  // namespace platform
