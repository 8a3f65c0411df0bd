// Texts of the page listings: GUIDs in their braced form, wide texts in the ANSI code page.
#pragma once

#include <windows.h>

#include <string>

namespace ombrio::pages {

std::string GuidText(const GUID& guid);
std::string Narrow(const std::wstring& text);

} // namespace ombrio::pages
