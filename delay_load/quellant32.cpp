/*
 * Defines the binding for Quellant32.dll, whose import list names no functions.
 */
#include "delay_load/quellant32.h"

BV_DEFINE_DELAY_IMPORTS(BV_QUELLANT32_IMPORTS)
