// The COM module object of a test program that links the framework without the module's entry.
#include <atlbase.h>

CComModule _Module;
