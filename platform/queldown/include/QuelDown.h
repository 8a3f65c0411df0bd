// The Quellant firmware library QuelDown.dll: the firmware check of a board.
#pragma once

#include <windows.h>

// The answers of CheckFirmwareVersion.
inline constexpr LONG QUELDOWN_FIRMWARE_CURRENT = 0;
inline constexpr LONG QUELDOWN_UPDATE_ADVISED = 1;  // a newer firmware is available
inline constexpr LONG QUELDOWN_UPDATE_REQUIRED = 2; // the firmware is older than the driver needs
inline constexpr LONG QUELDOWN_NO_BOARD = 3;        // the board does not answer
inline constexpr LONG QUELDOWN_WRONG_FIRMWARE = 4;  // the firmware is not the board's

extern "C" {
// 0 when the board's firmware is current; 1 or 2 when an update is advised; any other value when the
// firmware cannot be checked or does not fit the board.
LONG WINAPI CheckFirmwareVersion(ULONG board);
}
