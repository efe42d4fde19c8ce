/*
 * Converts entry fields between values and their archive bytes, and moves member data in chunks.
 * The Encode and Decode functions hold each field rule without a file. The Read and Write field
 * functions apply those rules at the archive's position and turn a refused transfer or an
 * undecodable value into a CodecError carrying its fault. Both AppendFileData and ExtractFileData
 * move bytes through CopyByLadder, and extraction removes its file when the copy fails.
 */
#include "archive/Codecs.h"

#include <algorithm>
#include <memory>

#include "platform/CodePage.h"

namespace stowbox {

using namespace layout;

namespace {

// The Stamp's parts, "mmddyyyyhhnnss": where each starts and how many digits it has.
struct StampPart {
    int At;
    int Width;
};
constexpr StampPart kMonth{0, 2};
constexpr StampPart kDay{2, 2};
constexpr StampPart kYear{4, 4};
constexpr StampPart kHour{8, 2};
constexpr StampPart kMinute{10, 2};
constexpr StampPart kSecond{12, 2};
constexpr int kDecimalBase = 10;

constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

constexpr int kBitsPerByte = 8;
constexpr unsigned kByteMask = 0xFF;

// Reads the part's digits, most significant first; any non-digit gives nothing, so "0a" in the
// month fails while "07" gives 7.
std::optional<int> DecodeDigits(std::string_view field, StampPart part) {
    int value = 0;
    for (char digit : field.substr(static_cast<std::size_t>(part.At), static_cast<std::size_t>(part.Width))) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * kDecimalBase + (digit - '0');
    }
    return value;
}

// Fills the part from its last place backwards, one decimal digit each, so 7 in a two-digit part
// becomes "07"; digits beyond the width are dropped.
void EncodeDigits(char* stamp, StampPart part, int value) {
    for (int place = part.At + part.Width - 1; place >= part.At; --place) {
        stamp[place] = static_cast<char>('0' + value % kDecimalBase);
        value /= kDecimalBase;
    }
}

std::string_view TrimTrailingPad(std::string_view text) {
    const auto last = text.find_last_not_of(kNamePad);
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

template <std::size_t Width>
std::array<char, Width> ReadField(File& archive) {
    std::array<char, Width> field;
    if (!archive.Read(field.data(), field.size())) throw CodecError(CodecFault::CabinetRead);
    return field;
}

template <std::size_t Width>
void WriteField(File& archive, const std::array<char, Width>& field) {
    if (!archive.Write(field.data(), field.size())) throw CodecError(CodecFault::CabinetWrite);
}

std::string_view View(const auto& field) {
    return {field.data(), field.size()};
}

}  // namespace

CodecError::CodecError(CodecFault fault) : std::runtime_error("archive codec failure"), fault_(fault) {}

std::optional<std::string> EncodeName(std::string_view name) {
    auto bytes = platform::NameToArchiveBytes(name);
    if (!bytes) return std::nullopt;
    // resize pads a shorter encoding with kNamePad up to kNameWidth bytes and cuts a longer one to
    // kNameWidth.
    bytes->resize(kNameWidth, kNamePad);
    return bytes;
}

// Keeps what stands before the first null; only a field without a null has its padding trimmed
// here, so "ab  " gives "ab".
std::string CutAtNull(std::string_view text) {
    const auto null = text.find('\0');
    return std::string(null != std::string_view::npos ? text.substr(0, null) : TrimTrailingPad(text));
}

std::string DecodeName(std::string_view field) {
    // Trims again after the cut, so padding in front of a null goes as well: "ab", two spaces and
    // a null give "ab".
    return platform::NameFromArchiveBytes(TrimTrailingPad(CutAtNull(field)));
}

std::array<char, kLongWidth> EncodeLong(std::int32_t value) {
    // A negative value is stored as 0.
    auto remaining = static_cast<std::uint32_t>(std::max(value, 0));
    // Big-endian: the last byte takes the lowest eight bits, so 300 becomes 00 00 01 2C.
    std::array<char, kLongWidth> field;
    for (auto byte = field.rbegin(); byte != field.rend(); ++byte) {
        *byte = static_cast<char>(remaining & kByteMask);
        remaining >>= kBitsPerByte;
    }
    return field;
}

std::optional<std::int32_t> DecodeLong(std::string_view field) {
    std::uint32_t value = 0;
    // Big-endian, as EncodeLong writes; a value with the top bit set lies above kLargestArchive
    // and gives nothing, so 80 00 00 00 fails.
    for (char byte : field) value = (value << kBitsPerByte) | (static_cast<unsigned char>(byte));
    if (value > static_cast<std::uint32_t>(kLargestArchive)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::array<char, kStampWidth>> EncodeStamp(OleDate date) {
    using namespace std::chrono;
    // ToLocalSeconds rounds to the nearest second and refuses years outside 100 to 9999, so every
    // year fits the four digits; 2.5 becomes 01011900120000.
    const auto time = ToLocalSeconds(date);
    if (!time) return std::nullopt;
    const local_days day = floor<days>(*time);
    const year_month_day calendar{day};
    const hh_mm_ss clock{*time - day};
    std::array<char, kStampWidth> field;
    EncodeDigits(field.data(), kMonth, static_cast<int>(static_cast<unsigned>(calendar.month())));
    EncodeDigits(field.data(), kDay, static_cast<int>(static_cast<unsigned>(calendar.day())));
    EncodeDigits(field.data(), kYear, static_cast<int>(calendar.year()));
    EncodeDigits(field.data(), kHour, static_cast<int>(clock.hours().count()));
    EncodeDigits(field.data(), kMinute, static_cast<int>(clock.minutes().count()));
    EncodeDigits(field.data(), kSecond, static_cast<int>(clock.seconds().count()));
    return field;
}

std::optional<OleDate> DecodeStamp(std::string_view field) {
    using namespace std::chrono;
    // Month before day, always: the layout fixes the order, not the user's locale.
    const auto monthNumber = DecodeDigits(field, kMonth);
    const auto dayNumber = DecodeDigits(field, kDay);
    const auto yearNumber = DecodeDigits(field, kYear);
    const auto hour = DecodeDigits(field, kHour);
    const auto minute = DecodeDigits(field, kMinute);
    const auto second = DecodeDigits(field, kSecond);
    if (!monthNumber || !dayNumber || !yearNumber || !hour || !minute || !second) return std::nullopt;
    const year_month_day date{year{*yearNumber} / month{static_cast<unsigned>(*monthNumber)} /
                              day{static_cast<unsigned>(*dayNumber)}};
    // date.ok() refuses impossible dates such as month 13 or 30 February; the year's upper bound
    // needs no test, as four digits reach at most 9999.
    if (!date.ok() || *yearNumber < kFirstOleYear || *hour > kLastHour || *minute > kLastMinute ||
        *second > kLastSecond) {
        return std::nullopt;
    }
    return FromLocalSeconds(local_days{date} + hours{*hour} + minutes{*minute} + seconds{*second});
}

void WriteNameField(File& archive, const std::string& name) {
    const auto field = EncodeName(name);
    if (!field) throw CodecError(CodecFault::NameUnstorable);
    if (!archive.Write(field->data(), field->size())) throw CodecError(CodecFault::CabinetWrite);
}

std::string ReadNameField(File& archive) {
    // The array that ReadField returns lives until the full expression ends, so the view stays
    // valid through DecodeName.
    return DecodeName(View(ReadField<kNameWidth>(archive)));
}

void WriteLongField(File& archive, std::int32_t value) {
    WriteField(archive, EncodeLong(value));
}

std::int32_t ReadLongField(File& archive) {
    // A short read throws CabinetRead from ReadField; a readable but undecodable value throws
    // BadField.
    const auto value = DecodeLong(View(ReadField<kLongWidth>(archive)));
    if (!value) throw CodecError(CodecFault::BadField);
    return *value;
}

void WriteStampField(File& archive, OleDate date) {
    const auto field = EncodeStamp(date);
    if (!field) throw CodecError(CodecFault::StampUnstorable);
    WriteField(archive, *field);
}

OleDate ReadStampField(File& archive) {
    const auto date = DecodeStamp(View(ReadField<kStampWidth>(archive)));
    if (!date) throw CodecError(CodecFault::BadField);
    return *date;
}

// Expects the archive at an entry's first byte and leaves it at the next entry's; a throw leaves
// the position inside the entry.
CabinetEntry ReadEntry(File& archive) {
    CabinetEntry entry;
    entry.Name = ReadNameField(archive);
    entry.Size = ReadLongField(archive);
    entry.Offset = ReadLongField(archive);
    entry.Stamp = ReadStampField(archive);
    return entry;
}

// For a total of 175,601: three chunks of 50,000, one of 25,000, one of 500 and one of 100, then
// one single byte; a total of 0 or less moves nothing.
void CopyByLadder(CopySide source, CopySide destination, std::int64_t total) {
    // Left uninitialised: a copy touches only as much of it as the chunks it moves.
    const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(kChunkLadder.front()));
    std::int64_t moved = 0;
    const auto move = [&](std::int64_t chunk) {
        const auto count = static_cast<std::size_t>(chunk);
        if (!source.Handle.Read(buffer.get(), count)) throw CodecError(source.Fault);
        if (!destination.Handle.Write(buffer.get(), count)) throw CodecError(destination.Fault);
        moved += chunk;
    };
    // The largest chunk that still fits, each time: what is left only shrinks, so a size that no longer fits never
    // fits again, and the sizes are taken in turn.
    for (const std::int64_t chunk : kChunkLadder) {
        while (moved + chunk <= total) move(chunk);
    }
    // Under the smallest chunk the rest moves one byte at a time, never reading past the total.
    while (moved < total) move(kSingleByte);
}

std::int64_t AppendFileData(File& archive, const std::string& path) {
    if (path.empty()) return 0;
    const auto file = CurrentFileSystem().Open(path, OpenMode::Read);
    if (!file) throw CodecError(CodecFault::OtherFile);
    const std::int64_t length = AppendFileData(archive, *file);
    // A throw from the copy skips this Close; the file then closes when its handle is destroyed.
    file->Close();
    return length;
}

std::int64_t AppendFileData(File& archive, File& file) {
    const std::int64_t length = file.Length();
    // Seeking to 0 makes the copy start at the first byte, wherever the file's position stood.
    if (length < 0 || !file.Seek(0)) throw CodecError(CodecFault::OtherFile);
    CopyByLadder({file, CodecFault::OtherFile}, {archive, CodecFault::CabinetWrite}, length);
    return length;
}

void ExtractFileData(File& archive, const std::string& path, std::int32_t count) {
    FileSystem& files = CurrentFileSystem();
    files.Remove(path);  // a failure, for instance because nothing stands there, is of no concern
    // CreateNew refuses a name that still stands, so the removal above lets extraction replace an
    // existing file.
    const auto file = files.Open(path, OpenMode::CreateNew);
    if (!file) throw CodecError(CodecFault::OtherFile);
    ExtractFileData(archive, *file, path, count);
}

void ExtractFileData(File& archive, File& file, const std::string& path, std::int32_t count) {
    try {
        CopyByLadder({archive, CodecFault::CabinetRead}, {file, CodecFault::OtherFile}, count);
        // A failed close counts as a failed copy, since gathered writes may fail only there.
        if (!file.Close()) throw CodecError(CodecFault::OtherFile);
    } catch (const CodecError&) {
        // Close may run a second time here, which File allows; the rethrow keeps the fault that
        // was thrown.
        file.Close();
        CurrentFileSystem().Remove(path);
        throw;
    }
}

}  // namespace stowbox
