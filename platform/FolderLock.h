#pragma once

#include <string>

namespace platform {

// What an attempt to lock a folder found.
enum class LockOutcome {
    Taken,          // the lock is this holder's now
    HeldByAnother,  // another holder has it
    CannotLock,     // the folder cannot be opened (missing, or not readable): no one can hold it, this one neither
};

// A lock that one holder at a time has on a folder, for as long as it keeps it: a second FolderLock on the same
// folder, in this process or another, is refused. The system drops the lock when the holding process ends, so a
// run that crashed never blocks the next one, and programs that the holder starts do not inherit it.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on the folder without waiting. Only a holder whose lock is Taken may change what the folder
    // holds on the lock's behalf.
    LockOutcome TryLock(const std::string& folder);
    void Release();
    bool Held() const;

  private:
#ifdef _WIN32
    void* handle_ = nullptr;  // a named mutex of the folder
#else
    int descriptor_ = -1;  // the folder, opened and locked
#endif
};

}  // namespace platform
