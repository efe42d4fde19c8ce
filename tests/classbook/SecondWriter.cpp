// The other program of the class book's tests of two programs at once. It tells the test how far it is, and the
// test tells it when to go on, by making files in a folder they share (classbook_test::Signal):
//
//   classbook_second_writer hold BOOK FOLDER
//     takes the book's write lock with a change under way and makes "holding" (holding "y", or "n" when it could
//     not); keeps the lock until "release" is made, then rolls the change back.
//   classbook_second_writer hold-all BOOK FOLDER
//     the same with the book's exclusive lock, as a change holds it while it is written: no one else reads.
//   classbook_second_writer import BOOK FOLDER COUNT
//     opens the book, makes "importing" and records COUNT made-up cadets as the date 2026-02-10 (replacing it), for
//     the test to kill it somewhere in that; makes "imported" once it is recorded, "failed" when it is refused.

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "classbook/ClassBook.h"
#include "classbook/Sqlite.h"
#include "tests/classbook/BookFixtures.h"

namespace {

int HoldLock(const std::string& book, const std::string& folder, const std::string& begin) {
    sqlite3* db = nullptr;
    sqlite3_open(classbook::sqlite::FileName(book).c_str(), &db);
    const int held =
        sqlite3_exec(db, (begin + "; UPDATE cadet SET name = name || '!'").c_str(), nullptr, nullptr, nullptr);
    classbook_test::Signal(folder, "holding", held == SQLITE_OK ? "y" : "n");
    const bool released = classbook_test::WaitForSignal(folder, "release").has_value();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return held == SQLITE_OK && released ? 0 : 1;
}

int Import(const std::string& path, const std::string& folder, int count) {
    std::vector<roster::ScoredCadet> cadets;
    for (int i = 0; i < count; ++i) cadets.push_back(classbook_test::Woman("Large " + std::to_string(i), 90 + i % 30));
    classbook::Result<classbook::ClassBook> book = classbook::ClassBook::Open(path);
    auto* open = std::get_if<classbook::ClassBook>(&book);
    if (!open) return 1;
    classbook_test::Signal(folder, "importing", "");
    const auto imported = open->ImportRoster(classbook_test::Day("2026-02-10"), classbook_test::kEdition, cadets, true);
    if (!std::holds_alternative<classbook::ImportSummary>(imported)) {
        // Said, so that a test waiting for the import ends instead of waiting on.
        classbook_test::Signal(folder, "failed", std::get<classbook::BookError>(imported).Message);
        return 1;
    }
    classbook_test::Signal(folder, "imported", "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "hold") return HoldLock(arguments[1], arguments[2], "BEGIN IMMEDIATE");
    if (arguments.size() == 3 && arguments[0] == "hold-all")
        return HoldLock(arguments[1], arguments[2], "BEGIN EXCLUSIVE");
    if (arguments.size() == 4 && arguments[0] == "import")
        return Import(arguments[1], arguments[2], std::atoi(arguments[3].c_str()));
    return 2;
}
