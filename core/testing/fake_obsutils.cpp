// A test obsutils.dll: the loader only loads it and keeps it resident.
#include <windows.h>

#include <standin/kernel32.h>

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
