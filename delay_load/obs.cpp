/*
 * Expands the rows of BV_OBS_IMPORTS into import tables, descriptor, binding stubs and callable
 * functions.
 */
#include "delay_load/obs.h"

BV_DEFINE_DELAY_IMPORTS(BV_OBS_IMPORTS)
