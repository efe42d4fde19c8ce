#pragma once

// What may stand under the name that a whole file is written to, made for the writers' tables of cases, and a look
// at a name that shows whether a refused write left it as it was. POSIX only: pipes, sockets and device nodes.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace test_support {

enum class TargetKind { Fifo, Device, Socket, Folder, LinkToFifo, LinkToFile, DanglingLink };

struct TargetCase {
    const char* Name;  // a test name's part
    TargetKind Kind;
    bool Refused;  // refused and left as it was; else written (through the link, which stays a link)
};

inline void PrintTo(const TargetCase& target, std::ostream* out) {
    *out << target.Name;
}

inline const TargetCase kTargetCases[] = {
    {"Fifo", TargetKind::Fifo, true},
    {"Device", TargetKind::Device, true},
    {"Socket", TargetKind::Socket, true},
    {"Folder", TargetKind::Folder, true},
    {"LinkToFifo", TargetKind::LinkToFifo, true},
    {"LinkToRegularFileIsFollowed", TargetKind::LinkToFile, false},
    {"DanglingLinkGetsItsTargetMade", TargetKind::DanglingLink, false},
};

// Where a link case's link leads: a name beside it.
inline std::string LinkTargetOf(const std::string& path) {
    return path + ".target";
}

// Makes the kind of target under the path; an empty text when it is there, else why it cannot be made here (a
// device node needs root, or a system that lets root make one).
inline std::string MakeTarget(TargetKind kind, const std::string& path) {
    const auto failed = [](const char* call) { return std::string(call) + ": " + std::strerror(errno); };
    switch (kind) {
        case TargetKind::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0 ? "" : failed("mkfifo");
        case TargetKind::Device:
            // A copy of /dev/null: harmless even if a faulty writer opens it.
            if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return "";
            return failed("making a device node (mknod) needs root") + "; this case is skipped";
        case TargetKind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (path.size() >= sizeof(address.sun_path)) return "the socket's path is too long: " + path;
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            const std::string why = bound ? "" : failed("bind");
            ::close(socket);  // the socket's name stays in the folder
            return why;
        }
        case TargetKind::Folder: {
            std::filesystem::create_directory(path);
            std::ofstream(path + "/inside") << "a file in the folder";
            return "";
        }
        case TargetKind::LinkToFifo:
            if (::mkfifo(LinkTargetOf(path).c_str(), 0600) != 0) return failed("mkfifo");
            return ::symlink(LinkTargetOf(path).c_str(), path.c_str()) == 0 ? "" : failed("symlink");
        case TargetKind::LinkToFile:
            std::ofstream(LinkTargetOf(path)) << "the old file";
            return ::symlink(LinkTargetOf(path).c_str(), path.c_str()) == 0 ? "" : failed("symlink");
        case TargetKind::DanglingLink:
            return ::symlink(LinkTargetOf(path).c_str(), path.c_str()) == 0 ? "" : failed("symlink");
    }
    return "unknown kind";
}

// How a name stands, without following a link: its type and mode, a device's number, a link's text, a regular
// file's bytes and a folder's names. Equal looks mean that nothing was changed.
inline std::string LookAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return "missing";
    std::ostringstream look;
    look << "mode " << std::oct << status.st_mode << std::dec;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        look << " device " << major(status.st_rdev) << ',' << minor(status.st_rdev);
    if (S_ISLNK(status.st_mode)) look << " link to " << std::filesystem::read_symlink(path).string();
    if (S_ISREG(status.st_mode)) {
        std::ifstream file(path, std::ios::binary);
        look << " holding " << std::string(std::istreambuf_iterator<char>(file), {});
    }
    if (S_ISDIR(status.st_mode))
        for (const auto& entry : std::filesystem::directory_iterator(path))
            look << " with " << entry.path().filename().string();
    return look.str();
}

}  // namespace test_support
