#pragma once

// An SQLite VFS for the class book's tests that fails one chosen write or sync: it passes every call to the
// system's VFS, counts the writes and the syncs of every file (the book and its journal alike), and makes the Nth
// of the chosen kind fail as a disk would (SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC). While a FaultVfs lives it is
// SQLite's default, so the book's own code opens through it.

#include <sqlite3.h>

namespace classbook_test {

class FaultVfs {
  public:
    enum class Kind { Write, Sync };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Fails the Nth call of the kind from now on (counted from 1); 0 fails none.
    void FailAt(Kind kind, int n);
    // Whether the chosen call came and failed.
    bool Failed() const;
    // Opens a book for reading only from now on, as SQLite's own VFS does on a read-only medium (a write-protected
    // stick), where its journal cannot be made either.
    void SetReadOnlyMedium(bool readOnly);

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* system_ = nullptr;
};

}  // namespace classbook_test
