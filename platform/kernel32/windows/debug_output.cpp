// The Windows body of the debugger output: OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the
// text's length and address, which a vectored handler, added when the program starts, records before
// the system goes on with it. Printed to standard error as well when BV_DEBUG_OUTPUT is set.
#include <windows.h>

#include <standin/kernel32.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex captureLock;
std::vector<std::string>& Capture() {
    static std::vector<std::string> lines;
    return lines;
}

LONG WINAPI RecordDebugOutput(PEXCEPTION_POINTERS pointers) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (record.ExceptionCode != DBG_PRINTEXCEPTION_C || record.NumberParameters < 2 ||
        record.ExceptionInformation[0] == 0)
        return EXCEPTION_CONTINUE_SEARCH;
    // The length counts the terminating null.
    const std::string text(reinterpret_cast<const char*>(record.ExceptionInformation[1]),
                           static_cast<size_t>(record.ExceptionInformation[0] - 1));
    {
        std::lock_guard guard(captureLock);
        Capture().push_back(text);
    }
    if (std::getenv("BV_DEBUG_OUTPUT"))
        std::fputs(text.c_str(), stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

const PVOID recorder = AddVectoredExceptionHandler(1, RecordDebugOutput);

} // namespace

namespace standin {

std::vector<std::string> DebugOutput() {
    std::lock_guard guard(captureLock);
    return Capture();
}

void ClearDebugOutput() {
    std::lock_guard guard(captureLock);
    Capture().clear();
}

} // namespace standin
