#include "calculator/Artwork.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#include "calculator/resources/EmbeddedArtwork.h"

namespace calculator {

QPixmap Artwork(const char* name) {
    const EmbeddedPicture* end = kEmbeddedArtwork + kEmbeddedArtworkCount;
    const EmbeddedPicture* picture = std::find_if(
        kEmbeddedArtwork, end, [name](const EmbeddedPicture& p) { return std::strcmp(p.Name, name) == 0; });
    if (picture == end) return {};
    // The image only looks at the compiled-in pixels; the pixmap takes a copy of its own.
    const QImage image(reinterpret_cast<const uchar*>(picture->Pixels), picture->Width, picture->Height,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

QPixmap ProgramIcon() {
    return Artwork("icon");
}

}  // namespace calculator
