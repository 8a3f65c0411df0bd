// Runs a program as a user starts it, for the tests of the host program: in a folder, with no input,
// its standard output and error together.
#pragma once

#include <string>
#include <vector>

namespace ombrio::testing {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program did not end by itself
    std::string output;
};

// Stopped (and answered with status -1) when it runs longer than `seconds`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, int seconds = 120);

} // namespace ombrio::testing
