// What both systems' file handles share: moving the handle, and the bounded wait for a lock.

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/FileHandle.h"

namespace platform {

namespace {

// Neither system offers a blocking lock with a time limit, so a busy lock is tried again after a short pause that
// grows up to this, which keeps a waiting process cheap and still quick to follow a short add.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{20};

}  // namespace

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, kClosed)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        native_ = std::exchange(other.native_, kClosed);
    }
    return *this;
}

FileHandle::~FileHandle() {
    Close();
}

LockOutcome FileHandle::Lock(LockKind kind, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause = kFirstPause;
    for (;;) {
        const LockOutcome outcome = TryLock(kind);
        if (outcome != LockOutcome::InUse || std::chrono::steady_clock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace platform
