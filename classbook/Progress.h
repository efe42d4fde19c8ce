#pragma once

// What the progress report says about a class book: its dates in figures, each cadet's results on two chosen
// dates side by side with the change, the most improved, and who is due.

#include <cstddef>
#include <optional>
#include <vector>

#include "classbook/ClassBook.h"

namespace classbook {

// A cadet's results on the two dates compared; a cadet missing on one of them has nothing there.
struct CadetProgress {
    BookCadet Cadet;
    std::optional<DateResult> From;
    std::optional<DateResult> To;

    // The change of the total from the first date to the second, when the cadet has both.
    std::optional<std::int64_t> TotalChange() const;
};

struct BookProgress {
    std::vector<DateFigures> Dates;  // the book's latest dates (roster::kMaxDatesListed), in date order
    std::int64_t DateCount = 0;      // every date of the book
    Date From;
    Date To;
    std::vector<CadetProgress> Cadets;  // each cadet with a result on either date, by name
    int DueMonths = kDefaultDueMonths;
    Date Today;
    std::vector<DueEntry> Due;  // every cadet of the book, by name
};

// The book's progress from one date to another; without them, from the first date of Dates to the latest. Refused when
// the book has no dates, a date is not in the book, or the first comes after the second.
Result<BookProgress> ReadProgress(const ClassBook& book, std::optional<Date> from, std::optional<Date> to, Date today);

// The cadets whose total rose the most from the first date to the second, at most `count`, the largest rise first
// (by name where two rose alike); cadets without both dates or whose total did not rise are not among them.
std::vector<CadetProgress> MostImproved(const std::vector<CadetProgress>& cadets, std::size_t count);

}  // namespace classbook
