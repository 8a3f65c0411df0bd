// A text in the user's ANSI code page, as the module's narrow strings hold it: the tests' own
// non-ASCII texts are given so on every build.
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

inline std::string AnsiText(const wchar_t* text) {
    std::string narrow(
        static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    narrow.resize(narrow.empty() ? 0 : narrow.size() - 1);
    return narrow;
}

} // namespace testing_support
