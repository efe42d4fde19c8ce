#pragma once

// Where the windowed programs keep what they remember: their settings (recent files, the report's last grader), the
// file dialogs' last folders, and the user's recovery copies.
//
// A portable copy keeps all of it beside itself: a program folder that holds a folder named "settings" (the portable
// download ships one) gets the settings as INI files in it and the recovery copies below it, and leaves the PC as it
// found it: on Windows no registry key of the programs, none of the toolkit's own (the file dialogs write theirs to
// the registry whatever the programs choose, so a key that was not there before the run is taken away as the
// program ends), and nothing in the user's application-data folder. Every other copy uses the system's places.

#include <QString>

namespace platform {

inline constexpr char kPortableSettingsFolder[] = "settings";

// Chooses the place for this run from the program's folder, before any setting is read. True for a portable copy.
bool ChooseSettingsPlace(const QString& programFolder);

// The folder for the user's files of this program that are not settings (its recovery copies): in the portable
// settings folder, else the system's application-data folder of the user.
QString UserDataFolder();

// Takes away the toolkit's registry key of the file dialogs when a portable run made it (Windows; nothing elsewhere).
// Runs by itself as the application ends.
void ForgetToolkitSettings();

}  // namespace platform
