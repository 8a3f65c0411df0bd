// Deleting a window object later, from the message loop: for a page whose window is destroyed while
// something it depends on is still running further up the same thread's stack.
#pragma once

#include <afxwin.h>
#include <unknwn.h>

#include <functional>

// Deletes the object (its window is gone) from the message loop once `busy` answers false, asking
// again at each pass until then. `hold`, when given, keeps what `busy` asks about alive meanwhile (one
// reference, released after the deletion).
void DeleteWhenIdle(CObject* object, std::function<bool()> busy, IUnknown* hold);
