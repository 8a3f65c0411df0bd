// A block of memory shared under a name, backed by the paging file.
#pragma once

#include <windows.h>

#include <string>

struct bvSharedMemory {
    LPVOID pView;
    HANDLE hMapping;
};

// Creates (or opens, when the name exists) a mapping of size + 4 bytes and maps a writable view of it
// into block. Answers the view; null (with null fields) when the mapping could not be made.
LPVOID bvCreateSharedMemory(const std::string& name, DWORD size, bvSharedMemory& block);
// Unmaps the view, then closes the mapping.
void bvCloseSharedMemory(LPVOID view, HANDLE mapping);
