// The Win32 headers the module includes as <windows.h>.
#pragma once

#include <guiddef.h>
#include <winbase.h>
#include <windef.h>
#include <winerror.h>
#include <wingdi.h>
#include <winnt.h>
#include <winreg.h>
#include <winuser.h>
