#pragma once

// fitmark-batch book: a class's test dates recorded in its class book, and read back as CSV.

#include <ostream>
#include <string>
#include <vector>

namespace batch {

inline constexpr char kBookCommand[] = "book";

// The command line after "book": import, dates, history or export, with their operands and options.
int RunBookCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace batch
