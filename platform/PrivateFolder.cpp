/*
 * Makes a new folder under a given parent, named by a prefix plus a unique part, in one of two
 * ways chosen at build time. On Windows random numbers are tried as names, up to 100 times.
 * Elsewhere mkdtemp picks the name and gives the folder mode 0700.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>

#include "platform/Paths.h"

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace platform {

namespace fs = std::filesystem;

#ifdef _WIN32
std::optional<std::string> MakePrivateFolder(const fs::path& parent, const std::string& prefix,
                                             std::error_code& error) {
    constexpr int kNameAttempts = 100;
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = parent / (prefix + std::to_string(random()));
        // create_directory returns false with no error when the name is taken, so only a taken
        // name leads to another try. Any other failure ends the search with its reason, and 100
        // taken names end it with file_exists.
        if (fs::create_directory(candidate, error)) return PathText(candidate);
        if (error) return std::nullopt;
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}
#else
std::optional<std::string> MakePrivateFolder(const fs::path& parent, const std::string& prefix,
                                             std::error_code& error) {
    // mkdtemp fills the six trailing X's in place, so the pattern itself becomes the path.
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    return pattern;
}
#endif

}  // namespace platform
