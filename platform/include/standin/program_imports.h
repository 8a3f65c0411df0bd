// The Windows build's program imports: what a test program reads of its own calls of a system function.
// The module's code is linked into the test program, so its calls of the system's functions go through
// the program's import address table; an entry pointed elsewhere sees every such call, and none of the
// system libraries' own.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace standin {

// Points the program's imports of the library's function (named, or an ordinal given as
// MAKEINTRESOURCEA) at the replacement, and answers what they held before: the system's function.
// Null when the program does not import that function of that library (the library's name is compared
// without regard to case).
FARPROC ReplaceProgramImport(LPCSTR library, LPCSTR function, FARPROC replacement);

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

// A function's name as a template argument, so that each watched function has an entry of its own.
template <size_t length> struct ImportName {
    constexpr ImportName(const char (&name)[length]) { std::copy_n(name, length, text); }
    char text[length];
};

namespace program_imports {

template <ImportName name, auto watch, typename Result, typename... Arguments> struct Watched {
    static inline Result(WINAPI* system)(Arguments...) = nullptr;
    static Result WINAPI Call(Arguments... arguments) { return watch(system, arguments...); }
};

} // namespace program_imports

// Sends the program's calls of the library's function name to watch, which is given the system's
// function and the call's arguments and answers for the call; the function passed gives only its type.
// False when the program does not import the function.
template <ImportName name, auto watch, typename Result, typename... Arguments>
bool WatchProgramImport(LPCSTR library, Result(WINAPI*)(Arguments...)) {
    using Watched = program_imports::Watched<name, watch, Result, Arguments...>;
    Watched::system = reinterpret_cast<Result(WINAPI*)(Arguments...)>(
        ReplaceProgramImport(library, name.text, reinterpret_cast<FARPROC>(&Watched::Call)));
    return Watched::system != nullptr;
}

// The system's function whose program imports WatchProgramImport sent to watch, for a call that must
// not be watched; the function passed while they are not.
template <ImportName name, auto watch, typename Result, typename... Arguments>
auto SystemFunction(Result(WINAPI* function)(Arguments...)) -> Result(WINAPI*)(Arguments...) {
    using Watched = program_imports::Watched<name, watch, Result, Arguments...>;
    return Watched::system ? Watched::system : function;
}

} // namespace standin
