#pragma once

// A thin layer over SQLite's C interface for the class book: a failed call throws SqliteFailure (with SQLite's
// extended result code and message), which the book's public operations turn into a BookError.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace classbook::sqlite {

struct SqliteFailure {
    int Code = SQLITE_ERROR;  // extended result code
    std::string What;
};

// Throws SqliteFailure for a result code other than SQLITE_OK, SQLITE_ROW and SQLITE_DONE.
void Check(sqlite3* db, int code);

// A file's name as SQLite takes it: in UTF-8, as program text is, and whole from the root, so that a name starting
// "file:" is a file's name and never read as a URI.
std::string FileName(const std::string& path);

// Runs SQL without results (one or more statements).
void Execute(sqlite3* db, std::string_view sql);

// One prepared statement; Step() gives true while there is a row.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds are 1-based, as SQLite counts parameters.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    bool Step();
    // Runs to the end and makes the statement ready to run again with new values.
    void Run();
    void Reset();

    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// The first column of the first row, for a query that gives one value.
std::int64_t QueryInteger(sqlite3* db, std::string_view sql);

// A write transaction: BEGIN IMMEDIATE takes the book's write lock at once (waiting the busy timeout for another
// writer), so a change either runs whole or is refused before it starts. Rolled back unless committed.
class WriteTransaction {
  public:
    explicit WriteTransaction(sqlite3* db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit();

  private:
    sqlite3* db_;
    bool open_ = true;
};

// A read transaction when none is open: the reads inside it see the book as one moment. It ends with the object.
class ReadTransaction {
  public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    sqlite3* db_;
    bool began_ = false;
};

}  // namespace classbook::sqlite
