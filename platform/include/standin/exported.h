// DECLSPEC_EXPORT, which the stand-in's Win32 headers define: in the Windows build, the compiler's
// dllexport, so that the loader finds a table of the stand-in by its name there as well.
#pragma once

#include <windows.h>

#ifndef DECLSPEC_EXPORT
#define DECLSPEC_EXPORT __declspec(dllexport)
#endif
