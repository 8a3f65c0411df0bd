// Debugger output, kept for tests.
#include "debug_output_log.h"

#include <standin/kernel32.h>

extern "C" void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    // A null text is kept as an empty entry, since std::string cannot be built from a null
    // pointer.
    kernel::KeepDebugOutput(lpOutputString ? lpOutputString : "");
}

std::vector<std::string> standin::DebugOutput() {
    return kernel::KeptDebugOutput();
}

void standin::ClearDebugOutput() {
    kernel::ForgetDebugOutput();
}
