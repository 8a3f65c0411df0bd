// The framework's standard command and control ids: the wizard buttons of a property sheet.
#pragma once

#define ID_WIZBACK   0x3023
#define ID_WIZNEXT   0x3024
#define ID_WIZFINISH 0x3025
