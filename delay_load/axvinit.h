// The driver software's initialization library, bound on first use by ordinal. Every status is a
// signed 32-bit value, 0 for success.
#pragma once

#include "delay_load/delay_load.h"

#include <atlbase.h>
#include <AXVInit.h>

// A single list serves both the declarations in this header and the definitions in the source
// file, each passing its own macros for the three parameters. A row gives the ordinal, return
// type, calling convention, name, parameters and the same parameters as call arguments; the last
// two must agree in number and order. Their parentheses keep the commas inside one macro argument.
// The ordinal alone selects the function, so a wrong number would bind another export under this
// name without a complaint from the compiler.
#define BV_AXVINIT_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                     \
    LIBRARY("AXVInit.dll")                                                                                   \
    BY_ORDINAL(4, LONG, WINAPI, AXVInit_GetBoardAttribute,                                                   \
               (ULONG boardId, ULONG index, ULONG attribute, ULONG * value),                                 \
               (boardId, index, attribute, value))                                                           \
    BY_ORDINAL(13, LONG, WINAPI, AXVInit_SetResourceName,                                                    \
               (ULONG boardId, ULONG subId, ULONG category, LPCSTR name, ULONG length),                      \
               (boardId, subId, category, name, length))                                                     \
    BY_ORDINAL(14, LONG, WINAPI, AXVInit_GetResourceString,                                                  \
               (ULONG boardId, ULONG axis, ULONG attribute, LPSTR buffer, ULONG * size),                     \
               (boardId, axis, attribute, buffer, size))                                                     \
    BY_ORDINAL(29, void, WINAPI, AXVInit_Open, (), ())                                                       \
    BY_ORDINAL(30, void, WINAPI, AXVInit_Close, (), ())                                                      \
    BY_ORDINAL(31, HRESULT, WINAPI, AXVInit_GetServices, (IUnknown * *services), (services))                 \
    BY_ORDINAL(36, LONG, WINAPI, AXVInit_ApplyBoardConfiguration, (ULONG boardId), (boardId))

// Expands the list into declarations, so it has to follow the list and the header that supplies
// its types.
BV_DECLARE_DELAY_IMPORTS(BV_AXVINIT_IMPORTS)

// The library's service object; null when the library offers none.
CComPtr<IAXVInitServices> AXVInitServices();
