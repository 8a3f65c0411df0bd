// Binding the maker's libraries and Ombrio's store libraries on first use. Each library has a binding
// table, written once as rows (one header and source per library in this folder): the library's name,
// then one row per function with its signature, imported by name or by ordinal. From the rows come
// the declarations the module calls like any function, the library's delay-import descriptor with its
// import address and name tables, and a binding stub per function. The first call of a function runs
// its stub, which binds the entry through __delayLoadHelper; later calls go through the entry straight
// to the library.
//
// A library's rows, as a macro that hands each row to the macro named for its kind (the macro's lines
// continued with backslashes):
//   #define BV_EXAMPLE_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)
//       LIBRARY("Example.dll")
//       BY_NAME(LONG, WINAPI, ExampleOpen, (ULONG board), (board))
//       BY_ORDINAL(4, void, WINAPI, ExampleClose, (), ())
//   BV_DECLARE_DELAY_IMPORTS(BV_EXAMPLE_IMPORTS)     in the library's header
//   BV_DEFINE_DELAY_IMPORTS(BV_EXAMPLE_IMPORTS)      in a source file of the module
// The library's module handle, its import address table and descriptor are then in the namespace
// BV_EXAMPLE_IMPORTS_binding (delayModule, delayImportTable, DelayDescriptor()). A later function of
// the library is one more row.
#pragma once

#include <windows.h>
#include <delayimp.h>

#include <array>
#include <cstddef>

// The exceptions of a failed bind, raised continuable with the record's address as their argument.
inline constexpr DWORD kDelayLoadModuleNotFound = VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND);
inline constexpr DWORD kDelayLoadProcNotFound = VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND);

// The module's own image base, from which the descriptors' RVAs count.
extern "C" IMAGE_DOS_HEADER __ImageBase;

inline RVA RvaFromPointer(const void* address) {
    return RVA(reinterpret_cast<ULONG_PTR>(address) - reinterpret_cast<ULONG_PTR>(&__ImageBase));
}
template <class T> T PFromRva(RVA rva) {
    return reinterpret_cast<T>(reinterpret_cast<ULONG_PTR>(&__ImageBase) + rva);
}

// The hint and name an import-name entry leads to, laid out as IMAGE_IMPORT_BY_NAME.
template <size_t Length> struct DelayImportName {
    WORD Hint;
    CHAR Name[Length];
};

// Binds one import-table entry of the library: loads the library by the search rule when its module
// handle is not set yet, looks the function up, writes the entry and answers its address.
extern "C" FARPROC WINAPI __delayLoadHelper(PCImgDelayDescr descriptor, FARPROC* entry);

#define BV_DELAY_IGNORE(...)

#define BV_DELAY_DECLARE(result, convention, function, parameters, arguments)                                \
    extern "C" result convention function parameters;
#define BV_DELAY_DECLARE_ORDINAL(ordinal, result, convention, function, parameters, arguments)               \
    BV_DELAY_DECLARE(result, convention, function, parameters, arguments)
#define BV_DECLARE_DELAY_IMPORTS(ROWS) ROWS(BV_DELAY_IGNORE, BV_DELAY_DECLARE, BV_DELAY_DECLARE_ORDINAL)

#define BV_DELAY_INDEX(result, convention, function, parameters, arguments)                  function##_entry,
#define BV_DELAY_INDEX_ORDINAL(ordinal, result, convention, function, parameters, arguments) function##_entry,

#define BV_DELAY_STUB_DECLARE(result, convention, function, parameters, arguments)                           \
    result convention function##_bind parameters;
#define BV_DELAY_STUB_DECLARE_ORDINAL(ordinal, result, convention, function, parameters, arguments)          \
    BV_DELAY_STUB_DECLARE(result, convention, function, parameters, arguments)

#define BV_DELAY_STUB_ADDRESS(result, convention, function, parameters, arguments)                           \
    reinterpret_cast<FARPROC>(&function##_bind),
#define BV_DELAY_STUB_ADDRESS_ORDINAL(ordinal, result, convention, function, parameters, arguments)          \
    BV_DELAY_STUB_ADDRESS(result, convention, function, parameters, arguments)

#define BV_DELAY_NAME_DEFINE(result, convention, function, parameters, arguments)                            \
    const DelayImportName<sizeof(#function)> function##_name = {0, #function};

#define BV_DELAY_IMPORT_NAME(result, convention, function, parameters, arguments)                            \
    IMAGE_THUNK_DATA{{.AddressOfData = RvaFromPointer(&function##_name)}},
#define BV_DELAY_IMPORT_ORDINAL(ordinal, result, convention, function, parameters, arguments)                \
    IMAGE_THUNK_DATA{{.Ordinal = IMAGE_ORDINAL_FLAG | (ordinal)}},

#define BV_DELAY_LIBRARY_NAME(name) name

// The stub binds its entry and calls what the entry was bound to; the function calls through the entry.
#define BV_DELAY_STUB_DEFINE(result, convention, function, parameters, arguments)                            \
    result convention function##_bind parameters {                                                           \
        return reinterpret_cast<result(convention*) parameters>(                                             \
            __delayLoadHelper(&DelayDescriptor(), &delayImportTable[function##_entry])) arguments;           \
    }
#define BV_DELAY_STUB_DEFINE_ORDINAL(ordinal, result, convention, function, parameters, arguments)           \
    BV_DELAY_STUB_DEFINE(result, convention, function, parameters, arguments)

#define BV_DELAY_DEFINE(result, convention, function, parameters, arguments)                                 \
    extern "C" result convention function parameters {                                                       \
        return reinterpret_cast<result(convention*) parameters>(                                             \
            __atomic_load_n(&delayImportTable[function##_entry], __ATOMIC_ACQUIRE)) arguments;               \
    }
#define BV_DELAY_DEFINE_ORDINAL(ordinal, result, convention, function, parameters, arguments)                \
    BV_DELAY_DEFINE(result, convention, function, parameters, arguments)

// Everything of one library lives in a namespace of its own; its functions keep their C names. The
// import address table is constant data; the name table and the descriptor hold RVAs, which are known
// once the module is loaded, so they are made on the first bind.
#define BV_DEFINE_DELAY_IMPORTS(ROWS)                                                                        \
    namespace ROWS##_binding {                                                                               \
        enum DelayImportEntry : DWORD {                                                                      \
            ROWS(BV_DELAY_IGNORE, BV_DELAY_INDEX, BV_DELAY_INDEX_ORDINAL) kDelayImports                      \
        };                                                                                                   \
        const char delayLibraryName[] = ROWS(BV_DELAY_LIBRARY_NAME, BV_DELAY_IGNORE, BV_DELAY_IGNORE);       \
        HMODULE delayModule;                                                                                 \
        ROWS(BV_DELAY_IGNORE, BV_DELAY_NAME_DEFINE, BV_DELAY_IGNORE)                                         \
        ROWS(BV_DELAY_IGNORE, BV_DELAY_STUB_DECLARE, BV_DELAY_STUB_DECLARE_ORDINAL)                          \
        std::array<FARPROC, kDelayImports> delayImportTable = {                                              \
            ROWS(BV_DELAY_IGNORE, BV_DELAY_STUB_ADDRESS, BV_DELAY_STUB_ADDRESS_ORDINAL)};                    \
        const ImgDelayDescr& DelayDescriptor() {                                                             \
            static const std::array<IMAGE_THUNK_DATA, kDelayImports> names = {                               \
                ROWS(BV_DELAY_IGNORE, BV_DELAY_IMPORT_NAME, BV_DELAY_IMPORT_ORDINAL)};                       \
            static const ImgDelayDescr descriptor = {dlattrRva,                                              \
                                                     RvaFromPointer(delayLibraryName),                       \
                                                     RvaFromPointer(&delayModule),                           \
                                                     RvaFromPointer(delayImportTable.data()),                \
                                                     RvaFromPointer(names.data()),                           \
                                                     0,                                                      \
                                                     0,                                                      \
                                                     0};                                                     \
            return descriptor;                                                                               \
        }                                                                                                    \
        ROWS(BV_DELAY_IGNORE, BV_DELAY_STUB_DEFINE, BV_DELAY_STUB_DEFINE_ORDINAL)                            \
        ROWS(BV_DELAY_IGNORE, BV_DELAY_DEFINE, BV_DELAY_DEFINE_ORDINAL)                                      \
    }
