#pragma once

#include <string>

namespace platform {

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

    // Takes the lock on the folder without waiting. False when another holder has it. A folder that cannot be
    // opened is not locked and counts as free: nothing can be made in it either, and the caller finds that out.
    bool TryLock(const std::string& folder);
    void Release();

  private:
#ifdef _WIN32
    void* handle_ = nullptr;  // a named mutex of the folder
#else
    int descriptor_ = -1;  // the folder, opened and locked
#endif
};

}  // namespace platform
