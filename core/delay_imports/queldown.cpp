/*
 * Expands the header's import list into definitions for this library.
 */
#include "core/delay_imports/queldown.h"

BV_DEFINE_DELAY_IMPORTS(BV_QUELDOWN_IMPORTS)
