/*
 * On Windows, finds a visible top-level window of another process whose title matches exactly and
 * whose program file has this program's file name (compared case-insensitively), then brings it
 * forward. EnumWindows walks the windows and hands a Search record to VisitWindow, which fills in
 * Found and stops the walk at the first match. On other systems the function reports false and
 * does nothing.
 */
#include "platform/gui/OtherCopy.h"

#ifdef _WIN32
#include <windows.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <string>
#endif

namespace platform {

#ifdef _WIN32
namespace {

constexpr int kTitleLength = 256;

struct Search {
    std::wstring Title;
    QString ProgramName;  // the program file's name, without its folder
    HWND Found = nullptr;
};

QString ProgramNameOf(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return {};
    // 32768 wide characters hold the longest extended-length path; length goes in as the buffer
    // size and comes back as the count of characters written.
    std::array<wchar_t, 32768> path{};
    DWORD length = static_cast<DWORD>(path.size());
    const bool named = QueryFullProcessImageNameW(process, 0, path.data(), &length) != 0;
    CloseHandle(process);
    return named ? QFileInfo(QString::fromWCharArray(path.data(), static_cast<qsizetype>(length))).fileName()
                 : QString();
}

BOOL CALLBACK VisitWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The process's own windows and hidden ones are skipped before any title is read or any
    // process is opened.
    if (processId == GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    std::array<wchar_t, kTitleLength> title{};
    const int length = GetWindowTextW(window, title.data(), kTitleLength);
    // GetWindowTextW copies at most 255 characters here, so a search title longer than that never
    // matches.
    if (std::wstring(title.data(), static_cast<std::size_t>(length)) != search.Title) return TRUE;
    if (ProgramNameOf(processId).compare(search.ProgramName, Qt::CaseInsensitive) != 0) return TRUE;
    search.Found = window;
    return FALSE;
}

}  // namespace

bool BringOtherCopyForward(const QString& windowTitle) {
    Search search{windowTitle.toStdWString(), QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
    if (search.Found == nullptr) return false;
    if (IsIconic(search.Found)) ShowWindow(search.Found, SW_RESTORE);
    SetForegroundWindow(search.Found);
    return true;
}
#else
bool BringOtherCopyForward(const QString&) {
    return false;
}
#endif

}  // namespace platform
