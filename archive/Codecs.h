#pragma once

// The field codecs and the chunked copies. Each codec works at the archive's current position and leaves the
// position directly behind what it moved; none seeks, opens or closes the archive. A codec that fails throws
// CodecError, which the operations turn into their status texts.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "archive/FileIo.h"
#include "archive/Layout.h"
#include "archive/OleDate.h"
#include "archive/Stowbox.h"

namespace stowbox {

enum class CodecFault {
    CabinetRead,      // the archive ends early or refuses a read
    BadField,         // a Size, Offset or Stamp field that cannot be decoded
    CabinetWrite,     // the archive refuses a write
    OtherFile,        // the file copied from or to cannot be opened, created, read or written
    NameUnstorable,   // the code page cannot hold the name
    StampUnstorable,  // the date-time lies outside the years a Stamp can hold
};

class CodecError : public std::runtime_error {
  public:
    explicit CodecError(CodecFault fault);
    CodecFault Fault() const { return fault_; }

  private:
    CodecFault fault_;
};

// The field contents, without the archive: one place for each rule, shared with the damage check.
std::optional<std::string> EncodeName(std::string_view name);  // the 32 bytes, or nothing
std::string DecodeName(std::string_view field);
std::array<char, layout::kLongWidth> EncodeLong(std::int32_t value);
std::optional<std::int32_t> DecodeLong(std::string_view field);
std::optional<std::array<char, layout::kStampWidth>> EncodeStamp(OleDate date);
std::optional<OleDate> DecodeStamp(std::string_view field);

std::string CutAtNull(std::string_view text);

void WriteNameField(File& archive, const std::string& name);
std::string ReadNameField(File& archive);
void WriteLongField(File& archive, std::int32_t value);
std::int32_t ReadLongField(File& archive);
void WriteStampField(File& archive, OleDate date);
OleDate ReadStampField(File& archive);
CabinetEntry ReadEntry(File& archive);

// Copies the file at the path to the archive's position; gives the number of bytes copied. An empty path copies
// nothing and opens nothing.
std::int64_t AppendFileData(File& archive, const std::string& path);
// The same from a file already open, from its first byte.
std::int64_t AppendFileData(File& archive, File& file);

// Creates the file at the path anew, after removing what stood there, and fills it with count bytes from the
// archive's position. A failed copy removes the incomplete file.
void ExtractFileData(File& archive, const std::string& path, std::int32_t count);
// The same into a file that was just created at the path, and is closed afterwards.
void ExtractFileData(File& archive, File& file, const std::string& path, std::int32_t count);

// Moves total bytes from the source's position to the destination's by the chunk ladder; a failure on either side
// throws the fault given for that side.
struct CopySide {
    File& Handle;
    CodecFault Fault;
};
void CopyByLadder(CopySide source, CopySide destination, std::int64_t total);

}  // namespace stowbox
