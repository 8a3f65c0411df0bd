// Ombrio's connection with one remote system: its state, the sinks registered with it and the remote
// system it leads to. The host (or a test) connects and disconnects it; every registered sink hears
// of each change.
#pragma once

#include <obremote.h>

#include <string>
#include <vector>

namespace ombrio {

class RemoteConnection final : public IobRemoteConnection, public IobRemoteSystem {
public:
    // States as the connection reports them.
    static constexpr LONG kDisconnected = -1;
    static constexpr LONG kNotConnected = 0;
    static constexpr LONG kConnected = 1;

    // A new connection, not yet connected, with one reference. Without `answersRemoteSystem` it
    // answers no remote system (IobRemoteSystem).
    static RemoteConnection* Create(std::wstring systemName, std::wstring hardwareAddress,
                                    bool answersRemoteSystem = true);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IobRemoteConnection
    STDMETHODIMP GetConnectionState(DWORD kind, DWORD_PTR, DWORD_PTR, LONG* state) override;
    STDMETHODIMP Advise(IobRemoteConnectionSink* sink) override;
    STDMETHODIMP Unadvise(IobRemoteConnectionSink* sink) override;
    // IobRemoteSystem
    STDMETHODIMP GetHardwareAddress(BSTR* address) override;

    // The host's side.
    void Connect() { SetState(kConnected); }
    void Disconnect() { SetState(kDisconnected); }
    // Stores the state and tells every registered sink, even when the state is unchanged.
    void SetState(LONG state);
    // Hands an event to every registered sink.
    void SendEvent(DWORD_PTR event);

    LONG State() const { return state_; }
    const std::wstring& SystemName() const { return systemName_; }
    size_t SinkCount() const { return sinks_.size(); }
    LONG References() const { return references_; }

private:
    RemoteConnection(std::wstring systemName, std::wstring hardwareAddress, bool answersRemoteSystem);
    ~RemoteConnection();
    // The registered sinks, each with a reference for the duration of a notification.
    std::vector<IobRemoteConnectionSink*> HeldSinks();

    LONG references_ = 1;
    LONG state_ = kNotConnected;
    std::wstring systemName_;
    std::wstring hardwareAddress_;
    bool answersRemoteSystem_;
    std::vector<IobRemoteConnectionSink*> sinks_;
};

} // namespace ombrio
