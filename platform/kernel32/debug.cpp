// Debugger output, captured for tests.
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

extern "C" void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    const std::string text = lpOutputString ? lpOutputString : "";
    {
        std::lock_guard guard(captureLock);
        Capture().push_back(text);
    }
    if (std::getenv("BV_DEBUG_OUTPUT"))
        std::fputs(text.c_str(), stderr);
}
