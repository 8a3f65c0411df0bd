/*
 * Takes one provider module through its life: loading the library, getting the provider from its
 * export, initialising it, querying it, then terminating, releasing and unloading. PrintIdentity
 * and ItemTypes use provider_ unchecked, so Start must have succeeded first. A step of Start that
 * fails prints its reason and leaves what was acquired to Stop and the destructor.
 */
#include "provider_session.h"

#include "error_text.h"
#include "guid_text.h"

namespace ombrio {

ProviderSession::ProviderSession(std::string modulePath, std::ostream& out)
    : modulePath_(std::move(modulePath)), out_(out), host_(out) {}

ProviderSession::~ProviderSession() {
    // The provider's code lies in the module, so it is released before the library is freed.
    Stop();
    if (module_)
        FreeLibrary(module_);
}

bool ProviderSession::Start() {
    module_ = LoadLibraryExA(modulePath_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_) {
        // Read before any output, which could replace the thread's last error.
        const DWORD error = GetLastError();
        out_ << "Cannot load " << modulePath_ << ": " << LoadFailureText(error) << " (error " << error
             << ")\n";
        return false;
    }
    out_ << "Loaded " << modulePath_ << "\n";
    auto getProvider = reinterpret_cast<OBGETPROVIDER>(GetProcAddress(module_, "obGetProvider"));
    if (!getProvider) {
        out_ << "The module has no obGetProvider export\n";
        return false;
    }
    HRESULT hr = getProvider(0, &provider_);
    if (FAILED(hr) || !provider_) {
        out_ << "obGetProvider failed: 0x" << std::hex << hr << std::dec << "\n";
        return false;
    }
    hr = provider_->Initialize(&site_, 0, &host_, 0);
    if (FAILED(hr)) {
        out_ << "Initialize failed: 0x" << std::hex << hr << std::dec << "\n";
        return false;
    }
    return true;
}

void ProviderSession::PrintIdentity() {
    OBPROVIDERINFO info{};
    if (SUCCEEDED(provider_->GetProviderInfo(&info)))
        out_ << "Provider " << GuidText(info.guidProvider) << " (record version " << info.dwVersion << ")\n";
}

std::vector<GUID> ProviderSession::ItemTypes() {
    GUID* types = nullptr;
    ULONG count = 0;
    std::vector<GUID> list;
    if (provider_->GetItemTypes(&types, &count) == S_OK) {
        list.assign(types, types + count);
        // The array was handed over by the call, so it is freed here once copied.
        CoTaskMemFree(types);
    }
    return list;
}

HRESULT ProviderSession::Stop() {
    // A second call, such as the destructor's after an explicit Stop, ends here with S_OK.
    if (!provider_)
        return S_OK;
    provider_->Terminate();
    provider_->Release();
    provider_ = nullptr;
    auto canUnloadNow =
        reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module_, "DllCanUnloadNow"));
    return canUnloadNow ? canUnloadNow() : E_FAIL;
}

} // namespace ombrio
