#include "platform/FileTime.h"

#include <sys/stat.h>

#include <ctime>

namespace platform {

namespace {

// The civil date-time that the C library's local-time conversion gives for a moment.
std::optional<std::chrono::local_seconds> LocalTimeOf(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &moment) != 0) return std::nullopt;
#else
    if (localtime_r(&moment, &local) == nullptr) return std::nullopt;
#endif
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

}  // namespace

std::optional<std::chrono::local_seconds> FileModifiedLocalTime(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return LocalTimeOf(status.st_mtime);
}

}  // namespace platform
