#include "platform/FileTime.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePage.h"
#else
#include <sys/stat.h>

#include <ctime>
#endif

namespace platform {

#ifdef _WIN32

// The system's own conversion, which applies the summer-time rules of the file's date; the C library's would
// read a TZ variable in a form of its own instead.
std::optional<std::chrono::local_seconds> FileModifiedLocalTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!GetFileAttributesExW(WideFromProgramText(path).c_str(), GetFileExInfoStandard, &attributes) ||
        !FileTimeToSystemTime(&attributes.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{local.wYear} / local.wMonth / local.wDay};
    return local_days{date} + hours{local.wHour} + minutes{local.wMinute} + seconds{local.wSecond};
}

std::chrono::year_month_day LocalToday() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    using namespace std::chrono;
    return year{local.wYear} / local.wMonth / local.wDay;
}

#else

namespace {

// The civil date-time that the C library's local-time conversion gives for a moment.
std::optional<std::chrono::local_seconds> LocalTimeOf(std::time_t moment) {
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return std::nullopt;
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

std::chrono::year_month_day LocalToday() {
    using namespace std::chrono;
    if (const std::optional<local_seconds> now = LocalTimeOf(std::time(nullptr)))
        return year_month_day{floor<days>(*now)};
    // Only a moment beyond the C library's years fails to convert; the universal date stands in.
    return year_month_day{floor<days>(system_clock::now())};
}

#endif

}  // namespace platform
