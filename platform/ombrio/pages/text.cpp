/*
 * Turns GUIDs, wide strings and result codes into the narrow text used in listings.
 */
#include "text.h"

#include <standin/guid_text.h>

namespace ombrio::pages {

std::string GuidText(const GUID& g) {
    // The braced form has 32 digits, 4 hyphens and 2 braces, 38 characters, and one more for the
    // terminator.
    char text[39];
    standin::WriteGuidText(g, text);
    return text;
}

std::string Narrow(const std::wstring& text) {
    // The first call only measures. The size is passed explicitly, so no terminator is counted and
    // the string gets exactly the converted bytes; an empty text gives a length of 0.
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), length,
                        nullptr, nullptr);
    return narrow;
}

std::string ResultText(HRESULT hr) {
    switch (hr) {
    case S_OK:
        return "S_OK";
    case S_FALSE:
        return "S_FALSE";
    case E_FAIL:
        return "E_FAIL";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
        return text;
    }
    }
}

} // namespace ombrio::pages
