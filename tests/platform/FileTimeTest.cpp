#include "platform/FileTime.h"

#include "tests/ScopedEnvironment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono;

#ifdef _WIN32
// Windows keeps its time zone in the system, where a test cannot change it: the test runs in the system's zone
// (scripts/test-windows.sh picks one with summer time), and sets dates through the system's own conversion.
class FileTime : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() / ("filetime-" + std::to_string(GetCurrentProcessId()));
        std::ofstream(path_) << "x";
    }
    void TearDown() override { std::filesystem::remove(path_); }

    void SetModified(int year, int month, int day, int hour, int minute, int second) {
        SYSTEMTIME local{};
        local.wYear = static_cast<WORD>(year);
        local.wMonth = static_cast<WORD>(month);
        local.wDay = static_cast<WORD>(day);
        local.wHour = static_cast<WORD>(hour);
        local.wMinute = static_cast<WORD>(minute);
        local.wSecond = static_cast<WORD>(second);
        SYSTEMTIME universal{};
        FILETIME moment{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) &&
                    SystemTimeToFileTime(&universal, &moment));
        const HANDLE file = CreateFileA(path_.string().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const bool set = SetFileTime(file, nullptr, &moment, &moment);
        CloseHandle(file);
        ASSERT_TRUE(set);
    }

    std::filesystem::path path_;
};
#else
// A zone with summer time that needs no time-zone database, so local time differs from UTC.
constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

class FileTime : public ::testing::Test {
  protected:
    void SetUp() override {
        zone_.emplace("TZ", kCentralEurope);
        tzset();
        path_ = std::filesystem::temp_directory_path() / ("filetime-" + std::to_string(::getpid()));
        std::ofstream(path_) << "x";
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        zone_.reset();
        tzset();
    }

    // Sets the file's modification time to a local civil date-time, through the C library's own conversion.
    void SetModified(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    }

    std::filesystem::path path_;
    std::optional<test_support::ScopedEnvironment> zone_;
};
#endif

TEST_F(FileTime, GivesTheLocalDateTimeInSummerAndWinter) {
    SetModified(2002, 4, 7, 21, 5, 33);
    EXPECT_EQ(platform::FileModifiedLocalTime(path_.string()),
              local_days{year{2002} / April / 7} + hours{21} + minutes{5} + seconds{33});
    SetModified(1999, 12, 31, 23, 59, 59);
    EXPECT_EQ(platform::FileModifiedLocalTime(path_.string()),
              local_days{year{1999} / December / 31} + hours{23} + minutes{59} + seconds{59});
}

TEST_F(FileTime, AMissingFileHasNoDate) {
    EXPECT_EQ(platform::FileModifiedLocalTime(path_.string() + "-missing"), std::nullopt);
}

}  // namespace
