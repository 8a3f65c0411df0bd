/*
 * Makes a command key unique by giving it a new GUID.
 */
#include "framework/command_key.h"

#include <objbase.h>

OBCOMMANDKEY* obNewCommandKey(OBCOMMANDKEY* key) {
    CoCreateGuid(&key->guidCommand);
    key->ulWord = 0;
    return key;
}
