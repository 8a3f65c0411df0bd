// What MIDL-generated headers use: the interface declaration keyword.
#pragma once

#include <winnt.h>

#define MIDL_INTERFACE(x) struct DECLSPEC_UUID(x) DECLSPEC_NOVTABLE
