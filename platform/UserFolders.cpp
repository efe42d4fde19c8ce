#include "platform/UserFolders.h"

#include <filesystem>

#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>

#include <cstdio>
#include <vector>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

#include "platform/Paths.h"

namespace platform {
namespace {

constexpr char kWorkFolderName[] = "fitmark";

std::optional<std::string> TemporaryFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    return PathText(folder);
}

}  // namespace

#ifdef _WIN32
bool CanWriteFolder(const std::string& folder) {
    // Access rights on Windows are read only by trying: a probe file that the system deletes as it is closed.
    wchar_t probeName[64];
    std::swprintf(probeName, 64, L"fitmark-probe-%lu.tmp", GetCurrentProcessId());
    const std::wstring probe = (NativePath(folder) / probeName).wstring();
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

namespace {

// The security identifier of the user that this process runs as.
std::vector<unsigned char> ProcessUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read) return {};
    const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    std::vector<unsigned char> sid(GetLengthSid(user));
    if (!CopySid(static_cast<DWORD>(sid.size()), sid.data(), user)) return {};
    return sid;
}

}  // namespace

bool IsUsersOwnFolder(const std::string& folder) {
    std::wstring path = NativePath(folder).wstring();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    std::vector<unsigned char> user = ProcessUser();
    const bool own = !user.empty() && owner != nullptr && EqualSid(owner, user.data());
    LocalFree(descriptor);
    return own && CanWriteFolder(folder);
}

namespace {

// The user's temporary folder is private to the user already; a folder made in it inherits that.
std::optional<std::string> PrivateFolder(const std::string& parent, const std::string& name) {
    const std::wstring folder = (NativePath(parent) / name).wstring();
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    return WithTrailingSeparator(PathText(folder));
}

// A new folder of a name that no other folder has, in the user's temporary folder.
std::optional<std::string> FreshFolder(const std::string& parent) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"fitmark-%lu-%lu-%u", GetCurrentProcessId(), GetTickCount(), attempt);
        const std::wstring folder = (NativePath(parent) / name).wstring();
        if (CreateDirectoryW(folder.c_str(), nullptr)) return WithTrailingSeparator(PathText(folder));
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WorkFolder> PrivateWorkFolder() {
    const std::optional<std::string> temporary = TemporaryFolder();
    if (!temporary) return std::nullopt;
    if (std::optional<std::string> folder = PrivateFolder(*temporary, kWorkFolderName)) return WorkFolder{*folder};
    if (std::optional<std::string> fresh = FreshFolder(*temporary)) return WorkFolder{*fresh, true};
    return std::nullopt;
}
#else
bool CanWriteFolder(const std::string& folder) {
    // The effective user's rights, as the system will check them on every file made there.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsUsersOwnFolder(const std::string& folder) {
    struct stat info = {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           CanWriteFolder(folder);
}

namespace {

bool IsPrivateFolder(const std::string& folder) {
    struct stat info = {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Made with access for the user alone; one that is there already must be private, since another user may have
// made it first to see or plant the files.
std::optional<std::string> PrivateFolder(const std::string& parent, const std::string& name) {
    const std::string folder = WithTrailingSeparator(parent) + name;
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
    if (!IsPrivateFolder(folder)) return std::nullopt;
    return WithTrailingSeparator(folder);
}

// $XDG_RUNTIME_DIR counts only as the convention describes it: absolute, the user's own and private.
std::optional<std::string> RuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] != '/' || !IsPrivateFolder(folder)) return std::nullopt;
    return folder;
}

// A new folder that only the user may enter, of a name that no other folder has (mkdtemp).
std::optional<std::string> FreshFolder(const std::string& parent) {
    std::string pattern = WithTrailingSeparator(parent) + kWorkFolderName + "-" + std::to_string(geteuid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return WithTrailingSeparator(pattern);
}

}  // namespace

std::optional<WorkFolder> PrivateWorkFolder() {
    if (const std::optional<std::string> runtime = RuntimeFolder()) {
        if (std::optional<std::string> folder = PrivateFolder(*runtime, kWorkFolderName)) return WorkFolder{*folder};
    }
    const std::optional<std::string> temporary = TemporaryFolder();
    if (!temporary) return std::nullopt;
    if (std::optional<std::string> folder =
            PrivateFolder(*temporary, std::string(kWorkFolderName) + "-" + std::to_string(geteuid())))
        return WorkFolder{*folder};
    if (std::optional<std::string> fresh = FreshFolder(*temporary)) return WorkFolder{*fresh, true};
    return std::nullopt;
}
#endif

}  // namespace platform
