/*
 * Reads and writes the class book's cadet, test_date and date_row records through prepared
 * statements. Genders are stored as the letters M and F, and MatchKey decides which names match,
 * so CadetsByKey can group cadet ids under one key for a writer to look them up. AddCadet and
 * AddDate give back the new row's id, and RowAdder prepares its insert once and binds each
 * StoredRow of its date into it.
 */
#include "classbook/Records.h"

#include "roster/Roster.h"

namespace classbook::records {

using sqlite::Statement;

const char* GenderText(charts::Gender gender) {
    return gender == charts::Gender::Male ? "M" : "F";
}

// Any text but "M" reads as female, so GenderText and GenderOf round-trip only the two stored
// letters.
charts::Gender GenderOf(const std::string& text) {
    return text == "M" ? charts::Gender::Male : charts::Gender::Female;
}

// The newline keeps the name key and the gender apart in one string, and cadets alike in both
// share the key.
std::string MatchKey(std::string_view name, charts::Gender gender) {
    return roster::NameKey(name) + '\n' + GenderText(gender);
}

// Only spaces and tabs are trimmed: "  Ann\t" gives "Ann", and text that is all blanks gives
// nothing.
std::optional<std::string> CadetName(std::string_view name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = name.find_last_not_of(" \t");
    return std::string(name.substr(first, last - first + 1));
}

std::optional<BookCadet> FindCadet(sqlite3* db, CadetId id) {
    Statement find(db, "SELECT id, name, gender, left_on FROM cadet WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return ReadCadet(find);
}

BookCadet ReadCadet(const Statement& row) {
    BookCadet cadet{row.Integer(0), row.Text(1), GenderOf(row.Text(2)), std::nullopt};
    // A NULL left_on leaves LeftOn empty, meaning the cadet is still in the class.
    if (!row.IsNull(3)) cadet.LeftOn = ParseDate(row.Text(3));
    return cadet;
}

std::vector<BookCadet> AllCadets(sqlite3* db) {
    std::vector<BookCadet> cadets;
    Statement all(db, "SELECT id, name, gender, left_on FROM cadet ORDER BY name, id");
    while (all.Step()) cadets.push_back(ReadCadet(all));
    return cadets;
}

std::unordered_map<std::string, std::vector<CadetId>> CadetsByKey(sqlite3* db) {
    std::unordered_map<std::string, std::vector<CadetId>> byKey;
    // The ids under a key follow AllCadets' order, by name and then by id.
    for (const BookCadet& cadet : AllCadets(db)) byKey[MatchKey(cadet.Name, cadet.CadetGender)].push_back(cadet.Id);
    return byKey;
}

CadetId AddCadet(sqlite3* db, std::string_view name, charts::Gender gender) {
    Statement add(db, "INSERT INTO cadet(name, gender) VALUES (?1, ?2)");
    add.Bind(1, name).Bind(2, GenderText(gender)).Run();
    return sqlite3_last_insert_rowid(db);
}

std::optional<std::int64_t> DateId(sqlite3* db, Date day) {
    Statement find(db, "SELECT id FROM test_date WHERE day = ?1");
    find.Bind(1, DateText(day));
    if (!find.Step()) return std::nullopt;
    return find.Integer(0);
}

std::int64_t AddDate(sqlite3* db, Date day, const charts::ChartList& edition) {
    Statement add(db,
                  "INSERT INTO test_date(day, created_by, designed_for, revision, pass_mark) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)");
    add.Bind(1, DateText(day))
        .Bind(2, edition.CreatedBy)
        .Bind(3, edition.DesignedFor)
        .Bind(4, edition.Revision)
        .Bind(5, edition.MinimumPoints)
        .Run();
    return sqlite3_last_insert_rowid(db);
}

RowAdder::RowAdder(sqlite3* db, std::int64_t dateId)
    : dateId_(dateId),
      insert_(db,
              "INSERT INTO date_row(test_date_id, position, cadet_id, name, gender, situps, pullups, pushups, run, "
              "jump, situps_points, pullups_points, pushups_points, run_points, jump_points, total, passed) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)") {}

void RowAdder::Add(const StoredRow& row) {
    // Parameter 3 and the points, total and verdict are bound only when the row has a cadet or a
    // score, and a row without Entered binds empty text for each result.
    insert_.Bind(1, dateId_).Bind(2, std::int64_t{row.Position});
    if (row.Cadet) insert_.Bind(3, *row.Cadet);
    insert_.Bind(4, row.Name).Bind(5, row.Gender);
    for (std::size_t i = 0; i < charts::kTestKindCount; ++i) {
        insert_.Bind(6 + static_cast<int>(i), row.Entered ? std::string_view((*row.Entered)[i]) : std::string_view());
        if (row.Score) insert_.Bind(11 + static_cast<int>(i), std::int64_t{row.Score->TestPoints[i]});
    }
    // The verdict goes in as 0 or 1, the only values date_row's check allows.
    if (row.Score) insert_.Bind(16, row.Score->Total).Bind(17, std::int64_t{row.Score->Passed ? 1 : 0});
    insert_.Run();
}

}  // namespace classbook::records
