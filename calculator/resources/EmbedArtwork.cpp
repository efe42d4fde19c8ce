// Build step: writes Fitmark's PNG pictures as pixel tables into a C++ source file, so that the program carries them
// ready to paint and decodes no image when it starts.
//
//   fitmark-embed-artwork OUTPUT.cpp NAME=PICTURE.png...

#include <QImage>
#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The exit status for every failure: usage, an unloadable picture, an unwritable output or a write
// error.
constexpr int kExitFailure = 1;
// Eight pixel values per line of the generated array.
constexpr int kPixelsPerLine = 8;

struct Picture {
    std::string Name;
    QImage Image;
};

// "NAME=PATH" read as the named picture, or an empty image when the file is no picture.
Picture Load(const std::string& argument) {
    // The split is at the first '=', so a name cannot contain '=', but the path can.
    const auto separator = argument.find('=');
    // With no '=', an empty Picture is returned; main reports its null image as "no picture".
    if (separator == std::string::npos) return {};
    const QString path = QString::fromLocal8Bit(argument.substr(separator + 1));
    // Converting to premultiplied ARGB32 makes each pixel exactly one 32-bit value for
    // WritePixels; an image that fails to load stays null after conversion.
    return {argument.substr(0, separator), QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied)};
}

void WritePixels(std::FILE* out, std::size_t number, const QImage& image) {
    std::fprintf(out, "constexpr std::uint32_t kPixels%zu[] = {", number);
    int written = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read separately rather than the image as one block.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The first value and then every eighth start a new indented line; every value is
            // followed by a comma.
            std::fprintf(out, "%s0x%08X,", written++ % kPixelsPerLine == 0 ? "\n    " : " ", line[x]);
        }
    }
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fitmark-embed-artwork OUTPUT.cpp NAME=PICTURE.png...\n");
        return kExitFailure;
    }
    std::vector<Picture> pictures;
    // Every picture is checked before the output is opened, so a bad argument leaves no output
    // file behind.
    for (int i = 2; i < argc; ++i) {
        pictures.push_back(Load(argv[i]));
        if (pictures.back().Image.isNull()) {
            std::fprintf(stderr, "fitmark-embed-artwork: %s: no picture\n", argv[i]);
            return kExitFailure;
        }
    }
    // The unique_ptr closes the file on every return after this point.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(argv[1], "w"), &std::fclose);
    if (!out) {
        std::fprintf(stderr, "fitmark-embed-artwork: %s: cannot be written\n", argv[1]);
        return kExitFailure;
    }
    std::fprintf(out.get(),
                 "// Made by fitmark-embed-artwork; not to be edited.\n\n"
                 "#include \"calculator/resources/EmbeddedArtwork.h\"\n\n"
                 "namespace calculator {\nnamespace {\n\n");
    // Table i is named kPixels followed by i, which is the name the entry written below refers to.
    for (std::size_t i = 0; i < pictures.size(); ++i) WritePixels(out.get(), i, pictures[i].Image);
    std::fprintf(out.get(), "}  // namespace\n\nconst EmbeddedPicture kEmbeddedArtwork[] = {\n");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& image = pictures[i].Image;
        std::fprintf(out.get(), "    {\"%s\", %d, %d, kPixels%zu},\n", pictures[i].Name.c_str(), image.width(),
                     image.height(), i);
    }
    std::fprintf(out.get(), "};\n\nconst std::size_t kEmbeddedArtworkCount = %zu;\n\n}  // namespace calculator\n",
                 pictures.size());
    // ferror reports any failed write made on the stream.
    return std::ferror(out.get()) != 0 ? kExitFailure : 0;
}
