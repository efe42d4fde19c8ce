// Where the class sheet keeps what it remembers and its recovery copies: beside a portable copy, which leaves the
// PC as it found it, else in the system's places.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "classsheet/RosterGuard.h"
#include "platform/gui/SettingsPlace.h"

namespace classsheet::test {
namespace {

// A program folder with a settings folder, as the portable download has; the test program's own settings place
// comes back at the end.
class PortableFolder {
  public:
    PortableFolder() { valid_ = QDir(folder_.path()).mkdir(QLatin1String(platform::kPortableSettingsFolder)); }
    ~PortableFolder() {
        platform::ChooseSettingsPlace(elsewhere_.path());
        QSettings::setDefaultFormat(format_);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, iniFolder_);
    }
    bool Valid() const { return valid_; }
    QString Path() const { return folder_.path(); }
    QString SettingsFolder() const { return QDir(Path()).filePath(QLatin1String(platform::kPortableSettingsFolder)); }

  private:
    QTemporaryDir folder_;
    QTemporaryDir elsewhere_;
    bool valid_ = false;
    const QSettings::Format format_ = QSettings::defaultFormat();
    const QString iniFolder_ =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("probe")).fileName())
            .absolutePath();
};

TEST(SettingsPlaceTest, APortableCopyKeepsSettingsAndRecoveryCopiesBesideItself) {
    const QString systemRecovery = RosterGuard::RecoveryPath({});
    PortableFolder portable;
    ASSERT_TRUE(portable.Valid());

    ASSERT_TRUE(platform::ChooseSettingsPlace(portable.Path()));
    QSettings settings;
    settings.setValue(QStringLiteral("probe"), 1);
    settings.sync();
    EXPECT_EQ(settings.format(), QSettings::IniFormat);
    EXPECT_TRUE(settings.fileName().startsWith(portable.SettingsFolder() + QLatin1Char('/')))
        << settings.fileName().toStdString();
    EXPECT_TRUE(QFileInfo::exists(settings.fileName()));
    EXPECT_TRUE(RosterGuard::RecoveryPath({}).startsWith(portable.SettingsFolder() + QLatin1Char('/')));

    // A folder without one is no portable copy: the system's places, as before.
    const QTemporaryDir installed;
    EXPECT_FALSE(platform::ChooseSettingsPlace(installed.path()));
    EXPECT_EQ(QSettings().format(), QSettings::NativeFormat);
    EXPECT_EQ(RosterGuard::RecoveryPath({}), systemRecovery);
}

#ifdef _WIN32
// The file dialogs write their own registry key whatever the program chooses; a portable run that made it takes it
// away as it ends.
TEST(SettingsPlaceTest, APortableRunTakesAwayTheFileDialogsRegistryKeyThatItMade) {
    const QString software = QStringLiteral("HKEY_CURRENT_USER\\Software");
    const auto toolkitKeyIsThere = [&] {
        return QSettings(software, QSettings::NativeFormat).childGroups().contains(QStringLiteral("QtProject"));
    };
    QSettings(software, QSettings::NativeFormat).remove(QStringLiteral("QtProject"));
    ASSERT_FALSE(toolkitKeyIsThere());
    PortableFolder portable;
    ASSERT_TRUE(portable.Valid());
    ASSERT_TRUE(platform::ChooseSettingsPlace(portable.Path()));
    { QFileDialog dialog; }
    ASSERT_TRUE(toolkitKeyIsThere()) << "the file dialog wrote no key of its own";
    platform::ForgetToolkitSettings();
    EXPECT_FALSE(toolkitKeyIsThere());
}
#endif

}  // namespace
}  // namespace classsheet::test
