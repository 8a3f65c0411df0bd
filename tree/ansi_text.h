// Conversions between the wide text of the host and the store and the ANSI text of the maker's
// libraries and the message boxes; the ANSI text is sized for what the characters need.
#pragma once

#include <windows.h>

#include <string>

std::string ToAnsi(LPCWSTR text);
std::wstring FromAnsi(const std::string& text);
