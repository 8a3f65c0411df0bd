// A package file, opened as the host opens the package of --import: the container and the store's
// file of its objects. A refused package gives its reason; nothing is written beside it, and the
// temporary copy of its object file is gone once it is read.
#include "fuzz_input.h"

#include <ombrio_package.h>
#include <standin/kernel32.h>
#include <standin/store.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool catalogue = [] {
        standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        return true;
    }();
    (void)catalogue;
    const fuzzing::InputFile input(data, size, "configuration.package");
    IobpcPackage* package = nullptr;
    const HRESULT hr = ombrio::LoadPackage(input.WindowsPath(), &package);
    if (SUCCEEDED(hr)) {
        fuzzing::Require(package != nullptr, "an opened package is null");
        package->Release();
        return 0;
    }
    fuzzing::Require(package == nullptr, "a refused package is handed out");
    const std::string reason = fuzzing::TakeErrorDescription();
    fuzzing::Require(hr == E_OUTOFMEMORY || (!reason.empty() && reason.find("no reason was given") == std::string::npos),
                     "a refused package gives no reason: " + reason);
    return 0;
}
