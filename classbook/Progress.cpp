#include "classbook/Progress.h"

#include <algorithm>
#include <map>
#include <utility>

#include "roster/Limits.h"

namespace classbook {
namespace {

BookError Refused(ErrorKind kind, std::string message) {
    return BookError{kind, std::move(message)};
}

// The value of a result, or its error moved into `error`.
template <typename T>
std::optional<T> Take(Result<T>&& result, std::optional<BookError>& error) {
    if (auto* failed = std::get_if<BookError>(&result)) {
        error = std::move(*failed);
        return std::nullopt;
    }
    return std::move(std::get<T>(result));
}

// The date asked for, or the book's date at `fallback`; refused when the book does not hold it.
Result<Date> ChosenDate(const ClassBook& book, std::optional<Date> asked, const DateFigures& fallback) {
    if (!asked) return fallback.Day;
    const Result<charts::ChartList> held = book.DateEdition(*asked);
    if (const auto* missing = std::get_if<BookError>(&held)) return *missing;
    return *asked;
}

}  // namespace

std::optional<std::int64_t> CadetProgress::TotalChange() const {
    if (!From || !To) return std::nullopt;
    return To->Total - From->Total;
}

Result<BookProgress> ReadProgress(const ClassBook& book, std::optional<Date> from, std::optional<Date> to, Date today) {
    // Every figure of the report from one moment of the book, while another program may be changing it.
    const ClassBook::Snapshot snapshot(book);
    std::optional<BookError> error;
    BookProgress progress;
    progress.Today = today;
    // The trend of the latest dates: the report's memory grows with what it shows, not with the book.
    std::optional<std::vector<DateFigures>> dates =
        Take(book.Dates(static_cast<std::int64_t>(roster::kMaxDatesListed)), error);
    if (!dates) return std::move(*error);
    if (dates->empty()) return Refused(ErrorKind::NoSuchDate, "The class book " + book.Path() + " has no test dates.");
    progress.Dates = std::move(*dates);
    std::optional<std::int64_t> count = Take(book.DayCount(), error);
    if (!count) return std::move(*error);
    progress.DateCount = *count;

    const Result<Date> first = ChosenDate(book, from, progress.Dates.front());
    if (const auto* failed = std::get_if<BookError>(&first)) return *failed;
    const Result<Date> second = ChosenDate(book, to, progress.Dates.back());
    if (const auto* failed = std::get_if<BookError>(&second)) return *failed;
    progress.From = std::get<Date>(first);
    progress.To = std::get<Date>(second);
    if (progress.To < progress.From)
        return Refused(ErrorKind::Refused, "The first test date compared (" + DateText(progress.From) +
                                               ") comes after the second (" + DateText(progress.To) + ").");

    std::optional<std::vector<DateResult>> fromResults = Take(book.DateResults(progress.From), error);
    if (!fromResults) return std::move(*error);
    std::optional<std::vector<DateResult>> toResults = Take(book.DateResults(progress.To), error);
    if (!toResults) return std::move(*error);
    // By name, then by id for two cadets of one name, as the book lists its cadets.
    std::map<std::pair<std::string, CadetId>, CadetProgress> cadets;
    const auto entry = [&](const DateResult& result) -> CadetProgress& {
        CadetProgress& found = cadets[{result.Cadet.Name, result.Cadet.Id}];
        found.Cadet = result.Cadet;
        return found;
    };
    for (DateResult& result : *fromResults) entry(result).From = std::move(result);
    for (DateResult& result : *toResults) entry(result).To = std::move(result);
    for (auto& [key, cadet] : cadets) progress.Cadets.push_back(std::move(cadet));

    std::optional<int> months = Take(book.DueMonths(), error);
    if (!months) return std::move(*error);
    progress.DueMonths = *months;
    std::optional<std::vector<DueEntry>> due = Take(book.DueList(today), error);
    if (!due) return std::move(*error);
    progress.Due = std::move(*due);
    return progress;
}

std::vector<CadetProgress> MostImproved(const std::vector<CadetProgress>& cadets, std::size_t count) {
    std::vector<CadetProgress> improved;
    std::ranges::copy_if(cadets, std::back_inserter(improved),
                         [](const CadetProgress& cadet) { return cadet.TotalChange().value_or(0) > 0; });
    // The cadets come by name, so a stable sort keeps equal rises by name.
    std::ranges::stable_sort(improved, std::greater<>(),
                             [](const CadetProgress& cadet) { return *cadet.TotalChange(); });
    if (improved.size() > count) improved.resize(count);
    return improved;
}

}  // namespace classbook
