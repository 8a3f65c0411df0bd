// The remote systems the host reaches, each with its connection: the host binds the items of a remote
// system's nodes to the connection, and a user or a test connects and disconnects the system.
#pragma once

#include "remote_connection.h"

#include <map>
#include <ostream>
#include <string>

namespace ombrio {

class RemoteSystems {
public:
    // State changes are reported on `out`.
    explicit RemoteSystems(std::ostream& out) : out_(out) {}
    ~RemoteSystems();
    RemoteSystems(const RemoteSystems&) = delete;
    RemoteSystems& operator=(const RemoteSystems&) = delete;

    // The connection of the system, made (not yet connected) on first use; no reference added.
    RemoteConnection& Connection(const std::wstring& systemName);
    // The digest of the password the system's reboot needs.
    void SetPasswordDigest(const std::wstring& systemName, const PasswordDigest& digest);
    // Hands the item of one of the system's nodes the connection: as its connection (IobRmBindable)
    // and as its binding object (IobRemoteBindable), whichever it answers. S_FALSE when it answers
    // neither.
    HRESULT BindItem(const std::wstring& systemName, IUnknown* item);

    // A user's command: "connect NAME", "disconnect NAME" or "state NAME". False when it is none of
    // these; the new state is reported.
    bool Run(const std::string& command);
    void Connect(const std::wstring& systemName);
    void Disconnect(const std::wstring& systemName);

private:
    void Report(const RemoteConnection& connection);

    std::ostream& out_;
    std::map<std::wstring, RemoteConnection*> connections_;
};

} // namespace ombrio
