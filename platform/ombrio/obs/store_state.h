// The state of the store service: the catalogue, the configurations by system name, and the test
// machinery every interface call passes through (faults, the call log, change listeners).
#pragma once

#include "catalogue.h"
#include "configuration_data.h"
#include "error_info.h"

#include <standin/store.h>

#include <cassert>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace obs {

class ConfigurationObject;

// One interface call: checks the injected faults, sets the thread's error object on a failure and
// writes the call log.
class CallScope {
public:
    // `system`, `object` and `cls` must outlive the call: they are read when the call is logged.
    CallScope(const char* method, REFIID iid, const std::wstring& system, const GUID& object = GUID_NULL,
              const GUID& cls = GUID_NULL, ULONG attribute = 0);
    CallScope(const char*, REFIID, const std::wstring&, const GUID&& object, const GUID& = GUID_NULL,
              ULONG = 0) = delete;
    CallScope(const char*, REFIID, const std::wstring&, const GUID&, const GUID&& cls, ULONG = 0) = delete;
    // The result of an injected fault that matches this call.
    std::optional<HRESULT> Injected();
    HRESULT Fail(HRESULT hr, const std::wstring& description);
    HRESULT Fail(HRESULT hr, const AttributeText& description);
    HRESULT Done(HRESULT hr = S_OK);
    HRESULT Done(HRESULT hr, std::string value);
    // The call's value in text form, made only when the call is recorded. Always inlined: the caller
    // then pays only the check, and the text's making stays out of its way.
    template <class Text> [[gnu::always_inline]] HRESULT DoneWith(HRESULT hr, const Text& text);
    // Whether the call log records this call: values are put in text form only then.
    static bool Logging();

private:
    std::optional<HRESULT> MatchInjected();
    void Log(HRESULT hr, std::string value, bool injected = false);

    const char* method_;
    const IID& iid_;
    const std::wstring& system_;
    const GUID& object_;
    const GUID& cls_;
    ULONG attribute_;
};

class Store {
public:
    static Store& Get() { return *instance_; }

    // The catalogue, loaded from the data dictionary on first use.
    Catalogue& Classes();
    // The configuration of a known system (null or empty name: "local"); null for an unknown one.
    ConfigurationObject* Open(const wchar_t* system);
    ConfigurationObject& Ensure(const std::wstring& system);
    void AddSystem(const std::wstring& system) { systems_.emplace(Key(system), system); }
    void Notify(const std::wstring& system, const std::vector<Change>& changes);
    void Reset();

    struct ActiveFault {
        standin::store::Fault fault;
        ULONG matched = 0;
        ULONG hits = 0;
    };
    std::optional<standin::store::Fault> MatchFault(const std::string& method, const std::wstring& system,
                                                    const GUID& object, const GUID& cls, ULONG attribute);

    std::map<ULONG, ActiveFault> faults;
    std::map<ULONG, standin::store::ChangeListener> listeners;
    ULONG nextCookie = 1;
    bool logging = false;
    std::vector<standin::store::Call> log;
    standin::store::CallObserver observer;
    std::string dataDictionaryPath;
    LONG liveHandles = 0;

private:
    static Store* const instance_; // never destroyed: handles may outlive static destruction
    static std::wstring Key(const std::wstring& system);
    void LoadCatalogue();

    Catalogue catalogue_;
    bool catalogueLoaded_ = false;
    std::map<std::wstring, std::wstring> systems_; // key: the name in lower case
    std::map<std::wstring, std::unique_ptr<ConfigurationObject>> configurations_;
};

inline CallScope::CallScope(const char* method, REFIID iid, const std::wstring& system, const GUID& object,
                            const GUID& cls, ULONG attribute)
    : method_(method), iid_(iid), system_(system), object_(object), cls_(cls), attribute_(attribute) {
    assert(standin::store::IsMethod(method)); // the fault option offers every method by its name
}

// Every call passes here: what no fault, log or observer asks for costs nothing.
inline std::optional<HRESULT> CallScope::Injected() {
    return Store::Get().faults.empty() ? std::nullopt : MatchInjected();
}

inline bool CallScope::Logging() {
    const Store& store = Store::Get();
    return store.logging || store.observer;
}

inline HRESULT CallScope::Done(HRESULT hr) {
    if (Logging())
        Log(hr, {});
    return hr;
}

inline HRESULT CallScope::Done(HRESULT hr, std::string value) {
    if (Logging())
        Log(hr, std::move(value));
    return hr;
}

template <class Text> HRESULT CallScope::DoneWith(HRESULT hr, const Text& text) {
    if (Logging())
        Log(hr, text());
    return hr;
}

// Counts a store object as alive for its lifetime.
class LiveHandle {
public:
    LiveHandle() { ++Store::Get().liveHandles; }
    LiveHandle(const LiveHandle&) = delete;
    LiveHandle& operator=(const LiveHandle&) = delete;
    ~LiveHandle() { --Store::Get().liveHandles; }
};

} // namespace obs
