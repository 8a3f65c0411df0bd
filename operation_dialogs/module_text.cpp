/*
 * Copies a string through a zeroed 256-byte buffer, cutting longer texts to 255 characters.
 */
#include <afxwin.h>

#include "operation_dialogs/module_text.h"

namespace {
constexpr int kTextSize = 256;
} // namespace

std::string LoadModuleText(UINT id) {
    char text[kTextSize] = {};
    ::LoadStringA(AfxGetResourceHandle(), id, text, kTextSize);
    return text;
}
