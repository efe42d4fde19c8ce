#pragma once

// What every harness needs: a fresh folder per input, whole-file bytes, a picture of a folder tree to compare
// before and after, and a check that stops the run (a finding) with a message.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// Ends the run as a finding, with what went wrong, when the condition does not hold.
void Require(bool condition, std::string_view what);

// An empty folder for one input, under the process's own folder in the temporary folder (TMPDIR); the folder of
// the previous input is removed first, and the process's folder when the process ends.
std::filesystem::path FreshCaseFolder();

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

std::string_view AsText(const std::uint8_t* data, std::size_t size);

// Every entry under a folder by its relative path: a file's bytes, a link's target, or a mark for a folder.
// Entries whose path starts with one of the given relative folders are left out, with everything below them.
using TreePicture = std::map<std::string, std::string>;
TreePicture PictureOf(const std::filesystem::path& folder, const std::filesystem::path& leaveOut = {});

}  // namespace fuzz
