// The maker's web pages that the root item opens in the browser. Their addresses are settings of the
// module: text values under the module's registry key, each with a default when the value is not set.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// HKEY_LOCAL_MACHINE\SOFTWARE\Brevantis\Axivane\AxivaneUI: the module's settings.
inline constexpr char kModuleSettingsKey[] = "SOFTWARE\\Brevantis\\Axivane\\AxivaneUI";

struct WebPageSetting {
    const char* valueName;
    const char* defaultAddress;
};

inline constexpr WebPageSetting kMotionProductPage = {"MotionProductPage", "https://www.example.com/motion"};
inline constexpr WebPageSetting kMotionSupportPage = {"MotionSupportPage",
                                                      "https://www.example.com/motion/troubleshooting"};
inline constexpr WebPageSetting kMotionDeveloperPage = {"MotionDeveloperPage",
                                                        "https://developer.example.com/motion"};

// The page's address: the setting's REG_SZ value, or its default when the key or the value is missing.
// Nothing when the value is of another type or longer than an address can be.
std::optional<std::string> ReadWebPageAddress(const WebPageSetting& page);

// An http:// or https:// address (either case) with something after the scheme and no blank or
// control character in it. Anything else (a file, a program, another scheme) is no web address.
bool IsWebAddress(const std::string& address);

// Opens the page's address in the browser with the shell's "open" verb, when it is a web address.
// Whether the browser starts is not reported.
void OpenWebPage(const WebPageSetting& page);
