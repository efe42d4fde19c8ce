#pragma once

// Where a whole file may be written. Such a write makes the new file under a name of its own and renames it over
// the old one once it is whole: right for a regular file, but a device, a pipe, a socket or a folder standing under
// the name would be replaced by a plain file (run as root, /dev/full would become a PDF). Every writer of a whole
// file asks here first and writes nothing when it is refused.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Why a whole file must not be written to the path, as a sentence for the user; nothing when it may be: nothing
// stands under the name yet, or a regular file does. A symbolic link is followed to what it leads to, and the
// write then replaces that file while the link stays a link; a link whose target is missing is followed too and
// the target is made, as a file dialog's save and the shell's ">" do. Refused: a folder, a device, a pipe, a
// socket (on Windows, anything that is not a file on a disk), a loop of links, and, as the system refuses when it
// opens a name, a link in a shared folder that anyone may write to (such as /tmp) owned by another user than the
// one running and the folder's owner. The answer holds for the moment of asking: it keeps the user's own mistakes
// from destroying a device or a pipe, it does not guard against a rival who swaps the name afterwards.
std::optional<std::string> RefusedWholeFileTarget(const std::string& path);

// RefusedWholeFileTarget, and also refused when the output is the same file as one of the inputs that the command
// or window reads: the same file on disk, whatever names or links reach it, or, while nothing stands there yet, the
// same path. Written, such an output would replace what it was made from (a report over its own roster or book).
std::optional<std::string> RefusedWholeFileTarget(const std::string& path, const std::vector<std::string>& inputs);

// Why the output is one of the inputs (see above); nothing when it is none of them.
std::optional<std::string> RefusedOutputOverInput(const std::string& output, const std::vector<std::string>& inputs);

// Why a command must not write to its standard output: it was sent (">>" in a shell) into one of the inputs, which
// the output would grow or spoil while it is read; nothing when it goes elsewhere.
std::optional<std::string> RefusedStandardOutputOverInput(const std::vector<std::string>& inputs);

// The name that a whole-file write to the path replaces, for a writer that renames its work into place itself: the
// path, or, when it is a symbolic link, where its links lead (a missing target too), so that the link stays a link.
std::string WholeFileTargetName(const std::string& path);

// Why a file that a database would take as part of another (a journal beside it, `companion`) must not be taken,
// as a sentence for the user; nothing when there is no such file, or when it is a regular file of the same owner as
// `companion` (followed through its links). Refused: a link, anything that is not a regular file, and a file of
// another user, which in a shared folder may have been put there to change the other one. On Windows only what is
// not a regular file is refused: its files have no owner the program compares.
std::optional<std::string> RefusedCompanionFile(const std::string& path, const std::string& companion);

}  // namespace platform
