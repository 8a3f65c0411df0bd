// The thread's error object, as the store's libraries set it on a failure.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>

namespace obs {

// Sets the thread's error object: source "obs", the interface id and the description.
void SetStoreError(REFIID iid, const std::wstring& description);

} // namespace obs
