#include "calculator/Artwork.h"

#include <QImageReader>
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
    // Read as PNG only: left to guess, Qt would load every image plugin to ask which one can read the file.
    QImageReader reader(QStringLiteral(":/fitmark/%1.png").arg(QLatin1String(name)), "PNG");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QPixmap ProgramIcon() {
    return Artwork("icon");
}

}  // namespace calculator
