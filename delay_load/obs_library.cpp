/*
 * Defines obsGetConfiguration as a call through an import entry, which loads obs.dll on first use.
 */
#include "delay_load/obs_library.h"

BV_DEFINE_DELAY_IMPORTS(BV_OBS_IMPORTS)
