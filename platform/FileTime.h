#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace platform {

// The file's last-modified date-time in local time, to the second; nothing when the file cannot be examined.
std::optional<std::chrono::local_seconds> FileModifiedLocalTime(const std::string& path);

// Today's date in local time.
std::chrono::year_month_day LocalToday();

}  // namespace platform
