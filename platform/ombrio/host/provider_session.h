// One provider module loaded as Ombrio loads it: the library, its provider and the host's interfaces.
#pragma once

#include "host_services.h"

#include <obprovider.h>

#include <ostream>
#include <string>
#include <vector>

namespace ombrio {

class ProviderSession {
public:
    ProviderSession(std::string modulePath, std::ostream& out);
    ~ProviderSession();
    ProviderSession(const ProviderSession&) = delete;
    ProviderSession& operator=(const ProviderSession&) = delete;

    // Loads the module, obtains its provider and initialises it with the host's site and interface.
    bool Start();
    void PrintIdentity();
    std::vector<GUID> ItemTypes();
    IobProvider* Provider() const { return provider_; }
    HostSite& Site() { return site_; }
    HostInterface& Host() { return host_; }
    // Terminates and releases the provider; answers the module's DllCanUnloadNow.
    HRESULT Stop();

private:
    std::string modulePath_;
    std::ostream& out_;
    HMODULE module_ = nullptr;
    IobProvider* provider_ = nullptr;
    HostSite site_;
    HostInterface host_;
};

} // namespace ombrio
