// Ombrio's store utilities, bound on first use.
#pragma once

#include "core/delay_load.h"

#include <obs.h>

// The list takes its three macros as parameters, so one set of entries can be expanded in
// different ways. Each entry gives the signature and then the bare argument names for a call.
#define BV_OBSUTILS_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                    \
    LIBRARY("obsutils.dll")                                                                                  \
    BY_NAME(HRESULT, WINAPI, obsSetAttributeValueFromString,                                                 \
            (IobsObject * object, ULONG attribute, LPCSTR text), (object, attribute, text))                  \
    BY_NAME(void, WINAPI, obsFree, (void* block), (block))

BV_DECLARE_DELAY_IMPORTS(BV_OBSUTILS_IMPORTS)
