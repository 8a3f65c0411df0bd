/*
 * Defines the bindings that the header's import list declares for QuelDown.dll.
 */
#include "delay_load/queldown.h"

BV_DEFINE_DELAY_IMPORTS(BV_QUELDOWN_IMPORTS)
