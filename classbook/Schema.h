#pragma once

// The class book's layout and the steps that bring an older book up to it. Step N takes a book of version N to
// version N + 1 (version 0 is an empty file); each step runs in its own transaction together with the new
// PRAGMA user_version, so a book is always at one version or the next, never between. A new version adds a step
// at the end and never changes one that has shipped.

#include <sqlite3.h>

namespace classbook::schema {

// The book's version as written in it.
int BookVersion(sqlite3* db);

// Whether the book's tables, indexes, their columns and keys are exactly those this program's steps make for the
// version, with no trigger, view or other object beside them.
bool HoldsLayout(sqlite3* db, int version);

// Runs every step from the book's version to the program's.
void Migrate(sqlite3* db);

}  // namespace classbook::schema
