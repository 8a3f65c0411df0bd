// Ombrio's connection with one remote system: its state, the sinks registered with it and the remote
// system it leads to, which reboots when asked with its password; as the binding object of the items
// of the system's nodes it also asks the user for that password. The host (or a test) connects and
// disconnects it; every registered sink hears of each change.
#pragma once

#include "password_digest.h"

#include <obremote.h>

#include <optional>
#include <string>
#include <vector>

namespace ombrio {

class RemoteConnection final : public IobRemoteConnection,
                               public IobRemoteSystem,
                               public IobRemoteSystemControl,
                               public IobRemoteLogin {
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
    // IobRemoteSystemControl: a password without the system's digest is refused (E_ACCESSDENIED);
    // otherwise the reboot is shown to the responder: S_OK when it begins, E_ABORT when it is refused.
    // A system without a digest takes any password.
    STDMETHODIMP Reboot(DWORD flags, LPCWSTR password, DWORD_PTR, DWORD_PTR) override;
    // IobRemoteLogin: the password the user types for this system; E_ABORT when the user gives none.
    STDMETHODIMP GetPassword(IobRemoteSystem* system, BSTR* password) override;

    // The host's side.
    void Connect() { SetState(kConnected); }
    void Disconnect() { SetState(kDisconnected); }
    // Stores the state and tells every registered sink, even when the state is unchanged.
    void SetState(LONG state);
    // Hands an event to every registered sink.
    void SendEvent(DWORD_PTR event);
    // The digest of the password the system's reboot needs, or none.
    void SetPasswordDigest(std::optional<PasswordDigest> digest) { passwordDigest_ = digest; }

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
    std::optional<PasswordDigest> passwordDigest_;
    std::vector<IobRemoteConnectionSink*> sinks_;
};

} // namespace ombrio
