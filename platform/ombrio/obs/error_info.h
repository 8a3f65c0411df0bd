// The thread's error object, as the store's libraries set it on a failure.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>

namespace obs {

// A description naming an attribute: `before`, the attribute as "0x" and eight upper-case hex digits,
// then `after`. Both texts are literals.
struct AttributeText {
    const wchar_t* before;
    ULONG attribute;
    const wchar_t* after;

    std::wstring Made() const;
};

// Sets the thread's error object: source "obs", the interface id and the description.
void SetStoreError(REFIID iid, const std::wstring& description);
// Sets an error object that answers as SetStoreError's does; its description is made when a reader
// first asks the object (a failed read of an attribute that holds no value is common and rarely read).
void SetStoreError(REFIID iid, const AttributeText& description);

} // namespace obs
