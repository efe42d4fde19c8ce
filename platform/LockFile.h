#pragma once

// A lock file beside a file that one holder at a time keeps while it works on that file ("class.csv.lock"). Whether a
// holder is alive is the system's own lock on the open lock file, which the system drops when the holding process
// ends, however it ends: a lock file left by a crash is taken over at once, and nothing about the machine, its start
// or its user is needed to tell. So the file holds only what the holder gives it to name itself in a message (its
// process number), is its user's alone (0600), and goes when the holder lets go.

#include <optional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace platform {

class LockFile {
  public:
    enum class Outcome {
        Taken,          // this holder has it now
        HeldByAnother,  // a live holder has it
        CannotLock,     // no lock file can be made or locked there (a read-only folder, a link under its name)
    };

    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock file at the path without waiting, and writes `holder` into it (letting go of one held before).
    Outcome TryLock(const std::string& path, std::string_view holder);
    // Removes the lock file and lets go of it.
    void Release();
    bool Held() const { return handle_.has_value(); }

    // What the holder of the lock file at the path wrote into it; nothing when it cannot be read (on Windows, the
    // system's lock keeps others from reading it).
    static std::optional<std::string> HolderOf(const std::string& path);

  private:
    std::optional<FileHandle> handle_;
    std::string path_;
};

}  // namespace platform
