// What the fake store library (a test obs.dll) was called with; tests read it through the
// library's export "FakeStoreCallsRecord".
#pragma once

#include <windows.h>

#include <string>

struct FakeStoreCalls {
    int initializeCalls = 0;
    DWORD initializeArgument = 0xFFFFFFFF;
    std::string initializeDirectory;
    int getConfigurationCalls = 0;
    bool systemNameGiven = false;
    std::wstring systemName;
    DWORD flags = 0;
    std::string getConfigurationDirectory;
    LONG liveConfigurations = 0;
};

typedef FakeStoreCalls*(WINAPI* FakeStoreCallsFunction)();

// The system name for which the fake's obsGetConfiguration fails, with this result.
inline constexpr const wchar_t* kUnreachableSystem = L"unreachable";
inline constexpr HRESULT kUnreachableResult = static_cast<HRESULT>(0x80070035);
