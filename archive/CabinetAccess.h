#pragma once

// How every operation begins: the archive opened, locked for the operation's whole length, and examined.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/FileIo.h"

namespace stowbox {

// The archive as an operation finds it.
struct CabinetAccess {
    std::unique_ptr<File> Archive;  // open and locked while Status is kSuccess; nothing otherwise
    std::string Status;             // kSuccess, or the status text that refuses the archive
    std::int64_t Length = 0;
    // False for an archive of length 0 and for one that holds only the first bytes of the blank table: no member
    // can be read from either, and an add gives it a whole table.
    bool HasTable = false;
    std::vector<std::string> Damage;  // why a damaged archive is refused, one text each
};

// Opens the archive at the path in the given mode and locks it (shared to read, exclusive to add), waiting at most
// CabinetLockWait() for another process's lock to go; then examines its length and table.
CabinetAccess OpenCabinet(const std::string& path, OpenMode mode, platform::LockKind lock);

}  // namespace stowbox
