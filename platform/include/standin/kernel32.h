// Test and host interface of the kernel stand-in: paths, debugger output, locale, structured exceptions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The POSIX root is drive Z:, so "/opt/a/b.dll" is "Z:\opt\a\b.dll".
std::string ToPosixPath(std::string_view windowsPath);
std::string ToWindowsPath(std::string_view posixPath);
// The Windows path of the library (or program) that holds the code or data at the address; empty when
// none does.
std::string ModulePathOf(const void* address);

// Every OutputDebugStringA text, in order. Printed to standard error as well when
// BV_DEBUG_OUTPUT is set in the environment.
std::vector<std::string> DebugOutput();
void ClearDebugOutput();

// The user's and the system's locale (default US English, 0x409).
void SetUserLocale(LCID lcid);

// Sleep waits as long as asked unless a test skips the waits; either way every Sleep is recorded with
// its milliseconds.
void SetSleepsSkipped(bool skipped);
std::vector<DWORD> Sleeps();
void ClearSleeps();

// RaiseException throws this.
struct StructuredException {
    DWORD code;
    DWORD flags;
    std::vector<ULONG_PTR> arguments;
};

// Every LoadLibraryA/LoadLibraryExA call, with the current directory at the time of the call.
struct LoadAttempt {
    std::string name;
    DWORD flags;
    std::string currentDirectory;
    bool loaded;
};
std::vector<LoadAttempt> LoadAttempts();
void ClearLoadAttempts();
// How many libraries were unloaded so far. While it stays the same, a module handle names the library
// it named before, so what a caller keeps about that library stays true.
unsigned long UnloadedLibraries();

// A module handle standing for a module at the given Windows path (code of the calling program),
// so that tests can give the module code an install folder of their choosing.
HMODULE ModuleHandleForPath(const std::string& windowsPath);

// An export table row of a library loaded by file name: GetProcAddress finds the address by name
// or by ordinal. A library declares its table with BV_EXPORT_TABLE.
struct ExportEntry {
    WORD ordinal;
    const char* convention;
    const char* name;
    void* address;
};
struct ExportTable {
    const ExportEntry* entries;
    size_t count;
};

} // namespace standin

// Exports a function or table of a test's library or program by its name. The stand-in's headers
// define it; the Windows build's system headers do not.
#if defined(_WIN32) && !defined(DECLSPEC_EXPORT)
#define DECLSPEC_EXPORT __declspec(dllexport)
#endif

// A library's export table, from rows written as BV_EXPORT(ordinal, convention, name) in its exports.inc:
//   static const standin::ExportEntry rows[] = {
//   #include "exports.inc"
//   };
//   BV_EXPORT_TABLE(rows);
// The Windows build exports the same rows through the library's .def file (bv_export_rows), and the
// system's loader finds them: there the table is only checked to be there.
#define BV_EXPORT(ordinal, convention, name) {ordinal, #convention, #name, reinterpret_cast<void*>(&name)},
#ifdef _WIN32
#define BV_EXPORT_TABLE(rows) static_assert(sizeof(rows) > 0)
#else
#define BV_EXPORT_TABLE(rows)                                                                                \
    extern "C" DECLSPEC_EXPORT const ::standin::ExportTable StandinExportTable;                              \
    const ::standin::ExportTable StandinExportTable = {rows, sizeof(rows) / sizeof(rows[0])}
#endif
