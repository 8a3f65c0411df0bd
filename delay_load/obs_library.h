// Ombrio's store library, bound on first use.
#pragma once

#include "delay_load/delay_load.h"

#include <obs.h>

// The parameter list and the argument list are each in parentheses so that their commas stay
// within one macro argument; the second must repeat the first's names in the same order, since the
// stub passes them on.
#define BV_OBS_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                         \
    LIBRARY("obs.dll")                                                                                       \
    BY_NAME(HRESULT, WINAPI, obsGetConfiguration,                                                            \
            (LPCWSTR systemName, DWORD flags, IobsConfiguration * *configuration),                           \
            (systemName, flags, configuration))

BV_DECLARE_DELAY_IMPORTS(BV_OBS_IMPORTS)
