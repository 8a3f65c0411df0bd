// The program's own calls of a system function, seen through its import table: the module's code and
// the tests are linked into the program, so their calls of a system library go through that table,
// while the system libraries' calls among themselves do not.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace standin {

// Points the program's import-table entries of library's function (both named as the table names
// them, e.g. "KERNEL32.dll" and "GlobalAlloc") at replacement; answers what the first entry held
// before, null when the program does not import the function.
void* RerouteImport(const char* library, const char* function, const void* replacement);

// The last error as a call left it, given back at the end of the bookkeeping that follows the call.
class KeptLastError {
public:
    KeptLastError() : error_(GetLastError()) {}
    ~KeptLastError() { SetLastError(error_); }
    KeptLastError(const KeptLastError&) = delete;
    KeptLastError& operator=(const KeptLastError&) = delete;

private:
    DWORD error_;
};

// A function's name as a template argument, so that each rerouted function has a hook of its own.
template <size_t length> struct ImportName {
    constexpr ImportName(const char (&name)[length]) { std::copy_n(name, length, text); }
    char text[length];
};

namespace import_table {

template <ImportName name, auto watch, typename Result, typename... Arguments> struct Hook {
    static inline Result(WINAPI* system)(Arguments...) = nullptr;
    static Result WINAPI Call(Arguments... arguments) { return watch(system, arguments...); }
};

} // namespace import_table

// Sends the program's calls of library's function name to watch, which is given the function the
// entry held before (the system's) and the call's arguments, and answers for it. The function passed
// gives its type alone. False when the program does not import the function.
template <ImportName name, auto watch, typename Result, typename... Arguments>
bool WatchImport(const char* library, Result(WINAPI*)(Arguments...)) {
    using Hook = import_table::Hook<name, watch, Result, Arguments...>;
    Hook::system = reinterpret_cast<Result(WINAPI*)(Arguments...)>(
        RerouteImport(library, name.text, reinterpret_cast<const void*>(&Hook::Call)));
    return Hook::system != nullptr;
}

} // namespace standin
