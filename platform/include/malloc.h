// The C run time's heap functions: the C library's own <malloc.h>, and _msize.
#pragma once

#include_next <malloc.h>

// The usable size of a block from malloc or realloc. The allocator may round a request up, so this
// can exceed the size that was asked for; the extra bytes belong to the block.
static inline size_t _msize(void* memblock) {
    return malloc_usable_size(memblock);
}
