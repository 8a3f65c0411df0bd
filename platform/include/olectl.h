// OLE controls: the self-registration entry points of an in-process server and their results.
#pragma once

#include <objbase.h>

#define SELFREG_E_CLASS ((HRESULT)0x80040201L)

STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
