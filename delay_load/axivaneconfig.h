// The configuration-dialog library, bound on first use by name (its factory functions).
#pragma once

#include "delay_load/delay_load.h"

#define BV_AXIVANECONFIG_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL) LIBRARY("AxivaneConfig.dll")

BV_DECLARE_DELAY_IMPORTS(BV_AXIVANECONFIG_IMPORTS)
