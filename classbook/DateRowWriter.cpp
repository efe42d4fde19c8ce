#include "classbook/DateRowWriter.h"

#include <algorithm>

#include "roster/Roster.h"

namespace classbook {

using records::FindCadet;
using records::GenderText;
using records::MatchKey;
using sqlite::Statement;

namespace {

// A row's gender as the book compares it: the gender it names, else the text without its blanks around.
std::string GenderKey(const std::string& text) {
    if (const std::optional<charts::Gender> gender = roster::ParseGender(text)) return records::GenderText(*gender);
    return "?" + records::CadetName(text).value_or("");
}

// Whether the book's row is the one shown: the same name and gender as the book matches them (a cadet's row shows the
// cadet's name, which the sheet may show as typed, blanks and case aside) and the same results as typed.
bool SameRow(const roster::RosterRow& stored, const roster::RosterRow& shown) {
    return roster::NameKey(stored.Name) == roster::NameKey(shown.Name) &&
           GenderKey(stored.Gender) == GenderKey(shown.Gender) && stored.Results == shown.Results;
}

}  // namespace

DateRowWriter::DateRowWriter(sqlite3* db, std::int64_t dateId, const std::string& path, Renames renames)
    : db_(db), dateId_(dateId), path_(path), renames_(renames), adder_(db, dateId) {}

void DateRowWriter::Apply(const RowChange& change) {
    CheckReplaced(change);
    switch (change.Op) {
        case RowChange::Kind::Insert:
            Shift(change.Position, 1);
            Write(change.Position, change.Texts, change.Score);
            break;
        case RowChange::Kind::Remove: {
            const std::optional<CadetId> old = CadetAt(change.Position);
            Clear(change.Position);
            Shift(change.Position + 1, -1);
            DropIfUnplaced(old);
            break;
        }
        case RowChange::Kind::Write:
            Write(change.Position, change.Texts, change.Score);
            break;
    }
}

// The cadet of the row at the position; nothing when there is no row there or the row is no cadet.
std::optional<CadetId> DateRowWriter::CadetAt(int position) {
    Statement find(db_, "SELECT cadet_id FROM date_row WHERE test_date_id = ?1 AND position = ?2");
    find.Bind(1, dateId_).Bind(2, std::int64_t{position});
    if (!find.Step() || find.IsNull(0)) return std::nullopt;
    return find.Integer(0);
}

// The row at the position as the sheet shows it (a cadet's row with the cadet's name and gender); nothing when
// there is no row there.
std::optional<roster::RosterRow> DateRowWriter::RowAt(int position) {
    Statement find(db_,
                   "SELECT coalesce(c.name, r.name), coalesce(c.gender, r.gender), r.situps, r.pullups, r.pushups, "
                   "r.run, r.jump FROM date_row r LEFT JOIN cadet c ON c.id = r.cadet_id "
                   "WHERE r.test_date_id = ?1 AND r.position = ?2");
    find.Bind(1, dateId_).Bind(2, std::int64_t{position});
    if (!find.Step()) return std::nullopt;
    roster::RosterRow row{find.Text(0), find.Text(1), {}};
    for (int i = 0; i < charts::kTestKindCount; ++i) row.Results[static_cast<std::size_t>(i)] = find.Text(2 + i);
    return row;
}

// A change that names the row it replaces is made only over that row: another program may have changed the date
// since the sheet read it, and writing over its change would take it back unseen.
void DateRowWriter::CheckReplaced(const RowChange& change) {
    if (!change.Replaces) return;
    const std::optional<roster::RosterRow> stored = RowAt(change.Position);
    if (stored && SameRow(*stored, *change.Replaces)) return;
    const std::string& name = change.Replaces->Name;
    throw BookError{ErrorKind::Stale, "The class book " + path_ + " was not changed: row " +
                                          std::to_string(change.Position + 1) +
                                          (name.empty() ? std::string() : " (" + name + ")") +
                                          " was changed by another program since it was shown here. The date is "
                                          "shown again as the book holds it now; make the change again if it is "
                                          "still wanted."};
}

void DateRowWriter::Clear(int position) {
    Statement remove(db_, "DELETE FROM date_row WHERE test_date_id = ?1 AND position = ?2");
    remove.Bind(1, dateId_).Bind(2, std::int64_t{position}).Run();
}

// Moves the rows from a position on by `by` places. A place is the row's key, and SQLite checks a key row by row,
// so the rows first go to places below zero (each its own) and then to where they belong.
void DateRowWriter::ShiftRows(sqlite3* db, std::int64_t dateId, int from, int by) {
    Statement away(db,
                   "UPDATE date_row SET position = -1 - (position + ?3) WHERE test_date_id = ?1 AND position >= ?2");
    away.Bind(1, dateId).Bind(2, std::int64_t{from}).Bind(3, std::int64_t{by}).Run();
    Statement back(db, "UPDATE date_row SET position = -1 - position WHERE test_date_id = ?1 AND position < 0");
    back.Bind(1, dateId).Run();
}

void DateRowWriter::Shift(int from, int by) {
    ShiftRows(db_, dateId_, from, by);
}

// Whether the cadet has a row on this date (`=`) or on another (`<>`).
bool DateRowWriter::Placed(CadetId cadet, const char* onWhichDates) {
    Statement find(db_, std::string("SELECT 1 FROM date_row WHERE cadet_id = ?1 AND test_date_id ") + onWhichDates +
                            " ?2 LIMIT 1");
    find.Bind(1, cadet).Bind(2, dateId_);
    return find.Step();
}

void DateRowWriter::DropIfUnplaced(std::optional<CadetId> cadet) {
    if (!cadet) return;
    const std::optional<BookCadet> known = FindCadet(db_, *cadet);
    Statement drop(db_, "DELETE FROM cadet WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM date_row WHERE cadet_id = ?1)");
    drop.Bind(1, *cadet).Run();
    if (known && sqlite3_changes(db_) > 0) Forget(*known);
}

void DateRowWriter::Refuse(const std::string& why) const {
    throw BookError{ErrorKind::Refused, "The class book " + path_ + " was not changed: " + why};
}

// The book's cadets by name and gender as they match, read once for the change and kept up with it, so that a paste
// of many rows does not read every cadet for each.
std::unordered_map<std::string, std::vector<CadetId>>& DateRowWriter::ByKey() {
    if (!byKey_) byKey_ = records::CadetsByKey(db_);
    return *byKey_;
}

void DateRowWriter::Forget(const BookCadet& cadet) {
    std::erase(ByKey()[MatchKey(cadet.Name, cadet.CadetGender)], cadet.Id);
}

// The cadet a row with this name and gender names, the row's cadet before being `old`.
CadetId DateRowWriter::CadetFor(const std::string& name, charts::Gender gender, std::optional<CadetId> old) {
    const std::string key = MatchKey(name, gender);
    const std::string shown = name + " (" + GenderText(gender) + ")";
    const std::optional<BookCadet> oldCadet = old ? FindCadet(db_, *old) : std::nullopt;
    if (oldCadet && MatchKey(oldCadet->Name, oldCadet->CadetGender) == key) {
        // The same cadet, perhaps typed another way: the name as now typed is the cadet's.
        if (oldCadet->Name != name) Rename(*oldCadet, name, gender);
        return oldCadet->Id;
    }
    std::vector<CadetId> others = ByKey()[key];
    if (others.empty()) {
        if (oldCadet) {
            Rename(*oldCadet, name, gender);
            return oldCadet->Id;
        }
        const CadetId added = records::AddCadet(db_, name, gender);
        ByKey()[key].push_back(added);
        return added;
    }
    if (oldCadet && Placed(oldCadet->Id, "<>"))
        Refuse(oldCadet->Name + " cannot be renamed " + shown + ": another cadet of the book is named so.");
    std::erase_if(others, [this](CadetId cadet) { return Placed(cadet, "="); });
    if (others.empty()) Refuse(shown + " is on this date already.");
    if (others.size() > 1) Refuse(shown + " is the name of several cadets of the book.");
    return others.front();
}

void DateRowWriter::Rename(const BookCadet& cadet, const std::string& name, charts::Gender gender) {
    const std::string before = cadet.Name + " (" + GenderText(cadet.CadetGender) + ")";
    const std::string after = name + " (" + GenderText(gender) + ")";
    if (renames_ == Renames::AskFirst && Placed(cadet.Id, "<>"))
        throw BookError{ErrorKind::RenameAsked, before + " is on other test dates too: the name " + after +
                                                    " would reach every test date of the book."};
    Statement rename(db_, "UPDATE cadet SET name = ?2, gender = ?3 WHERE id = ?1");
    rename.Bind(1, cadet.Id).Bind(2, name).Bind(3, GenderText(gender)).Run();
    Forget(cadet);
    ByKey()[MatchKey(name, gender)].push_back(cadet.Id);
    Renamed.push_back({before, after});
}

void DateRowWriter::Write(int position, const roster::RosterRow& texts,
                          const std::optional<charts::ScoreSummary>& score) {
    const std::optional<CadetId> oldCadet = CadetAt(position);
    const std::optional<std::string> name = records::CadetName(texts.Name);
    const std::optional<charts::Gender> gender = roster::ParseGender(texts.Gender);
    const std::optional<CadetId> cadet =
        name && gender ? std::optional<CadetId>(CadetFor(*name, *gender, oldCadet)) : std::nullopt;
    Clear(position);
    // A row that is a cadet shows the cadet's name and gender; only others keep theirs as typed. It is a result
    // when it also scores.
    adder_.Add({.Position = position,
                .Cadet = cadet,
                .Name = cadet ? std::string() : texts.Name,
                .Gender = cadet ? std::string() : texts.Gender,
                .Entered = &texts.Results,
                .Score = cadet && score ? &*score : nullptr});
    if (oldCadet != cadet) DropIfUnplaced(oldCadet);
}

}  // namespace classbook
