// A test obsutils.dll: the loader only loads it and keeps it resident.
#include <windows.h>

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
