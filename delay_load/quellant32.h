// The motion driver, bound on first use by name.
#pragma once

#include "delay_load/delay_load.h"

#define BV_QUELLANT32_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL) LIBRARY("Quellant32.dll")

BV_DECLARE_DELAY_IMPORTS(BV_QUELLANT32_IMPORTS)
