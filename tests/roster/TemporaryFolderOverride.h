#pragma once

// Points the system's temporary folder at a folder of the test's own for the scope, so that a
// test can see that the private chart folder goes again on every path.

#include <cstdlib>
#include <optional>
#include <string>

namespace roster_test {

class TemporaryFolderOverride {
  public:
    explicit TemporaryFolderOverride(const std::string& folder) {
        const char* previous = std::getenv(kVariable);
        if (previous) previous_ = previous;
        Set(folder.c_str());
    }
    ~TemporaryFolderOverride() { Set(previous_ ? previous_->c_str() : nullptr); }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

    // Points it elsewhere while the object lives (the destructor still restores the first value).
    void Set(const char* folder) {
#ifdef _WIN32
        _putenv_s(kVariable, folder ? folder : "");
#else
        if (folder)
            setenv(kVariable, folder, 1);
        else
            unsetenv(kVariable);
#endif
    }

  private:
#ifdef _WIN32
    static constexpr char kVariable[] = "TMP";
#else
    static constexpr char kVariable[] = "TMPDIR";
#endif
    std::optional<std::string> previous_;
};

}  // namespace roster_test
