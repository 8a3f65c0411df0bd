// A library whose initialisation fails, so that it refuses to load.
#include <windows.h>

extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return FALSE;
}
