// A library whose initialisation fails, so that it refuses to load.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return FALSE;
}
