#pragma once

// Helpers for the class book's tests: scored cadets made up without charts, a chart edition, and a book in a
// scratch folder.

#include <gtest/gtest.h>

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
