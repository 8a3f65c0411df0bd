// Kernel objects of the stand-in: the wait that the user library builds its message waits on, and
// what tests may ask of the objects.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

namespace standin {

// WaitForMultipleObjects with one more condition: wake is asked (under the kernel lock, so it must not
// call kernel functions) whenever an object changes or WakeWaiters is called. Waiting for any object,
// a true wake answers WAIT_OBJECT_0 + count when no object is signalled; waiting for all, wake must
// hold as well. A null wake makes it a plain WaitForMultipleObjects (count 0 is then invalid).
DWORD WaitForObjectsOrWake(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                           const std::function<bool()>& wake);
// Makes every waiting thread ask its wake condition again (after it may have become true).
void WakeWaiters();

// The number of handles of kernel objects that are open (for leak checks).
size_t OpenKernelHandles();
// The size in bytes of the file mapping of the handle; 0 for a handle that is no file mapping.
DWORD FileMappingSize(HANDLE mapping);

} // namespace standin
