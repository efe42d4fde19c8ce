#pragma once

// A folder of the running program's own under the system's temporary folder, removed with
// everything in it when the object goes.

#include <optional>
#include <string>

namespace batch {

class TempFolder {
  public:
    // A fresh folder only this user can enter; nothing when it cannot be made (the reason in error).
    static std::optional<TempFolder> Create(std::string& error);

    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&&) = delete;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // Without a trailing separator.
    const std::string& Path() const { return path_; }

  private:
    explicit TempFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace batch
