// The motion driver, bound on first use by name.
#pragma once

#include "delay_load/delay_load.h"

#include <Quellant32.h>

#define BV_QUELLANT32_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                  \
    LIBRARY("Quellant32.dll")                                                                                \
    BY_NAME(LONG, WINAPI, quel_read_csr_rtn, (BYTE board, USHORT * status), (board, status))                 \
    BY_NAME(LONG, WINAPI, quel_get_motion_board_info, (BYTE board, ULONG infoId, ULONG * value),             \
            (board, infoId, value))                                                                          \
    BY_NAME(LONG, WINAPI, quel_get_error_description,                                                        \
            (ULONG type, LONG code, USHORT commandId, USHORT resourceId, LPSTR buffer, ULONG * size),        \
            (type, code, commandId, resourceId, buffer, size))                                               \
    BY_NAME(LONG, WINAPI, quel_read_error_msg_rtn,                                                           \
            (BYTE board, USHORT * commandId, USHORT * resourceId, LONG * errorCode),                         \
            (board, commandId, resourceId, errorCode))                                                       \
    BY_NAME(LONG, WINAPI, quel_read_axis_status_rtn, (BYTE board, BYTE resourceId, USHORT * status),         \
            (board, resourceId, status))                                                                     \
    BY_NAME(LONG, WINAPI, quel_initialize_controller, (BYTE board, LPCSTR settingsName),                     \
            (board, settingsName))                                                                           \
    BY_NAME(LONG, WINAPI, quel_save_defaults, (BYTE board), (board))                                         \
    BY_NAME(LONG, WINAPI, quel_reset_defaults, (BYTE board), (board))                                        \
    BY_NAME(LONG, WINAPI, quel_self_test, (BYTE board), (board))                                             \
    BY_NAME(LONG, WINAPI, quel_flush_rdb, (BYTE board), (board))                                             \
    BY_NAME(LONG, WINAPI, lumora_stop_controller, (BYTE board), (board))                                     \
    BY_NAME(LONG, WINAPI, quel_remove_board, (BYTE board), (board))                                          \
    BY_NAME(LONG, WINAPI, quel_reset_Q624, (BYTE board), (board))                                            \
    BY_NAME(LONG, WINAPI, quel_add_board, (BYTE * newBoard, QuelBoardDescription * description),             \
            (newBoard, description))                                                                         \
    BY_NAME(LONG, WINAPI, quel_add_lumora_device, (BYTE board, LumoraDeviceRecord * devices, ULONG count),   \
            (board, devices, count))                                                                         \
    BY_NAME(LONG, WINAPI, quel_remove_lumora_device, (BYTE board, BYTE device), (board, device))             \
    BY_NAME(LONG, WINAPI, quel_get_lumora_device_list,                                                       \
            (BYTE board, ULONG kind, ULONG * value, LumoraDeviceListEntry * devices, ULONG * count),         \
            (board, kind, value, devices, count))                                                            \
    BY_NAME(LONG, WINAPI, quel_get_resource_information,                                                     \
            (ULONG * ioBases, ULONG * ioSizes, ULONG * interrupts, ULONG * boardTypes, ULONG capacity),      \
            (ioBases, ioSizes, interrupts, boardTypes, capacity))                                            \
    BY_NAME(LONG, WINAPI, quel_read_addr_arrays,                                                             \
            (USHORT * ioBases, USHORT * second, USHORT * interrupts, ULONG capacity),                        \
            (ioBases, second, interrupts, capacity))                                                         \
    BY_NAME(LONG, WINAPI, quel_write_addr_arrays,                                                            \
            (USHORT * ioBases, USHORT * second, USHORT * interrupts, ULONG capacity),                        \
            (ioBases, second, interrupts, capacity))

BV_DECLARE_DELAY_IMPORTS(BV_QUELLANT32_IMPORTS)
