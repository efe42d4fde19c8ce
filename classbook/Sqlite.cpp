/*
 * Wraps SQLite's C calls so that a failing result code is thrown as a SqliteFailure by Check,
 * through which every call here that can fail on its result passes. Statement owns one prepared
 * statement from its construction to sqlite3_finalize in its destructor; Step, Run and Reset drive
 * it, and the column readers read the row Step last reached. WriteTransaction and ReadTransaction
 * tie a BEGIN to an object's life and end it in their destructors, which call sqlite3_exec
 * directly so that nothing is thrown there.
 */
#include "classbook/Sqlite.h"

#include <filesystem>

#include "platform/Paths.h"

namespace classbook::sqlite {

void Check(sqlite3* db, int code) {
    // SQLITE_ROW and SQLITE_DONE are successes of sqlite3_step, so Step passes its code straight
    // through here.
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
    // With no connection to ask, the message comes from the result code alone.
    throw SqliteFailure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::string FileName(const std::string& path) {
    std::error_code error;
    const std::filesystem::path native = platform::NativePath(path);
    // When the absolute form cannot be had, the name is made relative to the current directory
    // behind ".", so it still cannot begin with "file:".
    std::filesystem::path whole = std::filesystem::absolute(native, error);
    if (error) whole = std::filesystem::path(".") / native;
    // The UTF-8 bytes are copied one for one from char8_t into char.
    const std::u8string name = whole.u8string();
    return std::string(name.begin(), name.end());
}

void Execute(sqlite3* db, std::string_view sql) {
    // Copied so that the SQL ends in a NUL, which sqlite3_exec needs and a string_view need not
    // have.
    const std::string text(sql);
    Check(db, sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr));
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // Given the view's length, the SQL needs no NUL at its end; when preparing fails the
    // constructor throws, so no destructor runs.
    Check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    Check(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed string may end before Step runs.
    Check(db_, sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    Check(db_, code);
    return code == SQLITE_ROW;
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // A NULL column reads as empty text; the length comes from sqlite3_column_bytes, so text
    // holding NUL bytes is kept whole.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : "";
}

double Statement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t QueryInteger(sqlite3* db, std::string_view sql) {
    Statement statement(db, sql);
    // A query giving no row reads as 0.
    return statement.Step() ? statement.Integer(0) : 0;
}

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db) {
    Execute(db_, "BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// If COMMIT throws, open_ stays true and the destructor rolls the transaction back.
void WriteTransaction::Commit() {
    Execute(db_, "COMMIT");
    open_ = false;
}

// Inside a transaction already open, began_ stays false, so the destructor leaves that transaction
// to its owner.
ReadTransaction::ReadTransaction(sqlite3* db) : db_(db) {
    // BEGIN fails only inside a transaction, which the check keeps out of.
    began_ = sqlite3_get_autocommit(db_) != 0 && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    if (began_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace classbook::sqlite
