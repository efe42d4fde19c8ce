#pragma once

// Books of the earlier layouts as the programs of those versions wrote them, in SQL, kept here unchanged so that
// every later program is tested on opening them.

namespace classbook_test {

// The first layout as the first program wrote it, kept here unchanged so that every later program is tested on
// opening a book of that version.
inline constexpr char kVersion1Book[] = R"sql(
PRAGMA application_id = 1179927115;
CREATE TABLE book_setting(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO book_setting(name, value) VALUES ('due_months', '9');
CREATE TABLE cadet(id INTEGER PRIMARY KEY, name TEXT NOT NULL CHECK (name <> ''),
    gender TEXT NOT NULL CHECK (gender IN ('M', 'F')));
CREATE INDEX cadet_by_name ON cadet(name);
CREATE TABLE test_date(id INTEGER PRIMARY KEY,
    day TEXT NOT NULL UNIQUE CHECK (day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    created_by TEXT NOT NULL, designed_for TEXT NOT NULL, revision TEXT NOT NULL, pass_mark INTEGER NOT NULL);
CREATE TABLE result(test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    cadet_id INTEGER NOT NULL REFERENCES cadet(id), position INTEGER NOT NULL,
    situps TEXT NOT NULL, pullups TEXT NOT NULL, pushups TEXT NOT NULL, run TEXT NOT NULL, jump TEXT NOT NULL,
    situps_points INTEGER NOT NULL, pullups_points INTEGER NOT NULL, pushups_points INTEGER NOT NULL,
    run_points INTEGER NOT NULL, jump_points INTEGER NOT NULL, total INTEGER NOT NULL,
    passed INTEGER NOT NULL CHECK (passed IN (0, 1)), PRIMARY KEY (test_date_id, cadet_id)) WITHOUT ROWID;
CREATE INDEX result_by_cadet ON result(cadet_id, test_date_id);
INSERT INTO cadet VALUES (1, 'Ann', 'F');
INSERT INTO test_date VALUES (1, '2025-09-01', 'Made by hand', 'For the first program', 'Rev A', 500);
INSERT INTO result VALUES (1, 1, 0, '40', '25', '25', '2:15', '64', 100, 100, 100, 100, 100, 500, 1);
PRAGMA user_version = 1;
)sql";

// The second layout as the second program wrote it: the first one's tables and the rows of a date that do not
// score yet in a table of their own. Nothing stopped two rows sharing a place or a cadet standing twice on a date;
// this book has both.
inline constexpr char kVersion2Rows[] = R"sql(
CREATE TABLE draft_row(test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, cadet_id INTEGER REFERENCES cadet(id), name TEXT NOT NULL, gender TEXT NOT NULL,
    situps TEXT NOT NULL, pullups TEXT NOT NULL, pushups TEXT NOT NULL, run TEXT NOT NULL, jump TEXT NOT NULL);
CREATE INDEX draft_row_by_date ON draft_row(test_date_id, position);
CREATE INDEX draft_row_by_cadet ON draft_row(cadet_id);
INSERT INTO cadet VALUES (2, 'Bob', 'M');
INSERT INTO result VALUES (1, 2, 2, '10', '2', '3', '3:00', '40', 50, 60, 70, 80, 90, 350, 0);
INSERT INTO draft_row VALUES (1, 1, NULL, 'Typed only', 'x', '41', '', '', '', '');
INSERT INTO draft_row VALUES (1, 1, 1, '', '', '', '', '', '', '');
INSERT INTO test_date VALUES (2, '2025-10-01', 'Made by hand', 'For the first program', 'Rev A', 500);
INSERT INTO draft_row VALUES (2, 0, 2, '', '', '', '', '', '', '');
INSERT INTO draft_row VALUES (2, 1, 1, '', '', '7', '', '', '', '');
PRAGMA user_version = 2;
)sql";

// The third layout as the third program wrote it: one table of a date's rows. Ann passed on the first date and is
// on the second without results; Bob failed on the first.
inline constexpr char kVersion3Book[] = R"sql(
PRAGMA application_id = 1179927115;
CREATE TABLE book_setting(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO book_setting(name, value) VALUES ('due_months', '6');
CREATE TABLE cadet(id INTEGER PRIMARY KEY, name TEXT NOT NULL CHECK (name <> ''),
    gender TEXT NOT NULL CHECK (gender IN ('M', 'F')));
CREATE INDEX cadet_by_name ON cadet(name);
CREATE TABLE test_date(id INTEGER PRIMARY KEY,
    day TEXT NOT NULL UNIQUE CHECK (day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    created_by TEXT NOT NULL, designed_for TEXT NOT NULL, revision TEXT NOT NULL, pass_mark INTEGER NOT NULL);
CREATE TABLE date_row(test_date_id INTEGER NOT NULL REFERENCES test_date(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, cadet_id INTEGER REFERENCES cadet(id), name TEXT NOT NULL, gender TEXT NOT NULL,
    situps TEXT NOT NULL, pullups TEXT NOT NULL, pushups TEXT NOT NULL, run TEXT NOT NULL, jump TEXT NOT NULL,
    situps_points INTEGER, pullups_points INTEGER, pushups_points INTEGER, run_points INTEGER, jump_points INTEGER,
    total INTEGER, passed INTEGER CHECK (passed IN (0, 1)),
    CHECK (total IS NULL OR cadet_id IS NOT NULL),
    CHECK ((total IS NULL AND passed IS NULL AND situps_points IS NULL AND pullups_points IS NULL AND
            pushups_points IS NULL AND run_points IS NULL AND jump_points IS NULL) OR
           (total IS NOT NULL AND passed IS NOT NULL AND situps_points IS NOT NULL AND pullups_points IS NOT NULL
            AND pushups_points IS NOT NULL AND run_points IS NOT NULL AND jump_points IS NOT NULL)),
    PRIMARY KEY (test_date_id, position)) WITHOUT ROWID;
CREATE UNIQUE INDEX date_row_by_cadet ON date_row(cadet_id, test_date_id);
INSERT INTO cadet VALUES (1, 'Ann', 'F'), (2, 'Bob', 'M');
INSERT INTO test_date VALUES (1, '2025-09-01', 'Made by hand', 'For the third program', 'Rev C', 500),
                             (2, '2026-02-01', 'Made by hand', 'For the third program', 'Rev C', 500);
INSERT INTO date_row VALUES (1, 0, 1, '', '', '40', '25', '25', '2:15', '64', 100, 100, 100, 100, 100, 500, 1),
                            (1, 1, 2, '', '', '10', '2', '3', '3:00', '40', 50, 60, 70, 80, 90, 350, 0),
                            (2, 0, 1, '', '', '', '', '', '', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
PRAGMA user_version = 3;
)sql";

}  // namespace classbook_test
