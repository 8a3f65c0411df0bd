// Ombrio's store utilities (obsutils.dll) that the upgrade calls. The module binds them on first use.
#pragma once

#include <obs.h>

// Sets the attribute from a zero-terminated 8-bit text, read by the attribute's own value type.
extern "C" HRESULT WINAPI obsSetAttributeValueFromString(IobsObject* object, ULONG attribute, LPCSTR text);
// Frees a text that the store handed out.
extern "C" void WINAPI obsFree(void* block);
