// Property sheets: the wizard buttons and the messages a page sends its sheet.
#pragma once

#include <windows.h>

#define PSWIZB_BACK           0x00000001
#define PSWIZB_NEXT           0x00000002
#define PSWIZB_FINISH         0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PSM_SETWIZBUTTONS (WM_USER + 112)

#define PSP_DEFAULT 0x00000000
#define PSH_WIZARD  0x00000020
