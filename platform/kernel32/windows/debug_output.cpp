// The Windows body of the debugger output: OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the
// text's length and address, which a vectored handler, added when the program starts, keeps before the
// system goes on with it.
#include "../debug_output_log.h"

#include <windows.h>

#include <standin/kernel32.h>

namespace {

LONG WINAPI KeepRaisedDebugOutput(PEXCEPTION_POINTERS pointers) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (record.ExceptionCode != DBG_PRINTEXCEPTION_C || record.NumberParameters < 2 ||
        record.ExceptionInformation[0] == 0)
        return EXCEPTION_CONTINUE_SEARCH;
    // The length counts the terminating null.
    kernel::KeepDebugOutput(std::string(reinterpret_cast<const char*>(record.ExceptionInformation[1]),
                                        static_cast<size_t>(record.ExceptionInformation[0] - 1)));
    return EXCEPTION_CONTINUE_SEARCH;
}

const PVOID keeper = AddVectoredExceptionHandler(1, KeepRaisedDebugOutput);

} // namespace

std::vector<std::string> standin::DebugOutput() {
    return kernel::KeptDebugOutput();
}

void standin::ClearDebugOutput() {
    kernel::ForgetDebugOutput();
}
