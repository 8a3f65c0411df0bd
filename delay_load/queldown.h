// The firmware library, bound on first use.
#pragma once

#include "delay_load/delay_load.h"

#include <QuelDown.h>

// A row gives the return type, calling convention, export name, parameters and the arguments to
// forward; the last two must agree in order and number.
#define BV_QUELDOWN_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                    \
    LIBRARY("QuelDown.dll")                                                                                  \
    BY_NAME(LONG, WINAPI, CheckFirmwareVersion, (ULONG boardId), (boardId))                                  \
    BY_NAME(CQuelDownloadDlg*, WINAPI, CQuelDownloadDlg_New, (CWnd * parent), (parent))

BV_DECLARE_DELAY_IMPORTS(BV_QUELDOWN_IMPORTS)
