// The debugger output's texts in order, for tests.
#include "debug_output_log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex captureLock;
std::vector<std::string>& Capture() {
    // Built on first use, so output from another file's static initialiser finds the list ready.
    static std::vector<std::string> lines;
    return lines;
}
} // namespace

void kernel::KeepDebugOutput(std::string text) {
    if (std::getenv("BV_DEBUG_OUTPUT"))
        std::fputs(text.c_str(), stderr);
    std::lock_guard guard(captureLock);
    Capture().push_back(std::move(text));
}

std::vector<std::string> kernel::KeptDebugOutput() {
    std::lock_guard guard(captureLock);
    // The copy is made before guard unlocks, so callers may walk it while other threads add
    // output.
    return Capture();
}

void kernel::ForgetDebugOutput() {
    std::lock_guard guard(captureLock);
    Capture().clear();
}
