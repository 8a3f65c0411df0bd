// Ombrio's connection with a remote system.
#include "remote_connection.h"

#include <algorithm>

namespace ombrio {

RemoteConnection* RemoteConnection::Create(std::wstring systemName, std::wstring hardwareAddress,
                                           bool answersRemoteSystem) {
    return new RemoteConnection(std::move(systemName), std::move(hardwareAddress), answersRemoteSystem);
}

RemoteConnection::RemoteConnection(std::wstring systemName, std::wstring hardwareAddress,
                                   bool answersRemoteSystem)
    : systemName_(std::move(systemName)), hardwareAddress_(std::move(hardwareAddress)),
      answersRemoteSystem_(answersRemoteSystem) {}

RemoteConnection::~RemoteConnection() {
    for (IobRemoteConnectionSink* sink : sinks_)
        sink->Release();
}

STDMETHODIMP RemoteConnection::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown)
        *ppv = static_cast<IobRemoteConnection*>(this);
    else if (riid == __uuidof(IobRemoteSystem) && answersRemoteSystem_)
        *ppv = static_cast<IobRemoteSystem*>(this);
    if (!*ppv)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) RemoteConnection::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) RemoteConnection::Release() {
    const LONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP RemoteConnection::GetConnectionState(DWORD kind, DWORD_PTR, DWORD_PTR, LONG* state) {
    if (!state)
        return E_POINTER;
    if (kind != OBRM_STATE_CONNECTION)
        return E_INVALIDARG;
    *state = state_;
    return S_OK;
}

STDMETHODIMP RemoteConnection::Advise(IobRemoteConnectionSink* sink) {
    if (!sink)
        return E_POINTER;
    sink->AddRef();
    sinks_.push_back(sink);
    return S_OK;
}

STDMETHODIMP RemoteConnection::Unadvise(IobRemoteConnectionSink* sink) {
    auto found = std::find(sinks_.begin(), sinks_.end(), sink);
    if (found == sinks_.end())
        return E_INVALIDARG;
    sinks_.erase(found);
    sink->Release();
    return S_OK;
}

STDMETHODIMP RemoteConnection::GetHardwareAddress(BSTR* address) {
    if (!address)
        return E_POINTER;
    *address = SysAllocString(hardwareAddress_.c_str());
    return *address ? S_OK : E_OUTOFMEMORY;
}

std::vector<IobRemoteConnectionSink*> RemoteConnection::HeldSinks() {
    std::vector<IobRemoteConnectionSink*> held = sinks_;
    for (IobRemoteConnectionSink* sink : held)
        sink->AddRef();
    return held;
}

void RemoteConnection::SetState(LONG state) {
    state_ = state;
    // A sink may unregister itself (or another) while it is told.
    for (IobRemoteConnectionSink* sink : HeldSinks()) {
        sink->OnStateChange(OBRM_NOTIFY_CONNECTION, state, 0);
        sink->Release();
    }
}

void RemoteConnection::SendEvent(DWORD_PTR event) {
    for (IobRemoteConnectionSink* sink : HeldSinks()) {
        sink->OnConnectionEvent(event);
        sink->Release();
    }
}

} // namespace ombrio
