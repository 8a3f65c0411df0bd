// Texts of the page listings: GUIDs in their braced form, wide texts in the ANSI code page, results by
// their names.
#pragma once

#include <windows.h>

#include <string>

namespace ombrio::pages {

std::string GuidText(const GUID& guid);
std::string Narrow(const std::wstring& text);
// "S_OK", "E_FAIL", ... or the value in hexadecimal.
std::string ResultText(HRESULT hr);

} // namespace ombrio::pages
