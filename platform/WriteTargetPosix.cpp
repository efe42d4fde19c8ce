// The POSIX half of the whole-file write's check: the name's links followed one at a time, as the save follows
// them, and what the last one leads to looked at with stat.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/WriteTarget.h"

namespace platform {

namespace {

// As many links in a row as the system itself follows before it gives up on a path.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the link leads, relative to the link's own folder; empty when it cannot be read.
std::string LinkTarget(const std::string& link, const struct stat& linkStatus) {
    // A link's size is the length of its text (0 for some of the system's own), read with room for one more byte.
    std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(linkStatus.st_size, PATH_MAX)) + 1);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
    const std::string text(target.data(), static_cast<std::size_t>(length));
    return text.front() == '/' ? text : FolderOf(link) + '/' + text;
}

// A link that the system would not follow either (fs.protected_symlinks): in a folder with the sticky bit that
// anyone may write to, a link owned by neither the user following it nor the folder's owner.
bool IsForeignLinkInSharedFolder(const std::string& link, const struct stat& linkStatus) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkStatus.st_uid != ::geteuid() && linkStatus.st_uid != folder.st_uid;
}

std::string Refusal(const char* what) {
    return std::string(what) + ", not a regular file, and was left as it was";
}

}  // namespace

std::optional<std::string> RefusedWholeFileTarget(const std::string& path) {
    if (path.empty()) return "No file name was given";
    std::string name = path;
    bool throughLink = false;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(name.c_str(), &status) != 0) {
            // Nothing under the name, or a link's missing target: a new file is made there.
            if (errno == ENOENT) return std::nullopt;
            return "It cannot be looked at: " + std::string(std::strerror(errno));
        }
        if (S_ISLNK(status.st_mode)) {
            if (links == kMostLinks) return "It is a loop of links, not a regular file";
            if (IsForeignLinkInSharedFolder(name, status))
                return "It is another user's link in a shared folder, which is not followed, and was left as it was";
            name = LinkTarget(name, status);
            if (name.empty()) return "Its link cannot be read";
            throughLink = true;
            continue;
        }
        if (S_ISREG(status.st_mode)) return std::nullopt;
        const char* kind = nullptr;
        if (S_ISDIR(status.st_mode))
            kind = throughLink ? "Its link leads to a folder" : "It is a folder";
        else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            kind = throughLink ? "Its link leads to a device" : "It is a device";
        else if (S_ISFIFO(status.st_mode))
            kind = throughLink ? "Its link leads to a pipe (FIFO)" : "It is a pipe (FIFO)";
        else if (S_ISSOCK(status.st_mode))
            kind = throughLink ? "Its link leads to a socket" : "It is a socket";
        else
            return throughLink ? "Its link leads to something that is not a regular file, and was left as it was"
                               : "It is not a regular file, and was left as it was";
        return Refusal(kind);
    }
}

std::optional<std::string> RefusedCompanionFile(const std::string& path, const std::string& companion) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT
                   ? std::nullopt
                   : std::optional<std::string>("It cannot be looked at: " + std::string(std::strerror(errno)));
    if (!S_ISREG(status.st_mode)) return "It is not a regular file";
    struct stat owner {};
    if (::stat(companion.c_str(), &owner) == 0 && owner.st_uid != status.st_uid)
        return "It belongs to another user than the file it goes with";
    return std::nullopt;
}

}  // namespace platform
