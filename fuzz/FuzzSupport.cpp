/*
 * Provides the harness helpers: a temporary folder for the process with one case folder per input
 * inside it, whole-file reading and writing, fuzzer input as text, and a map of a folder tree.
 * Require prints a FINDING line to stderr and aborts, and WriteBytes and the process folder's
 * constructor both report failures through it. FreshCaseFolder makes the process folder at its
 * first call through a function-local static, whose destructor removes the whole tree at process
 * exit. Each call wipes and remakes "case", so a folder returned earlier is empty again after the
 * next call.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// PictureOf stores these in place of a file's bytes; a link's entry is the link mark followed by
// the link's target.
constexpr char kFolderMark[] = "<folder>";
constexpr char kLinkMark[] = "<link> ";

// The process's folder under the temporary folder, made at first use and removed at the end.
class ProcessFolder {
  public:
    ProcessFolder() {
        std::string pattern = (fs::temp_directory_path() / "fitmark-fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the name of the
        // folder it made.
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder in the temporary folder");
        path_ = pattern;
    }
    ~ProcessFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing at process exit.
        fs::remove_all(path_, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

void Require(bool condition, std::string_view what) {
    if (condition) return;
    std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

fs::path FreshCaseFolder() {
    static ProcessFolder process;
    const fs::path folder = process.Path() / "case";
    // These overloads throw on failure instead of going through Require.
    fs::remove_all(folder);
    fs::create_directory(folder);
    return folder;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "cannot write " + path.string());
}

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    // A zero size gives an empty view without using the data pointer.
    return size == 0 ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(data), size);
}

TreePicture PictureOf(const fs::path& folder, const fs::path& leaveOut) {
    TreePicture picture;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = entry->path().lexically_relative(folder);
        // Only an entry whose relative path equals leaveOut is skipped; for a folder,
        // disable_recursion_pending also keeps the iterator out of everything below it.
        if (!leaveOut.empty() && relative == leaveOut) {
            entry.disable_recursion_pending();
            continue;
        }
        // The link test comes first because is_directory follows links; a link to a folder is
        // recorded as a link, and the iterator does not descend into it.
        if (entry->is_symlink()) {
            picture[relative.string()] = kLinkMark + fs::read_symlink(entry->path()).string();
        } else if (entry->is_directory()) {
            picture[relative.string()] = kFolderMark;
        } else {
            picture[relative.string()] = ReadBytes(entry->path());
        }
    }
    return picture;
}

}  // namespace fuzz
