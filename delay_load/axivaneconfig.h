// The configuration-dialog library, bound on first use by name: one factory function per dialog class.
#pragma once

#include "delay_load/delay_load.h"

#include <AxivaneConfig.h>

#define BV_AXIVANECONFIG_DIALOG_ROW(BY_NAME, Class, parameters, arguments)                                   \
    BY_NAME(Class*, WINAPI, Class##_New, parameters, arguments)

#define BV_AXIVANECONFIG_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                               \
    LIBRARY("AxivaneConfig.dll")                                                                             \
    AXV_DIALOG_CLASSES(BV_AXIVANECONFIG_DIALOG_ROW, BY_NAME)

BV_DECLARE_DELAY_IMPORTS(BV_AXIVANECONFIG_IMPORTS)
