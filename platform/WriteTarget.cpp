// The name that a whole-file write replaces, for writers that rename their work over it themselves.

#include <filesystem>

#include "platform/Paths.h"
#include "platform/WriteTarget.h"

namespace platform {

namespace {

// As many links in a row as the system itself follows before it gives up on a path.
constexpr int kMostLinks = 40;

}  // namespace

std::string WholeFileTargetName(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path name = NativePath(path);
    std::error_code error;
    for (int links = 0; links < kMostLinks && fs::is_symlink(name, error); ++links) {
        const fs::path target = fs::read_symlink(name, error);
        if (error) break;
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return PathText(name);
}

}  // namespace platform
