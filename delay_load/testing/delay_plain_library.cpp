// A library bound on first use in the tests, without an initialisation export.
#include <windows.h>

#include <standin/kernel32.h>

extern "C" DECLSPEC_EXPORT int WINAPI PlainValue() {
    return 42;
}
