#pragma once

// Helpers for the class book's tests: scored cadets made up without charts, a chart edition, and a book in a
// scratch folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "classbook/ClassBook.h"
#include "platform/Paths.h"
#include "tests/StopTest.h"
#include "tests/charts/ChartFixtures.h"

namespace classbook_test {

inline const charts::ChartList kEdition{"Charts by the test", "For the test class", "Revision 1", 500};

inline classbook::Date Day(const char* text) {
    return classbook::ParseDate(text).value();
}

// A cadet whose five tests scored `points` each (the results typed as the points), judged against a pass mark of
// 500.
inline roster::ScoredCadet Scored(const std::string& name, charts::Gender gender, std::int32_t points) {
    roster::ScoredCadet cadet;
    cadet.Entry.Name = name;
    cadet.Entry.Results.CadetGender = gender;
    cadet.Score.TestPoints.fill(points);
    cadet.Entry.Entered.fill(std::to_string(points));
    cadet.Score = charts::SummarizeScores(cadet.Score.TestPoints, kEdition.MinimumPoints);
    return cadet;
}

inline roster::ScoredCadet Man(const std::string& name, std::int32_t points) {
    return Scored(name, charts::Gender::Male, points);
}
inline roster::ScoredCadet Woman(const std::string& name, std::int32_t points) {
    return Scored(name, charts::Gender::Female, points);
}

template <typename T>
T Value(classbook::Result<T> result) {
    if (auto* error = std::get_if<classbook::BookError>(&result)) {
        ADD_FAILURE() << error->Message;
        return T{};
    }
    return std::move(std::get<T>(result));
}

inline classbook::ClassBook OpenBook(const std::string& path, classbook::OpenOptions options = {.Create = true}) {
    classbook::Result<classbook::ClassBook> book = classbook::ClassBook::Open(path, options);
    if (auto* error = std::get_if<classbook::BookError>(&book)) {
        test_support::StopTest(error->Message);
    }
    return std::move(std::get<classbook::ClassBook>(book));
}

// The error of an outcome, if it failed.
template <typename T>
std::optional<classbook::BookError> ErrorIn(const classbook::Result<T>& result) {
    if (const auto* error = std::get_if<classbook::BookError>(&result)) return *error;
    return std::nullopt;
}

// The error of an outcome that should have failed.
template <typename T>
classbook::BookError ErrorOf(const classbook::Result<T>& result) {
    if (const auto* error = std::get_if<classbook::BookError>(&result)) return *error;
    ADD_FAILURE() << "succeeded where it should have failed";
    return {};
}

// Spoils one entry of the index of the cadets' rows (date_row_by_cadet) of a small book, its table and the structure
// of every page left whole: the book opens and reads as before, and SQLite's full check finds that the index does
// not match its table.
inline void SpoilCadetIndex(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                       "WHERE name = 'date_row_by_cadet'",
                       -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const auto root = static_cast<std::size_t>(sqlite3_column_int64(query, 0));
    const auto pageSize = static_cast<std::size_t>(sqlite3_column_int64(query, 1));
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::string bytes = charts_test::ReadFile(path);
    const std::size_t page = (root - 1) * pageSize;
    ASSERT_EQ(bytes[page], '\x0A') << "the index is one leaf page in a small book";
    const auto byteAt = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])); };
    const std::size_t cells = byteAt(page + 3) << 8 | byteAt(page + 4);
    const std::size_t lastPointer = page + 8 + 2 * (cells - 1);
    const std::size_t cell = page + (byteAt(lastPointer) << 8 | byteAt(lastPointer + 1));
    // The entry's record: its payload size, its header's size and the columns' serial types, each one byte in a small
    // book; then the values. The first one-byte whole number of the last entry (its cadet's id) is changed, so that
    // the entry names no row of the table.
    ASSERT_LT(byteAt(cell), 0x80u) << "a payload size of one byte";
    const std::size_t header = cell + 1;
    const std::size_t value = header + byteAt(header);
    for (std::size_t type = header + 1; type < header + byteAt(header); ++type) {
        const std::size_t serial = byteAt(type);
        if (serial == 1) {
            bytes[value] = static_cast<char>(bytes[value] ^ 0x40);
            charts_test::WriteFile(path, bytes);
            return;
        }
        ASSERT_TRUE(serial == 0 || serial == 8 || serial == 9) << "the entry's values are small whole numbers";
    }
    FAIL() << "the last entry has no one-byte value";
}

inline std::string DatesText(const classbook::ClassBook& book) {
    std::string text;
    for (const classbook::DateFigures& date : Value(book.Dates()))
        text += classbook::DateText(date.Day) + ":" + std::to_string(date.ClassSize) + "/" +
                std::to_string(date.Passed) + " ";
    return text;
}

// Every row of every date as text: the cadet (or "-"), the name and gender shown, the results as typed.
inline std::string RowsText(const classbook::ClassBook& book) {
    std::string text;
    for (const classbook::Date day : Value(book.Days()))
        for (const classbook::DateRow& row : Value(book.DateRows(day))) {
            text += classbook::DateText(day) + " " + (row.Cadet ? std::to_string(*row.Cadet) : "-") + " " +
                    row.Texts.Name + " " + row.Texts.Gender;
            for (const std::string& result : row.Texts.Results) text += "," + result;
            text += "\n";
        }
    return text;
}

// A test and the other program it runs (SecondWriter.cpp) tell each other how far they are with files in a folder
// they share: a signal is a file of that name, made whole under another name first and then renamed, so that the
// one waiting never reads half of it.
inline void Signal(const std::string& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path path = platform::NativePath(platform::WithTrailingSeparator(folder) + name);
    std::filesystem::path partial = path;
    partial += ".partial";
    std::ofstream(partial, std::ios::binary) << text;
    std::filesystem::rename(partial, path);
}

// The signal's text once it is there; nothing when it has not come within a minute (a program under Wine may take
// seconds to start on a loaded machine).
inline std::optional<std::string> WaitForSignal(const std::string& folder, const std::string& name) {
    const std::filesystem::path path = platform::NativePath(platform::WithTrailingSeparator(folder) + name);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace classbook_test
