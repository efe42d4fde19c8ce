/*
 * Picks where QSettings keeps its data for this run and records the choice in one static Place,
 * which UserDataFolder and ForgetToolkitSettings read later. ChooseSettingsPlace must run before
 * any setting is read. On Windows it also registers ForgetToolkitSettings to run as the
 * application ends.
 */
#include "platform/gui/SettingsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

struct Place {
    QString PortableFolder;          // empty: the system's places
    // True by default, so ForgetToolkitSettings removes nothing unless a portable run found the
    // key missing.
    bool ToolkitKeyWasThere = true;  // the file dialogs' registry key before the run (Windows)
};

Place& Chosen() {
    static Place place;
    return place;
}

#ifdef _WIN32
constexpr char kSoftwareKey[] = "HKEY_CURRENT_USER\\Software";
constexpr char kToolkitKey[] = "QtProject";

bool ToolkitKeyIsThere() {
    return QSettings(QLatin1String(kSoftwareKey), QSettings::NativeFormat)
        .childGroups()
        .contains(QLatin1String(kToolkitKey));
}
#endif

}  // namespace

bool ChooseSettingsPlace(const QString& programFolder) {
    const QString folder = QDir(programFolder).absoluteFilePath(QLatin1String(kPortableSettingsFolder));
    const bool portable = QFileInfo(folder).isDir();
    Chosen().PortableFolder = portable ? folder : QString();
    QSettings::setDefaultFormat(portable ? QSettings::IniFormat : QSettings::NativeFormat);
    if (portable) QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
#ifdef _WIN32
    // A non-portable run never removes the key; a portable run removes it at the end only if it is
    // absent now, at the start.
    Chosen().ToolkitKeyWasThere = !portable || ToolkitKeyIsThere();
    // The static's initialiser runs once per process, so a second ChooseSettingsPlace call does
    // not register the post routine again.
    static const bool forgetAtEnd = [] {
        qAddPostRoutine(ForgetToolkitSettings);
        return true;
    }();
    (void)forgetAtEnd;
#endif
    return portable;
}

QString UserDataFolder() {
    const QString& portable = Chosen().PortableFolder;
    if (portable.isEmpty()) return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return portable + QLatin1Char('/') + QCoreApplication::applicationName();
}

void ForgetToolkitSettings() {
#ifdef _WIN32
    if (Chosen().ToolkitKeyWasThere) return;
    QSettings(QLatin1String(kSoftwareKey), QSettings::NativeFormat).remove(QLatin1String(kToolkitKey));
#endif
}

}  // namespace platform
