// The Windows body: the host is started with CreateProcess, its output read through a pipe as it comes.
#include "../testing/host_run.h"

#include <windows.h>

#include <string>

namespace host_testing {

namespace {

// An argument as the C run-time's command-line parser reads it back.
std::string CommandLineWord(const std::string& argument) {
    // The word is quoted in every case, so that spaces and an empty argument survive. Backslashes
    // are held back and counted, because their number in the output depends on the character after
    // them.
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote: \" becomes
        // \\\". Before other characters they stay as they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

} // namespace

HostRun RunHost(const std::string& host, const std::vector<std::string>& arguments, const std::string& folder,
                const std::string& input) {
    constexpr int seconds = 120;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr, writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0))
        return {-1, "cannot make a pipe"};
    // Only the writing end is meant for the host; the reading end stays with this process.
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    // With no input file the host reads from NUL and meets the end of input at once.
    HANDLE standardInput =
        CreateFileA(input.empty() ? "NUL" : input.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = standardInput;
    startup.hStdOutput = writing;
    startup.hStdError = writing;
    std::string command = CommandLineWord(host);
    for (const std::string& argument : arguments)
        command += " " + CommandLineWord(argument);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(host.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    CloseHandle(writing);
    CloseHandle(standardInput);
    // The status stays -1 unless an exit code is read, so it also marks a failed start and a
    // timeout.
    HostRun run{-1, {}};
    if (!started) {
        CloseHandle(reading);
        run.output = std::string("cannot start ").append(host);
        return run;
    }
    // The output is read as it comes, so that a full pipe never holds the program; the time is checked
    // between reads.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    char chunk[4096];
    for (bool running = true; running;) {
        // Taken before the pipe is drained, so the pass that sees the host ended still collects
        // its last output.
        running = WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT;
        DWORD available = 0;
        // ReadFile would block on an empty pipe, so it is called only when bytes are waiting.
        while (PeekNamedPipe(reading, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            DWORD n = 0;
            if (!ReadFile(reading, chunk, sizeof chunk, &n, nullptr) || n == 0)
                break;
            run.output.append(chunk, n);
        }
        // A host that has ended by this pass is not counted as late.
        if (running && GetTickCount64() > deadline) {
            TerminateProcess(process.hProcess, 1);
            run.output.append("\n(stopped after ").append(std::to_string(seconds)).append(" seconds)");
            // TerminateProcess only starts the ending; this waits until it is complete.
            WaitForSingleObject(process.hProcess, INFINITE);
            CloseHandle(reading);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return run;
        }
    }
    CloseHandle(reading);
    DWORD status = 0;
    // Codes above the int range turn negative: 0xC0000005 is given as -1073741819.
    if (GetExitCodeProcess(process.hProcess, &status))
        run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

} // namespace host_testing
