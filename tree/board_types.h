// The driver's board type codes as the device items tell them apart, and the driver's 8-bit resource
// IDs.
#pragma once

#include <windows.h>

// The board type code of a software (Lumora) controller.
inline constexpr ULONG kSoftwareControllerType = 99;
// Stands for a board type code that has not been read (or could not be).
inline constexpr ULONG kUnreadBoardType = 2989;

// The plug-in controller boards of the Quellant line, the virtual controllers among them.
bool IsControllerBoardType(ULONG boardType);
bool IsSoftwareControllerType(ULONG boardType);
// The driver's ID of resource `number` (0 to 30) of a resource class (only its high nibble counts);
// 0 for larger numbers and unknown classes.
BYTE MakeResourceID(ULONG number, ULONG resourceClass);
