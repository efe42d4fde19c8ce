#pragma once

// Points the user's settings folder (XDG_CONFIG_HOME) at a temporary folder for the life of a test program, so
// that Qt's file dialog keeps what it remembers there and never in the developer's own settings. Made before the
// application object.

#include <QTemporaryDir>
#include <QtGlobal>

namespace test_support {

class PrivateSettings {
  public:
    PrivateSettings() { qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit()); }

  private:
    QTemporaryDir folder_;
};

}  // namespace test_support
