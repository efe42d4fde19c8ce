#pragma once

// Fitmark's pictures as pixel tables compiled into the program (made from the PNG files beside this header by
// fitmark-embed-artwork at build time), so that starting Fitmark decodes no image.

#include <cstddef>
#include <cstdint>

namespace calculator {

struct EmbeddedPicture {
    const char* Name;
    int Width;
    int Height;
    const std::uint32_t* Pixels;  // row by row, premultiplied 0xAARRGGBB
};

extern const EmbeddedPicture kEmbeddedArtwork[];
extern const std::size_t kEmbeddedArtworkCount;

}  // namespace calculator
