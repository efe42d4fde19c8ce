/*
 * Reads and checks the archive's fixed table of entries. ReadTable decodes the entries in order
 * from wherever the archive stands. ListTableDamage reads the raw table from position 0 and checks
 * each entry's fields and byte range against the archive's length. HoldsPartOfBlankTable compares
 * a too-short archive with the encoded blank table, which is built once. None of them writes to
 * the archive.
 */
#include "archive/Table.h"

#include "archive/Codecs.h"

namespace stowbox {

using namespace layout;

namespace {

std::string EntryLabel(int number) {
    return "Entry " + std::to_string(number);
}

// The problems of one entry, given its 54 bytes and the archive's length.
void ListEntryDamage(int number, std::string_view entry, std::int64_t length, std::vector<std::string>& problems) {
    // Each field is decoded on its own, so one entry can report several problems at once.
    const auto size = DecodeLong(entry.substr(kSizeAt, kLongWidth));
    const auto offset = DecodeLong(entry.substr(kOffsetAt, kLongWidth));
    if (!size) problems.push_back(EntryLabel(number) + ": the Size field cannot be read");
    if (!offset) problems.push_back(EntryLabel(number) + ": the Offset field cannot be read");
    if (!DecodeStamp(entry.substr(kStampAt, kStampWidth))) {
        problems.push_back(EntryLabel(number) + ": the Stamp field cannot be read");
    }
    const std::string name = DecodeName(entry.substr(kNameAt, kNameWidth));
    // The range check is skipped for a free entry (empty name) and for an entry whose Size or
    // Offset failed to decode, since it needs both.
    if (name.empty() || !size || !offset) return;
    const std::string member = EntryLabel(number) + " (\"" + name + "\")";
    // Offsets count from 1: offset 1 with size 10 covers bytes 0 to 9 and just fits an archive of
    // length 10.
    if (*offset == 0) {
        problems.push_back(member + ": Offset 0 is no position in the cabinet");
    } else if (std::int64_t{*offset} - 1 + *size > length) {
        problems.push_back(member + ": its " + std::to_string(*size) + " bytes from position " +
                           std::to_string(*offset) + " reach past the cabinet's end at " + std::to_string(length));
    }
}

// The bytes of the blank table, as InitEmptyTable writes them field by field.
const std::string& BlankTable() {
    // Built on first use and kept for the rest of the run.
    static const std::string table = [] {
        const auto size = EncodeLong(0);
        const auto stamp = EncodeStamp(kBlankStamp);
        std::string entry = *EncodeName("");
        // The one encoded zero is appended twice, filling two long fields.
        entry.append(size.data(), size.size()).append(size.data(), size.size()).append(stamp->data(), stamp->size());
        std::string whole;
        for (int number = 1; number <= kEntryCount; ++number) whole += entry;
        return whole;
    }();
    return table;
}

}  // namespace

CabinetTable ReadTable(File& archive) {
    CabinetTable table;
    // The entries are read one after another from the current position, so the caller must seek
    // first, as ReadWholeTable does.
    for (CabinetEntry& entry : table) entry = ReadEntry(archive);
    return table;
}

std::vector<std::string> ListTableDamage(File& archive, std::int64_t length) {
    // A table cut short gives this one problem alone, and no entry is checked.
    if (length < kTableWidth) {
        return {"The cabinet is shorter than its table: " + std::to_string(length) + " of " +
                std::to_string(kTableWidth) + " bytes"};
    }
    std::string table(static_cast<std::size_t>(kTableWidth), '\0');
    if (!archive.Seek(0) || !archive.Read(table.data(), table.size())) return {"The table cannot be read"};
    std::vector<std::string> problems;
    for (int number = 1; number <= kEntryCount; ++number) {
        ListEntryDamage(number, std::string_view(table).substr(EntryStart(number), kEntryWidth), length, problems);
    }
    return problems;
}

bool HoldsPartOfBlankTable(File& archive, std::int64_t length) {
    // A zero length, or one that holds the whole table, gives false.
    if (length <= 0 || length >= kTableWidth) return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // A failed seek or read gives false, so an unreadable short archive never counts as empty.
    return archive.Seek(0) && archive.Read(bytes.data(), bytes.size()) && BlankTable().starts_with(bytes);
}

}  // namespace stowbox
