// What a view tells Ombrio about itself: its name, identity, flags and image, set once by the item
// that creates the view.
#pragma once

#include <obview.h>
#include <oleauto.h>

class CobpViewEntry {
public:
    CobpViewEntry() = default;
    CobpViewEntry(const CobpViewEntry&) = delete;
    CobpViewEntry& operator=(const CobpViewEntry&) = delete;
    // Frees the name; the image is a shared icon and stays.
    virtual ~CobpViewEntry() {
        if (m_name)
            SysFreeString(m_name);
    }

protected:
    BSTR m_name = nullptr;
    OBVIEWID m_viewId{}; // the word is always 0
    DWORD m_flags = 0;
    HICON m_image = nullptr;
    OBVIEWID m_secondKey{}; // given by the item; handed to nobody
    DWORD m_reserved = 0;
};
