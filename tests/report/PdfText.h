#pragma once

// A PDF file read back as its text and its facts, through poppler's pdftotext, pdfinfo and pdffonts.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/SystemLibrary.h"
#include "tests/RunProgram.h"
#include "tests/charts/ChartFixtures.h"

namespace report_test {

#ifdef _WIN32
// The Windows tests run under Wine, where poppler's tools are Unix programs. Wine's ntdll starts a Unix program
// with its arguments as given, with no command line to quote: a shell that runs the tool on the file's Unix path
// (which Wine's kernel32 gives) with its output going to a file beside it.
inline std::string UnixPath(const std::string& path) {
    using Convert = char* (*)(const wchar_t*);
    const auto convert = platform::FindSystemFunction<Convert>("kernel32.dll", "wine_get_unix_file_name");
    if (convert == nullptr) return {};
    char* converted = convert(std::filesystem::absolute(platform::NativePath(path)).wstring().c_str());
    if (converted == nullptr) return {};
    std::string unixPath(converted);
    HeapFree(GetProcessHeap(), 0, converted);
    return unixPath;
}

inline std::string PdfToolOutput(const std::string& tool, const std::vector<std::string>& arguments,
                                 const std::string& pdf) {
    using Spawn = LONG (*)(char* const*, int);
    const auto spawn = platform::FindSystemFunction<Spawn>("ntdll.dll", "__wine_unix_spawnvp");
    const std::string output = pdf + "." + tool + ".txt";
    const std::string unixPdf = UnixPath(pdf), unixOutput = UnixPath(output);
    if (spawn == nullptr || unixPdf.empty() || unixOutput.empty()) return "";
    // The shell runs the tool with its output and errors going into the file that its first argument names.
    const std::string script = "out=$1; shift; exec \"$@\" >\"$out\" 2>\"$out.err\"";
    std::vector<std::string> command = {"/bin/sh", "-c", script, "sh", unixOutput, "/usr/bin/" + tool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(unixPdf);
    if (tool == "pdftotext") command.push_back("-");
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Waits for the tool; anything but a clean end (0) is a failure.
    if (spawn(argv.data(), 1) != 0) return "";
    return charts_test::ReadFile(output);
}
#else
// The output of the tool run on the PDF file, or "" when it failed.
inline std::string PdfToolOutput(const std::string& tool, const std::vector<std::string>& arguments,
                                 const std::string& pdf) {
    const std::string folder = pdf.substr(0, pdf.find_last_of('/') + 1);
    std::vector<std::string> all = arguments;
    all.push_back(pdf);
    if (tool == "pdftotext") all.push_back("-");
    const std::string output = pdf + "." + tool + ".txt";
    if (test_support::RunProgram(tool, all, folder, output, output + ".err") != 0) return "";
    return charts_test::ReadFile(output);
}
#endif

inline std::string PdfText(const std::string& pdf) {
    return PdfToolOutput("pdftotext", {"-layout", "-enc", "UTF-8"}, pdf);
}

inline std::string PdfInfo(const std::string& pdf) {
    return PdfToolOutput("pdfinfo", {}, pdf);
}

inline std::string PdfFonts(const std::string& pdf) {
    return PdfToolOutput("pdffonts", {}, pdf);
}

// The number after "Pages:" in pdfinfo's output; -1 without one.
inline int PdfPageCount(const std::string& pdf) {
    const std::string info = PdfInfo(pdf);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace report_test
