// Ombrio's store utilities, bound on first use: obsSetAttributeValueFromString sets an attribute from a
// zero-terminated 8-bit text, read by the attribute's own value type; obsFree frees a text that the
// store handed out.
#pragma once

#include "delay_load/delay_load.h"

#include <obs.h>

#define BV_OBSUTILS_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                    \
    LIBRARY("obsutils.dll")                                                                                  \
    BY_NAME(HRESULT, WINAPI, obsSetAttributeValueFromString,                                                 \
            (IobsObject * object, ULONG attribute, LPCSTR text), (object, attribute, text))                  \
    BY_NAME(void, WINAPI, obsFree, (void* block), (block))

BV_DECLARE_DELAY_IMPORTS(BV_OBSUTILS_IMPORTS)
