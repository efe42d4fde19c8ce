#pragma once

// The permission bits of a whole file written through Qt's save file (see platform/FilePermissions.h), given to its
// new file before any of it is on the disk under the final name.

#include <QFileDevice>

#include "platform/FilePermissions.h"

namespace platform {

// The bits as Qt names them; the user's own are the owner's on the systems that have such bits.
inline QFileDevice::Permissions QtPermissions(unsigned permissions) {
    const int owner = static_cast<int>((permissions >> 6) & 07);
    const int group = static_cast<int>((permissions >> 3) & 07);
    const int others = static_cast<int>(permissions & 07);
    return QFileDevice::Permissions::fromInt((owner << 12) | (owner << 8) | (group << 4) | others);
}

// Gives the open save file the bits of the file it is to replace, or the user's alone when it is new; or the user's
// alone in any case when private. False when the system refuses.
inline bool GiveWholeFilePermissions(QFileDevice& file, const std::string& path, bool isPrivate = false) {
#ifdef _WIN32
    (void)file;
    (void)path;
    (void)isPrivate;
    return true;
#else
    return file.setPermissions(QtPermissions(isPrivate ? kPrivateFilePermissions : WholeFilePermissions(path)));
#endif
}

}  // namespace platform
