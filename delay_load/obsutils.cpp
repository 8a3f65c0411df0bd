/*
 * Defines the bindings that the header's import list declares for obsutils.dll.
 */
#include "delay_load/obsutils.h"

BV_DEFINE_DELAY_IMPORTS(BV_OBSUTILS_IMPORTS)
