// The Win32 headers the module includes as <windows.h>.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <wingdi.h>
#include <winnt.h>
#include <guiddef.h>
#include <winbase.h>
#include <winuser.h>
#include <winreg.h>
