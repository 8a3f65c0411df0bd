// Waits for kernel objects that keep the calling thread's window messages flowing.
#pragma once

#include <windows.h>

// The answer of the waits below when the time-out passed (in place of WAIT_TIMEOUT).
constexpr DWORD bvWaitTimedOut = 0xFFFFFFFF;

// Waits for any of the handles while dispatching every message of the thread. The thread wakes for
// the messages of *wakeMask, or of QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE when it is
// null (not for input). The time-out applies to each quiet stretch without messages. Answers the
// result of the handles' wait (WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_FAILED) or
// bvWaitTimedOut.
DWORD bvWaitWithMessageLoop(const HANDLE* handles, DWORD count, DWORD timeout, const DWORD* wakeMask);

// Waits for any of the handles while the user's input is swallowed: the wait cursor shows when the
// user works on the active window, and the arrow comes back at the end. Other messages are dispatched.
DWORD bvWaitWithBusyCursor(const HANDLE* handles, DWORD count, DWORD timeout);

// One round of bvWaitWithBusyCursor's message handling: answers the handles' result once one is
// signalled, or bvWaitTimedOut once the queue is empty. *cursorChanged tells whether the wait cursor
// was set.
DWORD bvPumpBusyMessages(const HANDLE* handles, DWORD count, bool* cursorChanged);
