// The name that a whole-file write replaces, for writers that rename their work over it themselves, and the refusal
// of an output that is one of its own inputs.

#include <filesystem>

#include "platform/FileHandle.h"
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

namespace {

// The absolute path that a write to the name would make, its links and the links of its folders followed as far
// as they lead, for telling apart two names of which nothing exists yet.
std::filesystem::path WrittenPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target = NativePath(WholeFileTargetName(path));
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
    return error ? std::filesystem::absolute(target, error).lexically_normal() : resolved;
}

bool SameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    const std::optional<FileIdentity> second = IdentityOf(b);
    if (first || second) return first == second;
    return WrittenPath(a) == WrittenPath(b);
}

}  // namespace

std::optional<std::string> RefusedOutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (!input.empty() && SameFile(output, input))
            return "It is the same file as " + input + ", which it is made from, and was left as it was";
    }
    return std::nullopt;
}

std::optional<std::string> RefusedStandardOutputOverInput(const std::vector<std::string>& inputs) {
    const std::optional<FileIdentity> output = StandardOutputIdentity();
    if (!output) return std::nullopt;
    for (const std::string& input : inputs) {
        if (!input.empty() && IdentityOf(input) == output)
            return "The standard output is the same file as " + input + ", which it is made from";
    }
    return std::nullopt;
}

std::optional<std::string> RefusedWholeFileTarget(const std::string& path, const std::vector<std::string>& inputs) {
    if (auto refusal = RefusedWholeFileTarget(path)) return refusal;
    return RefusedOutputOverInput(path, inputs);
}

}  // namespace platform
