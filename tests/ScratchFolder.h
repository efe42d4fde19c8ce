#pragma once

// A fresh folder for one test, by default in the system's temporary folder, removed with everything in it at the
// end; its owner's permissions are given back first, so that a test that took them away leaves nothing behind.

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Paths.h"

namespace test_support {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        // Random names until one is free: creating the folder claims it.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path folder = parent / ("fitmark-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder)) path_ = folder;
        }
        if (path_.empty()) throw std::runtime_error("no scratch folder in " + parent.string());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // With a trailing separator, as workspaces and program folders are given.
    std::string Folder() const { return platform::WithTrailingSeparator(platform::PathText(path_)); }
    // A name in the folder, as the programs' own paths are written.
    std::string operator/(const std::string& name) const {
        return platform::PathText(path_ / platform::NativePath(name));
    }

  private:
    std::filesystem::path path_;
};

}  // namespace test_support
