// The debugger output kept for the tests' DebugOutput, on both builds. Shared by the kernel32 sources only.
#pragma once

#include <string>
#include <vector>

namespace kernel {

// Keeps a debugger output text, and prints it to standard error as well when BV_DEBUG_OUTPUT is set in
// the environment.
void KeepDebugOutput(std::string text);
std::vector<std::string> KeptDebugOutput();
void ForgetDebugOutput();

} // namespace kernel
