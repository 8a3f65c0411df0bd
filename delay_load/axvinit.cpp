#include "delay_load/axvinit.h"

BV_DEFINE_DELAY_IMPORTS(BV_AXVINIT_IMPORTS)
