// The Windows body of the load-attempt log: the program's own calls of LoadLibraryA and LoadLibraryExA
// are redirected, when the program starts, to recorders that call the system's function and log the
// call with the current directory at its time.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/program_imports.h>

#include <mutex>

namespace {

std::mutex attemptsLock;
std::vector<standin::LoadAttempt>& Attempts() {
    static std::vector<standin::LoadAttempt> attempts;
    return attempts;
}

std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

void Record(LPCSTR name, DWORD flags, const std::string& currentDirectory, HMODULE module) {
    const DWORD error = GetLastError();
    {
        std::lock_guard guard(attemptsLock);
        Attempts().push_back({name ? name : "", flags, currentDirectory, module != nullptr});
    }
    SetLastError(error);
}

HMODULE RecordedLoadLibrary(decltype(&LoadLibraryA) system, LPCSTR name) {
    const std::string currentDirectory = CurrentDirectory();
    HMODULE module = system(name);
    Record(name, 0, currentDirectory, module);
    return module;
}

HMODULE RecordedLoadLibraryEx(decltype(&LoadLibraryExA) system, LPCSTR name, HANDLE file, DWORD flags) {
    const std::string currentDirectory = CurrentDirectory();
    HMODULE module = system(name, file, flags);
    Record(name, flags, currentDirectory, module);
    return module;
}

const bool recording = [] {
    standin::WatchProgramImport<"LoadLibraryA", RecordedLoadLibrary>("kernel32.dll", &LoadLibraryA);
    standin::WatchProgramImport<"LoadLibraryExA", RecordedLoadLibraryEx>("kernel32.dll", &LoadLibraryExA);
    return true;
}();

} // namespace

namespace standin {

std::vector<LoadAttempt> LoadAttempts() {
    std::lock_guard guard(attemptsLock);
    return Attempts();
}

void ClearLoadAttempts() {
    std::lock_guard guard(attemptsLock);
    Attempts().clear();
}

} // namespace standin
