#include "classbook/Schema.h"

#include <array>
#include <initializer_list>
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

// Version 3: one table for every row of a date, scored or not, keyed by its place so that no two rows share one,
// and a cadet at most once a date. A row that is a result carries its points, total and verdict; any other row
// has none. A row that names a cadet shows the cadet's name and gender and keeps none of its own. The rows of
// both earlier tables move in, numbered afresh in their order (a result before a row kept as typed at the same
// place, rows kept as typed at one place in the order they were added); a second row of one cadet on a date keeps
// the cadet's name and gender as typed instead of the cadet.
constexpr std::string_view kVersion3 = R"sql(
CREATE TABLE date_row(
    test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    cadet_id INTEGER REFERENCES cadet(id),
    name TEXT NOT NULL,
    gender TEXT NOT NULL,
    situps TEXT NOT NULL,
    pullups TEXT NOT NULL,
    pushups TEXT NOT NULL,
    run TEXT NOT NULL,
    jump TEXT NOT NULL,
    situps_points INTEGER,
    pullups_points INTEGER,
    pushups_points INTEGER,
    run_points INTEGER,
    jump_points INTEGER,
    total INTEGER,
    passed INTEGER CHECK (passed IN (0, 1)),
    CHECK (total IS NULL OR cadet_id IS NOT NULL),
    CHECK ((total IS NULL AND passed IS NULL AND situps_points IS NULL AND pullups_points IS NULL AND
            pushups_points IS NULL AND run_points IS NULL AND jump_points IS NULL) OR
           (total IS NOT NULL AND passed IS NOT NULL AND situps_points IS NOT NULL AND pullups_points IS NOT NULL
            AND pushups_points IS NOT NULL AND run_points IS NOT NULL AND jump_points IS NOT NULL)),
    PRIMARY KEY (test_date_id, position)
) WITHOUT ROWID;
CREATE UNIQUE INDEX date_row_by_cadet ON date_row(cadet_id, test_date_id);
WITH merged AS (
    SELECT test_date_id, position, 0 AS draft, 0 AS entered, cadet_id, '' AS name, '' AS gender, situps, pullups,
           pushups, run, jump, situps_points, pullups_points, pushups_points, run_points, jump_points, total, passed
    FROM result
    UNION ALL
    SELECT w.test_date_id, w.position, 1, w.rowid, w.cadet_id, coalesce(c.name, w.name),
           coalesce(c.gender, w.gender), w.situps, w.pullups, w.pushups, w.run, w.jump,
           NULL, NULL, NULL, NULL, NULL, NULL, NULL
    FROM draft_row w LEFT JOIN cadet c ON c.id = w.cadet_id),
numbered AS (
    SELECT *, row_number() OVER (PARTITION BY test_date_id ORDER BY position, draft, entered) - 1 AS place,
           cadet_id IS NOT NULL AND
               row_number() OVER (PARTITION BY test_date_id, cadet_id ORDER BY draft, position, entered) > 1
               AS repeated
    FROM merged)
INSERT INTO date_row(test_date_id, position, cadet_id, name, gender, situps, pullups, pushups, run, jump,
                     situps_points, pullups_points, pushups_points, run_points, jump_points, total, passed)
SELECT test_date_id, place, CASE WHEN repeated THEN NULL ELSE cadet_id END,
       CASE WHEN repeated OR cadet_id IS NULL THEN name ELSE '' END,
       CASE WHEN repeated OR cadet_id IS NULL THEN gender ELSE '' END,
       situps, pullups, pushups, run, jump, situps_points, pullups_points, pushups_points, run_points, jump_points,
       total, passed
FROM numbered;
DROP TABLE draft_row;
DROP TABLE result;
)sql";

// Version 4: the day a cadet left the class, if they have (NULL while they are in it). A cadet who left keeps every
// row of the dates they took; the due list and the new dates leave them out.
constexpr std::string_view kVersion4 = R"sql(
ALTER TABLE cadet ADD COLUMN left_on TEXT
    CHECK (left_on GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
)sql";

constexpr std::array<std::string_view, kSchemaVersion> kSteps = {kVersion1, kVersion2, kVersion3, kVersion4};

// The objects of a book's layout as text, one line each: every table, index, trigger and view with the table it
// belongs to, each table's columns (name, type, NOT NULL, default, key, hidden), foreign keys and indexes (unique,
// partial), and each index's columns. Two books of one layout give the same text whatever the spacing of the SQL
// that made them.
std::string LayoutOf(sqlite3* db) {
    std::string layout;
    sqlite::Statement objects(db, "SELECT type, name, tbl_name FROM sqlite_schema ORDER BY type, name");
    while (objects.Step()) {
        const std::string type = objects.Text(0);
        const std::string name = objects.Text(1);
        layout += type + ' ' + name + " on " + objects.Text(2) + '\n';
        const auto describe = [&](std::string_view pragma, std::initializer_list<int> columns) {
            sqlite::Statement rows(db, "SELECT * FROM " + std::string(pragma) + "(?1)");
            rows.Bind(1, name);
            while (rows.Step()) {
                layout += "  " + std::string(pragma) + ':';
                for (const int column : columns) layout += ' ' + rows.Text(column);
                layout += '\n';
            }
        };
        if (type == "table") {
            describe("pragma_table_xinfo", {1, 2, 3, 4, 5, 6});
            describe("pragma_foreign_key_list", {2, 3, 4, 6});
            describe("pragma_index_list", {1, 2, 3, 4});
        } else if (type == "index") {
            describe("pragma_index_info", {0, 2});
        }
    }
    return layout;
}

// The layout of a book of the version as this program's steps make it, in a database in memory.
std::string ExpectedLayout(int version) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    std::string layout;
    try {
        for (std::size_t step = 0; step < static_cast<std::size_t>(version); ++step) sqlite::Execute(db, kSteps[step]);
        layout = LayoutOf(db);
    } catch (const sqlite::SqliteFailure&) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return layout;
}

}  // namespace

int BookVersion(sqlite3* db) {
    return static_cast<int>(sqlite::QueryInteger(db, "PRAGMA user_version"));
}

bool HoldsLayout(sqlite3* db, int version) {
    if (version < 1 || version > kSchemaVersion) return false;
    static const std::array<std::string, kSchemaVersion> expected = [] {
        std::array<std::string, kSchemaVersion> layouts;
        for (int version = 1; version <= kSchemaVersion; ++version)
            layouts[static_cast<std::size_t>(version - 1)] = ExpectedLayout(version);
        return layouts;
    }();
    return LayoutOf(db) == expected[static_cast<std::size_t>(version - 1)];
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
