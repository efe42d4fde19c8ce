#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace platform {

// The shell's conventions for a windowed program, answered before any window opens: --help prints the usage and
// --version the program's name and version, both on standard output with exit status 0; anything else the program
// cannot use prints what is wrong and the usage on standard error, exit status 2. Qt's own options (-platform,
// -style, ...) are let through for the application object to take. Gives the exit status when the program is to
// end there, nothing when it goes on to its windows.
//
// A program answers its command line with a QCoreApplication made for that alone, before its QApplication: a
// QApplication needs a display before anything else runs, and --help, --version and a usage error need none.

// For a program that takes no arguments.
std::optional<int> AnswerCommandLine(const QCoreApplication& application, const QString& description);

// For a program that takes at most one argument, shown in the usage as argumentName: argument receives it, or
// stays empty when it is left out.
std::optional<int> AnswerCommandLine(const QCoreApplication& application, const QString& description,
                                     const QString& argumentName, const QString& argumentDescription,
                                     QString& argument);

}  // namespace platform
