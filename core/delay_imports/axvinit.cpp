/*
 * Turns the import list from the header into its definitions.
 */
#include "core/delay_imports/axvinit.h"

BV_DEFINE_DELAY_IMPORTS(BV_AXVINIT_IMPORTS)
