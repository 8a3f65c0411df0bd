// The Windows body of what tests ask of the kernel's objects: the process's open handles.
#include <windows.h>

#include <standin/kernel_objects.h>

#include <cstddef>

namespace {

// Handle values are multiples of 4 from 4 up, and a new handle takes the lowest free value: the scan
// ends at a block of this many values with no open handle (so a handle kept above more than that many
// closed ones in a row is not counted).
constexpr ULONG_PTR kHandleStep = 4;
constexpr ULONG_PTR kValuesPerBlock = 1024;

bool IsOpenHandle(ULONG_PTR value) {
    DWORD flags = 0;
    return GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != FALSE;
}

} // namespace

namespace standin {

// The handles are found by asking each handle value for its flags. GetProcessHandleCount answers 0 under
// Wine, and Wine's server crashes listing the system's handles (SystemHandleInformation) while a process
// that has no handle yet, as one has as it starts, is in its list.
size_t OpenKernelHandles() {
    size_t count = 0;
    for (ULONG_PTR first = kHandleStep;; first += kValuesPerBlock * kHandleStep) {
        size_t inBlock = 0;
        for (ULONG_PTR i = 0; i < kValuesPerBlock; ++i)
            inBlock += IsOpenHandle(first + i * kHandleStep);
        if (inBlock == 0)
            return count;
        count += inBlock;
    }
}

} // namespace standin
