// stowbox: adds files to a Stowbox archive, lists, extracts and dates its members, and checks its table.
// Exit status: 0 on success (and for --help and --version), 1 when an operation reports an error, 2 when called
// wrongly.

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "archive/Layout.h"
#include "archive/OleDate.h"
#include "archive/Stowbox.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/ProgramArguments.h"
#include "platform/StandardOutput.h"
#include "platform/WriteTarget.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: stowbox add ARCHIVE FILE...\n"
    "       stowbox list ARCHIVE\n"
    "       stowbox extract ARCHIVE FOLDER [NAME]\n"
    "       stowbox date ARCHIVE NAME\n"
    "       stowbox verify ARCHIVE\n";

using Arguments = std::span<const std::string>;

int ExitFor(bool succeeded) {
    return succeeded ? kExitSuccess : kExitError;
}

// "YYYY-MM-DD HH:MM:SS"; a date-time outside the OLE years is shown by its number.
std::string DateTimeText(stowbox::OleDate date) {
    using namespace std::chrono;
    const auto time = stowbox::ToLocalSeconds(date);
    if (!time) return std::to_string(date.Days);
    const local_days day = floor<days>(*time);
    const year_month_day calendar{day};
    const hh_mm_ss clock{*time - day};
    // Room for any value of the fields, so the compiler can see that nothing is cut.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(calendar.year()),
                  static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text.data();
}

// The signal that GetCabinetFileDate gave instead of a date-time, if it is one.
std::optional<int> SignalOf(stowbox::OleDate date) {
    for (const stowbox::OleDate signal :
         {stowbox::kDateUnableToOpenCabinet, stowbox::kDateCabinetIsEmpty, stowbox::kDateFileNotFound,
          stowbox::kDateCabinetIsDamaged, stowbox::kDateCabinetInUse}) {
        if (date == signal) return static_cast<int>(signal.Days);
    }
    return std::nullopt;
}

// Tells on standard error when the table keeps another name than the file's (cut to its first 32 characters, or
// without its trailing spaces), and when it holds that name already: the first member of a name stays the one that
// extracting or dating it by name finds. The add itself is the library's and keeps both.
void WarnOfStoredName(const std::string& file, const std::string& name, std::set<std::string>& stored) {
    const std::optional<std::string> kept = stowbox::StoredMemberName(name);
    if (!kept) return;
    const std::string shown = "\"" + platform::PrintableText(*kept) + "\"";
    if (*kept != name) {
        const auto bytes = platform::NameToArchiveBytes(name);
        const bool cut = bytes && bytes->size() > static_cast<std::size_t>(stowbox::layout::kNameWidth);
        std::cerr << "stowbox: warning: " << file << ": stored as " << shown
                  << (cut ? ", the name cut to its first 32 characters\n" : ", without the name's trailing spaces\n");
    }
    if (!stored.insert(*kept).second) {
        std::cerr << "stowbox: warning: " << file << ": the archive already holds a member named " << shown
                  << "; extracting or dating that name finds the first one\n";
    }
}

int Add(const std::string& archive, Arguments files) {
    std::vector<stowbox::FileToAdd> toAdd;
    toAdd.reserve(files.size());
    for (const std::string& file : files) {
        const std::filesystem::path path = platform::NativePath(file);
        // A bare name lies in the current folder.
        const std::string folder = path.has_parent_path() ? platform::PathText(path.parent_path()) : ".";
        toAdd.push_back({platform::PathText(path.filename()), folder});
    }
    // The member names stored before, to tell of a name stored twice; the library adds the second all the same.
    std::set<std::string> stored;
    for (const stowbox::CabinetEntry& entry : stowbox::ListCabinet(archive).Entries) stored.insert(entry.Name);
    const std::vector<std::string> statuses = stowbox::AddFilesToCabinet(archive, toAdd);
    bool allAdded = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = platform::PrintableText(files[i]);
        if (statuses[i] != stowbox::kSuccess) {
            std::cout << file << ": " << statuses[i] << '\n';
            allAdded = false;
            continue;
        }
        WarnOfStoredName(file, toAdd[i].Name, stored);
    }
    return ExitFor(allAdded);
}

// The first free entry of a listing's table, when a used entry follows it; 0 when the used entries run without a
// gap from entry 1.
int FreeEntryBeforeMembers(const stowbox::CabinetListing& listing) {
    for (std::size_t i = 0; i < listing.Numbers.size(); ++i) {
        if (listing.Numbers[i] != static_cast<int>(i) + 1) return static_cast<int>(i) + 1;
    }
    return 0;
}

int List(const std::string& archive) {
    const stowbox::CabinetListing listing = stowbox::ListCabinet(archive);
    if (listing.Status != stowbox::kSuccess) {
        std::cout << listing.Status << '\n';
        return kExitError;
    }
    const int freeEntry = FreeEntryBeforeMembers(listing);
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const stowbox::CabinetEntry& entry = listing.Entries[i];
        std::cout << platform::PrintableText(entry.Name) << '\t' << entry.Size << '\t' << entry.Offset << '\t'
                  << DateTimeText(entry.Stamp);
        // Extracting every member stops at the first free entry and never reaches this one.
        if (freeEntry != 0 && listing.Numbers[i] > freeEntry) std::cout << "\tafter free entry " << freeEntry;
        std::cout << '\n';
    }
    return kExitSuccess;
}

int ExtractAll(const std::string& archive, const std::string& folder) {
    const stowbox::ExtractionReport report = stowbox::ExtractEveryMember(archive, folder);
    // The status text that ExtractAllFiles gives, its names printable: one line per member that was not written.
    if (report.Status != stowbox::kSuccess || report.Unwritten.empty()) {
        std::cout << report.Status << '\n';
    } else {
        for (const std::string& path : report.Unwritten) {
            std::cout << stowbox::kUnableToOpenFile << ' ' << platform::PrintableText(path) << "\r\n";
        }
    }
    for (const std::string& name : report.LeftOut) {
        std::cerr << "stowbox: warning: \"" << platform::PrintableText(name)
                  << "\" stands after a free entry and was not extracted (see stowbox verify)\n";
    }
    return ExitFor(report.Status == stowbox::kSuccess && report.Unwritten.empty());
}

int Extract(const std::string& archive, const std::string& folder, const std::optional<std::string>& name) {
    if (!name) return ExtractAll(archive, folder);
    const std::string status = stowbox::ExtractOneFile(archive, *name, folder);
    std::cout << status << '\n';
    return ExitFor(status == stowbox::kSuccess);
}

int Date(const std::string& archive, const std::string& name) {
    const stowbox::OleDate date = stowbox::GetCabinetFileDate(archive, name);
    if (const auto signal = SignalOf(date)) {
        std::cout << *signal << '\n';
        return kExitError;
    }
    std::cout << DateTimeText(date) << '\n';
    return kExitSuccess;
}

// The damage that makes the operations refuse the archive, then every used entry after a free one: the extraction
// of every member stops at the first free entry, so such a member is never written with the others.
int Verify(const std::string& archive) {
    std::vector<std::string> problems = stowbox::VerifyCabinet(archive);
    if (problems.empty()) {
        const stowbox::CabinetListing listing = stowbox::ListCabinet(archive);
        const int freeEntry = FreeEntryBeforeMembers(listing);
        for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
            if (freeEntry == 0 || listing.Numbers[i] < freeEntry) continue;
            problems.push_back("Entry " + std::to_string(listing.Numbers[i]) + " (\"" + listing.Entries[i].Name +
                               "\"): stands after the free entry " + std::to_string(freeEntry) +
                               ", where extracting every member stops");
        }
    }
    for (const std::string& problem : problems) std::cout << platform::PrintableText(problem) << '\n';
    return ExitFor(problems.empty());
}

int Usage() {
    std::cerr << kUsage;
    return kExitUsage;
}

// Asked for, the usage goes to standard output and is no error.
int Help() {
    std::cout << kUsage;
    return kExitSuccess;
}

int Version() {
    std::cout << "stowbox " << FITMARK_VERSION << '\n';
    return kExitSuccess;
}

int Run(Arguments arguments) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) return Help();
    if (arguments.size() == 1 && arguments[0] == "--version") return Version();
    if (arguments.size() < 2) return Usage();
    const std::string& command = arguments[0];
    const std::string& archive = arguments[1];
    const Arguments rest = arguments.subspan(2);
    // What is printed must not land in the archive or a file to add (">>" in a shell) while they are read.
    std::vector<std::string> inputs{archive};
    if (command == "add") inputs.insert(inputs.end(), rest.begin(), rest.end());
    if (const auto refusal = platform::RefusedStandardOutputOverInput(inputs)) {
        std::cerr << "stowbox: " << platform::PrintableText(*refusal) << "; nothing was done\n";
        return kExitError;
    }
    if (command == "add" && !rest.empty()) return Add(archive, rest);
    if (command == "list" && rest.empty()) return List(archive);
    // An empty folder would mean the root of the file system to the library: a slip of the shell, never meant.
    const bool folderGiven = !rest.empty() && !rest[0].empty();
    if (command == "extract" && folderGiven && rest.size() == 1) return Extract(archive, rest[0], std::nullopt);
    if (command == "extract" && folderGiven && rest.size() == 2) return Extract(archive, rest[0], rest[1]);
    if (command == "date" && rest.size() == 1) return Date(archive, rest[0]);
    if (command == "verify" && rest.empty()) return Verify(archive);
    return Usage();
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::WriteStandardOutputUnchanged();
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    return Run(arguments);
}
