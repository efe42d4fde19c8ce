#include "calculator/Artwork.h"

#include <QString>

// The resource lives in a static library, so it is registered by hand before its first use.
static void RegisterArtwork() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(fitmark);
        return true;
    }();
    (void)registered;
}

namespace calculator {

QPixmap Artwork(const char* name) {
    RegisterArtwork();
    return QPixmap(QStringLiteral(":/fitmark/%1.png").arg(QLatin1String(name)));
}

QPixmap ProgramIcon() {
    return Artwork("icon");
}

}  // namespace calculator
