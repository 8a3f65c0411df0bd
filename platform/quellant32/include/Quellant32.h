// The Quellant motion driver Quellant32.dll: its status codes, status-register bits, board-information
// ids, the records it exchanges and its functions. Every function takes the board as an unsigned 8-bit
// board ID and answers a signed 32-bit status: 0 for success, a negative error code otherwise.
#pragma once

#include <windows.h>

#include <cstddef>

// Status codes.
inline constexpr LONG QUEL_SUCCESS = 0;
inline constexpr LONG QUEL_E_BAD_PARAMETER = -70001;        // a missing output or an argument out of range
inline constexpr LONG QUEL_E_NOT_SUPPORTED = -70006;        // the board does not offer the operation
inline constexpr LONG QUEL_E_BOARD_NOT_ANSWERING = -70012;  // no board answers at that ID
inline constexpr LONG QUEL_W_LIST_SHORT = -70019;           // the driver has fewer entries than asked for
inline constexpr LONG QUEL_W_AXIS_NOT_INITIALIZED = -70072; // the axis is there, not initialized yet
inline constexpr LONG QUEL_W_SETTINGS_UNCHANGED = -70167;   // already running with these settings
inline constexpr LONG QUEL_W_DRIVE_NETWORK_DOWN = -70192;   // a software controller's drive network is down
inline constexpr LONG QUEL_E_AXIS_MISSING = -70196;         // no axis at that resource ID
inline constexpr LONG QUEL_E_NO_DEVICE = -70198;            // no such drive device on the network
inline constexpr LONG QUEL_E_AXIS_IN_USE = -70199;          // another drive device has that axis
inline constexpr LONG QUEL_E_BOARD_LOST = -70205;           // the board stopped answering

// Bits of the controller status register (quel_read_csr_rtn).
inline constexpr USHORT QUEL_CSR_RETURN_DATA = 0x02;   // return data is waiting
inline constexpr USHORT QUEL_CSR_RESET_STATE = 0x20;   // the controller is in its power-up reset state
inline constexpr USHORT QUEL_CSR_DEFAULTS_DONE = 0x40; // saving or restoring the defaults has finished

// Board information ids (quel_get_motion_board_info).
inline constexpr ULONG QUEL_INFO_BOARD_LEVEL = 0x80C;   // bits 24-31 level, 16-23 and 0-15 revisions
inline constexpr ULONG QUEL_INFO_AXIS_COUNT = 0x5E6;    // the axes of the board
inline constexpr ULONG QUEL_INFO_DRIVER_FAMILY = 0x820; // 1000 or 3000
inline constexpr ULONG QUEL_FAMILY_1000 = 1000;
inline constexpr ULONG QUEL_FAMILY_3000 = 3000;

// The description type of quel_get_error_description for a driver status.
inline constexpr ULONG QUEL_DESCRIBE_STATUS = 3;

// The capacity of the resource and address arrays: one slot per board ID 1 to 32 (slot = ID - 1).
inline constexpr ULONG QUEL_MAX_BOARDS = 32;

// One drive device added to a software controller (quel_add_lumora_device); the caller owns the
// records and the names.
struct LumoraDeviceRecord {
    BYTE axis;
    BYTE reserved[3]; // zero
    ULONG deviceType;
    ULONG deviceId;
    LPCSTR name; // zero-terminated ANSI axis name
};
static_assert(sizeof(LumoraDeviceRecord) == 16, "the driver interface is 32-bit");

// One drive device that a software controller has found (quel_get_lumora_device_list).
struct LumoraDeviceListEntry {
    ULONG deviceType;
    ULONG deviceId;
};
static_assert(sizeof(LumoraDeviceListEntry) == 8);

// The description of a board to add (quel_add_board): callers set the board type code only.
struct QuelBoardDescription {
    BYTE reserved1[12];
    ULONG boardType;
    BYTE reserved2[88];
};
static_assert(sizeof(QuelBoardDescription) == 104 && offsetof(QuelBoardDescription, boardType) == 12);

extern "C" {
LONG WINAPI quel_read_csr_rtn(BYTE board, USHORT* status);
LONG WINAPI quel_get_motion_board_info(BYTE board, ULONG infoId, ULONG* value);
// Without a buffer it answers the size of the text (without its terminator) in *size; with a
// buffer of *size bytes it writes the text, cut to fit, with its terminator.
LONG WINAPI quel_get_error_description(ULONG type, LONG code, USHORT commandId, USHORT resourceId,
                                       LPSTR buffer, ULONG* size);
LONG WINAPI quel_read_error_msg_rtn(BYTE board, USHORT* commandId, USHORT* resourceId, LONG* errorCode);
LONG WINAPI quel_read_axis_status_rtn(BYTE board, BYTE resourceId, USHORT* status);
LONG WINAPI quel_initialize_controller(BYTE board, LPCSTR settingsName);
LONG WINAPI quel_save_defaults(BYTE board);
LONG WINAPI quel_reset_defaults(BYTE board);
LONG WINAPI quel_self_test(BYTE board);
LONG WINAPI quel_flush_rdb(BYTE board);
LONG WINAPI lumora_stop_controller(BYTE board);
LONG WINAPI quel_remove_board(BYTE board);
LONG WINAPI quel_reset_Q624(BYTE board);
LONG WINAPI quel_add_board(BYTE* newBoard, QuelBoardDescription* description);
LONG WINAPI quel_add_lumora_device(BYTE board, LumoraDeviceRecord* devices, ULONG count);
LONG WINAPI quel_remove_lumora_device(BYTE board, BYTE device);
// *count holds the capacity of the table going in and the number of entries written coming out.
LONG WINAPI quel_get_lumora_device_list(BYTE board, ULONG kind, ULONG* value, LumoraDeviceListEntry* devices,
                                        ULONG* count);
LONG WINAPI quel_get_resource_information(ULONG* ioBases, ULONG* ioSizes, ULONG* interrupts,
                                          ULONG* boardTypes, ULONG capacity);
LONG WINAPI quel_read_addr_arrays(USHORT* ioBases, USHORT* second, USHORT* interrupts, ULONG capacity);
LONG WINAPI quel_write_addr_arrays(USHORT* ioBases, USHORT* second, USHORT* interrupts, ULONG capacity);
}
