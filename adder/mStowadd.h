#pragma once

// Stowadd's module: the start-up procedure, the batch add and the hand-over from the browse window.

#include <string>
#include <vector>

namespace stowadd {

// The title of every message box that brings no title of its own.
inline constexpr char kProgramTitle[] = "Stowadd 1.0";

// What the browse window hands over in SelectedFolder when the user cancels it.
inline constexpr char kBrowseCancelled[] = "ERROR";

// The hand-over from the browse window to Main. SelectedFolder stays empty until the window answers;
// it then holds kBrowseCancelled or the chosen folder, ending in the path separator. SelectedNames
// is filled before SelectedFolder changes and means something only when a folder was chosen.
inline std::string SelectedFolder;
inline std::vector<std::string> SelectedNames;

// Stowadd's exit statuses: 0 when it ran to its end or the user cancelled; kExitFailed when it ended on a failure
// (the archive cannot be opened or written, or its table is full).
inline constexpr int kExitFailed = 1;

// The pieces of the text between the separators, in order: k separators give k + 1 pieces, and
// empty pieces stay (a leading, trailing or doubled separator, or an empty text).
// A piece may stand in double quotes, as file dialogs write a name that holds a space: a piece that begins with
// a double quote and has a second one right before a separator or the end of the text is the text between the
// two, separators included. Any other double quote is an ordinary character.
std::vector<std::string> SplitNames(const std::string& text, char separator);

// A name as it stands among others in a text that SplitNames splits: in double quotes when it holds the separator
// or begins with a double quote, else as it is.
std::string QuoteName(const std::string& name, char separator);

// The icon of Stowadd's windows, the name of its desktop entry and the name that titles its windows, for the whole
// application, before its first window is made.
void UseProgramLook();

// Adds every name, from the folder, to the archive in list order and reports each file that cannot
// be added. A full table, an archive that cannot be opened, or an archive the library refuses to
// write ends the program after its message; otherwise it ends with the count of names.
void AddSelectedFiles(const std::string& archivePath, std::string folder, const std::vector<std::string>& names);

// The whole life of the program: choose the archive, pick the files, add them, report.
void Main();

}  // namespace stowadd
