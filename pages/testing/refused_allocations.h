// Makes the next allocations by `new (std::nothrow)` of one size fail, as when memory runs out; the
// test program's replacement of that operator refuses them.
#pragma once

#include <cstddef>

void RefuseAllocations(std::size_t size, int count);
