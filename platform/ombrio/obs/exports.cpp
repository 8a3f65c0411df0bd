// The entry points of obs.dll.
#include "objects.h"

#include <standin/kernel32.h>

using namespace obs;

// Prepares the store: reads the class catalogue of the installed data dictionary.
extern "C" void WINAPI obsInitialize(DWORD) {
    Store::Get().Classes();
}

// The configuration of a system (null, empty or "local": the local system), with one reference.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD, IobsConfiguration** configuration) {
    const std::wstring system = systemName ? systemName : L"";
    CallScope call("obsGetConfiguration", IID_IobsConfiguration, system);
    if (configuration)
        *configuration = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!configuration)
        return call.Fail(E_POINTER, L"No place for the configuration.");
    ConfigurationObject* found = Store::Get().Open(systemName);
    if (!found)
        return call.Fail(standin::store::kUnknownSystem,
                         L"The system " + system + L" is not known to the store.");
    found->AddRef();
    *configuration = found;
    return call.Done();
}

static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);
