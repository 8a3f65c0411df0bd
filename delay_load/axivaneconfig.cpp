/*
 * Defines the delay-load binding for AxivaneConfig.dll, whose list names no functions.
 */
#include "delay_load/axivaneconfig.h"

BV_DEFINE_DELAY_IMPORTS(BV_AXIVANECONFIG_IMPORTS)
