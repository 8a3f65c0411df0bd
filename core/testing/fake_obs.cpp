// A test obs.dll: records its calls and hands out configurations that count their references.
#include "fake_store.h"

#include <standin/kernel32.h>

#include <obs.h>

#include <mutex>

namespace {

// One record for the loaded library. The counts add up from call to call and nothing here resets
// them.
FakeStoreCalls calls;
// Held by the two store functions while they fill in the record. The count of live configurations
// is changed with interlocked calls instead, since Release runs without this lock.
std::mutex callsLock;

// Empty when the call fails or the path does not fit; in the latter case Windows returns the size
// needed, which is not below MAX_PATH.
std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

// The loader hands the configuration on without calling it, so IUnknown is all the fake needs.
class FakeConfiguration final : public IUnknown {
public:
    FakeConfiguration() { InterlockedIncrement(&calls.liveConfigurations); }
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            InterlockedDecrement(&calls.liveConfigurations);
            delete this;
        }
        // Uses the local copy, because the object may already be deleted.
        return static_cast<ULONG>(left);
    }

private:
    // Starts at 1, the reference handed to the caller of obsGetConfiguration.
    LONG references_ = 1;
};

} // namespace

extern "C" void WINAPI obsInitialize(DWORD reserved) {
    std::lock_guard guard(callsLock);
    ++calls.initializeCalls;
    calls.initializeArgument = reserved;
    calls.initializeDirectory = CurrentDirectory();
}

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration) {
    std::lock_guard guard(callsLock);
    ++calls.getConfigurationCalls;
    calls.systemNameGiven = systemName != nullptr;
    calls.systemName = systemName ? systemName : L"";
    calls.flags = flags;
    calls.getConfigurationDirectory = CurrentDirectory();
    // The call is recorded before this test, so failed calls count too. The caller's pointer is
    // left untouched on failure.
    if (calls.systemName == kUnreachableSystem)
        return kUnreachableResult;
    *configuration = reinterpret_cast<IobsConfiguration*>(static_cast<IUnknown*>(new FakeConfiguration));
    return S_OK;
}

// Hands out the live record, not a copy, so later calls show through the same pointer.
extern "C" FakeStoreCalls* WINAPI FakeStoreCallsRecord() {
    return &calls;
}

static const standin::ExportEntry rows[] = {
#include "fake_obs_exports.inc"
};
BV_EXPORT_TABLE(rows);
