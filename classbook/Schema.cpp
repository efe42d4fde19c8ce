#include "classbook/Schema.h"

#include <array>
#include <string>
#include <string_view>

#include "classbook/ClassBook.h"
#include "classbook/Sqlite.h"

namespace classbook::schema {
namespace {

// Version 1: the settings, the cadets, the test dates with their chart edition, and one result a cadet a date
// (the results as typed, the points, total and verdict as scored that day). Dates are YYYY-MM-DD, which sorts as
// the days do.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE book_setting(
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;
INSERT INTO book_setting(name, value) VALUES ('due_months', '6');
CREATE TABLE cadet(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (name <> ''),
    gender TEXT NOT NULL CHECK (gender IN ('M', 'F'))
);
CREATE INDEX cadet_by_name ON cadet(name);
CREATE TABLE test_date(
    id INTEGER PRIMARY KEY,
    day TEXT NOT NULL UNIQUE CHECK (day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    created_by TEXT NOT NULL,
    designed_for TEXT NOT NULL,
    revision TEXT NOT NULL,
    pass_mark INTEGER NOT NULL
);
CREATE TABLE result(
    test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    cadet_id INTEGER NOT NULL REFERENCES cadet(id),
    position INTEGER NOT NULL,
    situps TEXT NOT NULL,
    pullups TEXT NOT NULL,
    pushups TEXT NOT NULL,
    run TEXT NOT NULL,
    jump TEXT NOT NULL,
    situps_points INTEGER NOT NULL,
    pullups_points INTEGER NOT NULL,
    pushups_points INTEGER NOT NULL,
    run_points INTEGER NOT NULL,
    jump_points INTEGER NOT NULL,
    total INTEGER NOT NULL,
    passed INTEGER NOT NULL CHECK (passed IN (0, 1)),
    PRIMARY KEY (test_date_id, cadet_id)
) WITHOUT ROWID;
CREATE INDEX result_by_cadet ON result(cadet_id, test_date_id);
)sql";

// Version 2: the rows of a date that are not a scored result yet, as the class sheet keeps them while they are
// typed: the cadet once the row names one (else the name and gender as typed) and the results as typed. They share
// the date's positions with its results.
constexpr std::string_view kVersion2 = R"sql(
CREATE TABLE draft_row(
    test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    cadet_id INTEGER REFERENCES cadet(id),
    name TEXT NOT NULL,
    gender TEXT NOT NULL,
    situps TEXT NOT NULL,
    pullups TEXT NOT NULL,
    pushups TEXT NOT NULL,
    run TEXT NOT NULL,
    jump TEXT NOT NULL
);
CREATE INDEX draft_row_by_date ON draft_row(test_date_id, position);
CREATE INDEX draft_row_by_cadet ON draft_row(cadet_id);
)sql";

constexpr std::array<std::string_view, kSchemaVersion> kSteps = {kVersion1, kVersion2};

}  // namespace

int BookVersion(sqlite3* db) {
    return static_cast<int>(sqlite::QueryInteger(db, "PRAGMA user_version"));
}

void Migrate(sqlite3* db) {
    if (BookVersion(db) >= kSchemaVersion) return;
    for (;;) {
        sqlite::WriteTransaction transaction(db);
        // Read under the write lock: another program may have brought the book up while this one waited for it.
        const int version = BookVersion(db);
        if (version >= kSchemaVersion) return;
        // No program writes a version below 0 (user_version is a signed number): the file is none of ours.
        if (version < 0) throw sqlite::SqliteFailure{SQLITE_NOTADB, "a negative layout version"};
        if (version == 0) sqlite::Execute(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
        sqlite::Execute(db, kSteps[static_cast<std::size_t>(version)]);
        sqlite::Execute(db, "PRAGMA user_version = " + std::to_string(version + 1));
        transaction.Commit();
    }
}

}  // namespace classbook::schema
