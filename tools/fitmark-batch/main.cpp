/*
 * Runs the batch on the program's arguments, writing scored output to standard output and problems
 * to standard error.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/ProgramArguments.h"
#include "platform/StandardOutput.h"
#include "tools/fitmark-batch/Batch.h"

int main(int argc, char** argv) {
    platform::WriteStandardOutputUnchanged();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    const int exitCode = batch::RunBatch(arguments, std::cout, std::cerr);
    // Flushing first makes a failed write of buffered output show in the stream state, turning any
    // exit code into kExitProblems.
    std::cout.flush();
    if (std::cout) return exitCode;
    std::cerr << "fitmark-batch: cannot write the scored output\n";
    return batch::kExitProblems;
}
