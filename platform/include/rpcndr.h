// What MIDL-generated headers use: the interface declaration keyword.
#pragma once

#define MIDL_INTERFACE(x) struct
