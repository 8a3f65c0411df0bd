// The host's remote systems and the user's commands that connect and disconnect them.
#include "remote_systems.h"

#include <atlbase.h>

#include <sstream>

namespace ombrio {

namespace {

// The reported size includes the terminating NUL, so the string is made one shorter: "Lab" reports
// 4 and gives 3 characters. A failed conversion gives an empty string.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::wstring Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

// Goes by the sign, so any negative state reads as disconnected and any positive one as connected.
const char* StateText(LONG state) {
    if (state < 0)
        return "disconnected";
    return state == 0 ? "not connected" : "connected";
}

} // namespace

// Gives back the reference each connection was created with. A connection that others still hold
// outlives this object.
RemoteSystems::~RemoteSystems() {
    for (auto& entry : connections_)
        entry.second->Release();
}

RemoteConnection& RemoteSystems::Connection(const std::wstring& systemName) {
    // The map inserts a null pointer for a new name, and the reference to that slot lets the
    // assignment below fill it. Names are compared exactly, so "Lab" and "lab" are two systems.
    RemoteConnection*& connection = connections_[systemName];
    if (!connection)
        connection = RemoteConnection::Create(systemName, L"00-00-00-00-00-00");
    return *connection;
}

void RemoteSystems::SetPasswordDigest(const std::wstring& systemName, const PasswordDigest& digest) {
    Connection(systemName).SetPasswordDigest(digest);
}

HRESULT RemoteSystems::BindItem(const std::wstring& systemName, IUnknown* item) {
    if (!item)
        return E_POINTER;
    RemoteConnection& connection = Connection(systemName);
    // S_FALSE stands for "not asked yet" until one of the interfaces answers.
    HRESULT result = S_FALSE;
    CComPtr<IobRmBindable> bindable;
    if (SUCCEEDED(item->QueryInterface(__uuidof(IobRmBindable), reinterpret_cast<void**>(&bindable))))
        result = bindable->Bind(&connection);
    CComPtr<IobRemoteBindable> keeper;
    if (SUCCEEDED(item->QueryInterface(__uuidof(IobRemoteBindable), reinterpret_cast<void**>(&keeper)))) {
        const HRESULT kept = keeper->SetRemoteBinding(static_cast<IobRemoteConnection*>(&connection));
        // The second result replaces the first when the item took no connection or when keeping
        // the binding failed. A failed Bind followed by a successful SetRemoteBinding therefore
        // still returns the failure of Bind.
        if (result == S_FALSE || FAILED(kept))
            result = kept;
    }
    return result;
}

void RemoteSystems::Connect(const std::wstring& systemName) {
    RemoteConnection& connection = Connection(systemName);
    connection.Connect();
    // The report follows the notifications, so its count already leaves out sinks that
    // unregistered while they were told.
    Report(connection);
}

void RemoteSystems::Disconnect(const std::wstring& systemName) {
    RemoteConnection& connection = Connection(systemName);
    connection.Disconnect();
    Report(connection);
}

bool RemoteSystems::Run(const std::string& command) {
    std::istringstream words(command);
    std::string verb, name, rest;
    // Exactly two words are accepted: "connect" lacks a name and "connect Lab now" has a word too
    // many. A name with a space in it cannot be given this way.
    if (!(words >> verb >> name) || (words >> rest))
        return false;
    const std::wstring systemName = Widen(name);
    // An unknown verb falls through without making a connection, whereas "state" makes one for a
    // new name and reports it as not connected.
    if (verb == "connect")
        Connect(systemName);
    else if (verb == "disconnect")
        Disconnect(systemName);
    else if (verb == "state")
        Report(Connection(systemName));
    else
        return false;
    return true;
}

// The number is that of the sinks registered through Advise. An item handed to BindItem counts
// only once it has registered itself.
void RemoteSystems::Report(const RemoteConnection& connection) {
    out_ << "Remote system " << Narrow(connection.SystemName()) << ": " << StateText(connection.State())
         << " (" << connection.SinkCount() << (connection.SinkCount() == 1 ? " item" : " items")
         << " bound)\n";
}

} // namespace ombrio
