// Ombrio's connection with a remote system.
#include "remote_connection.h"

#include <standin/responder.h>

#include <algorithm>

namespace ombrio {

namespace {

// A length of -1 makes the conversion run to the terminating NUL and count it: "LAB-PC" gives 7,
// is written into 7 characters and is then cut to 6. An empty text (1) and a failed conversion (0)
// both give an empty string.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 1 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size > 1 ? static_cast<size_t>(size) - 1 : 0);
    return narrow;
}

} // namespace

RemoteConnection* RemoteConnection::Create(std::wstring systemName, std::wstring hardwareAddress,
                                           bool answersRemoteSystem) {
    return new RemoteConnection(std::move(systemName), std::move(hardwareAddress), answersRemoteSystem);
}

// The constructor and the destructor are private, so a connection lives on the heap only and ends
// through Release.
RemoteConnection::RemoteConnection(std::wstring systemName, std::wstring hardwareAddress,
                                   bool answersRemoteSystem)
    : systemName_(std::move(systemName)), hardwareAddress_(std::move(hardwareAddress)),
      answersRemoteSystem_(answersRemoteSystem) {}

// Gives back the reference Advise took for each entry still in the list, so a sink that never
// unregistered is let go here.
RemoteConnection::~RemoteConnection() {
    for (IobRemoteConnectionSink* sink : sinks_)
        sink->Release();
}

STDMETHODIMP RemoteConnection::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Four bases lead to IUnknown. Callers compare IUnknown pointers to tell objects apart, so the
    // answer must always come through the same base, IobRemoteConnection.
    if (riid == IID_IUnknown)
        *ppv = static_cast<IobRemoteConnection*>(this);
    else if (riid == __uuidof(IobRemoteSystem) && answersRemoteSystem_)
        *ppv = static_cast<IobRemoteSystem*>(this);
    else if (riid == __uuidof(IobRemoteSystemControl) && answersRemoteSystem_)
        *ppv = static_cast<IobRemoteSystemControl*>(this);
    else if (riid == __uuidof(IobRemoteLogin))
        *ppv = static_cast<IobRemoteLogin*>(this);
    if (!*ppv)
        return E_NOINTERFACE;
    // The pointer handed out carries its own reference, which the caller releases. A refused
    // interface leaves the count alone and the pointer null.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) RemoteConnection::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) RemoteConnection::Release() {
    // The count is kept in a local because references_ is gone once the object has deleted itself.
    const LONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP RemoteConnection::GetConnectionState(DWORD kind, DWORD_PTR, DWORD_PTR, LONG* state) {
    if (!state)
        return E_POINTER;
    // An unknown kind leaves the caller's variable untouched.
    if (kind != OBRM_STATE_CONNECTION)
        return E_INVALIDARG;
    *state = state_;
    return S_OK;
}

// The list does not look for duplicates: a sink registered twice is told twice, holds two
// references and needs two calls of Unadvise.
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
    // The entry leaves the list before its reference is given back. Release may destroy the sink,
    // and the list must not hold a pointer to it by then.
    sinks_.erase(found);
    sink->Release();
    return S_OK;
}

// The caller owns the returned string and frees it with SysFreeString.
STDMETHODIMP RemoteConnection::GetHardwareAddress(BSTR* address) {
    if (!address)
        return E_POINTER;
    *address = SysAllocString(hardwareAddress_.c_str());
    return *address ? S_OK : E_OUTOFMEMORY;
}

// The password is compared by its digest and wiped once compared.
STDMETHODIMP RemoteConnection::Reboot(DWORD flags, LPCWSTR password, DWORD_PTR, DWORD_PTR) {
    // The digest is checked before the user is asked, so a wrong password shows no prompt.
    if (passwordDigest_) {
        const std::wstring_view wide = password ? password : L"";
        // The length is passed explicitly, so no terminating NUL gets into the digested text. A
        // null or empty password converts to size 0 and is compared as the empty text.
        const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                             0, nullptr, nullptr);
        std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                                nullptr, nullptr);
        const bool matches = MatchesDigest(text, *passwordDigest_);
        // The wipe stands before the result is looked at, so it happens for a matching and a
        // refused password alike.
        SecureZeroMemory(text.data(), text.size());
        if (!matches)
            return E_ACCESSDENIED;
    }
    // The prompt carries the system's name as its caption and the flags, but not the password.
    standin::Prompt prompt{standin::PromptKind::Reboot, nullptr, {}, Narrow(systemName_), flags, {}};
    return standin::Ask(prompt).result == IDOK ? S_OK : E_ABORT;
}

// The user's answer is handed on in the BSTR and wiped from the answer.
STDMETHODIMP RemoteConnection::GetPassword(IobRemoteSystem*, BSTR* password) {
    if (!password)
        return E_POINTER;
    *password = nullptr;
    standin::Prompt prompt{standin::PromptKind::Password, nullptr, {}, Narrow(systemName_), 0, {}};
    standin::Answer answer = standin::Ask(prompt);
    // A NUL would cut the password short where it is handed on as a text: such an answer is refused.
    const bool whole = answer.text.find('\0') == std::string::npos;
    // The string is made only for a confirmed answer without a NUL. On the other paths *password
    // stays null, so the caller has nothing to free.
    if (answer.result == IDOK && whole) {
        const int length = static_cast<int>(answer.text.size());
        const int size = MultiByteToWideChar(CP_ACP, 0, answer.text.data(), length, nullptr, 0);
        std::wstring wide(size > 0 ? static_cast<size_t>(size) : 0, L'\0');
        if (size > 0)
            MultiByteToWideChar(CP_ACP, 0, answer.text.data(), length, wide.data(), size);
        *password = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        // SecureZeroMemory counts bytes, hence the factor of the character size.
        SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
    }
    // All paths meet here before the first return, so a cancelled or refused answer is wiped too.
    SecureZeroMemory(answer.text.data(), answer.text.size());
    // Cancelling is looked at first: a cancelled answer that also holds a NUL gives E_ABORT, not
    // E_INVALIDARG.
    if (answer.result != IDOK)
        return E_ABORT;
    if (!whole)
        return E_INVALIDARG;
    return *password ? S_OK : E_OUTOFMEMORY;
}

// Each sink in the copy carries one extra reference, which the caller must release after telling
// it. That keeps a sink alive when it is unregistered in the middle of a round.
std::vector<IobRemoteConnectionSink*> RemoteConnection::HeldSinks() {
    std::vector<IobRemoteConnectionSink*> held = sinks_;
    for (IobRemoteConnectionSink* sink : held)
        sink->AddRef();
    return held;
}

// The state is stored before the sinks are told, so a sink that calls GetConnectionState meanwhile
// reads the new one. The round covers the sinks registered at its start: one added during it waits
// for the next change, and one removed by another sink is still told.
void RemoteConnection::SetState(LONG state) {
    state_ = state;
    // A sink may unregister itself (or another) while it is told.
    for (IobRemoteConnectionSink* sink : HeldSinks()) {
        sink->OnStateChange(OBRM_NOTIFY_CONNECTION, state, 0);
        sink->Release();
    }
}

// Uses the same held copy as SetState but leaves the stored state alone.
void RemoteConnection::SendEvent(DWORD_PTR event) {
    for (IobRemoteConnectionSink* sink : HeldSinks()) {
        sink->OnConnectionEvent(event);
        sink->Release();
    }
}

} // namespace ombrio
