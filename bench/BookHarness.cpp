// Times the class book's calls, measured by one program:
//
//   fitmark-book-harness history BOOK NAME RUNS
//     opens the book (its check on opening included), then reads the history of the cadet of that name RUNS times;
//     prints the milliseconds of the opening and the median and slowest microseconds of one history.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "classbook/ClassBook.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "history") {
        std::fprintf(stderr, "usage: fitmark-book-harness history BOOK NAME RUNS\n");
        return kExitUsage;
    }
    const int runs = std::max(1, std::atoi(argv[4]));
    const Clock::time_point opening = Clock::now();
    classbook::Result<classbook::ClassBook> opened = classbook::ClassBook::Open(argv[2]);
    const Clock::duration openTime = Clock::now() - opening;
    if (const auto* error = std::get_if<classbook::BookError>(&opened)) {
        std::fprintf(stderr, "%s\n", error->Message.c_str());
        return kExitFailed;
    }
    const classbook::ClassBook& book = std::get<classbook::ClassBook>(opened);
    const auto found = book.FindCadets(argv[3]);
    if (!std::holds_alternative<std::vector<classbook::BookCadet>>(found) ||
        std::get<std::vector<classbook::BookCadet>>(found).empty()) {
        std::fprintf(stderr, "no cadet %s\n", argv[3]);
        return kExitFailed;
    }
    const classbook::CadetId cadet = std::get<std::vector<classbook::BookCadet>>(found).front().Id;

    std::vector<double> times;
    std::size_t dates = 0;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        const auto history = book.History(cadet);
        times.push_back(Microseconds(Clock::now() - start));
        if (const auto* entries = std::get_if<std::vector<classbook::HistoryEntry>>(&history)) dates = entries->size();
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f %.1f %.1f %zu\n", Microseconds(openTime) / 1000.0, times[times.size() / 2], times.back(), dates);
    return 0;
}
