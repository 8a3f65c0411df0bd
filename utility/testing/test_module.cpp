// The COM module object of the utility library's test programs, which count its live objects.
#include <atlbase.h>

CComModule _Module;
