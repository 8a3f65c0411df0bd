// The thread's pending COM error object and the stand-in's error object.
#include <standin/com.h>
#include <standin/program_thread_local.h>

#include <string>

namespace {

// Set by every failing call of a library that reports its errors.
STANDIN_PROGRAM_THREAD_LOCAL IErrorInfo* pendingError = nullptr;

// One object with two faces: the ICreateErrorInfo setters fill the fields and the IErrorInfo
// getters read them back. It lives on the heap and deletes itself when its last reference is
// released.
class ErrorObject final : public IErrorInfo, public ICreateErrorInfo {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        // IUnknown is answered through the IErrorInfo base whichever interface is asked, since COM
        // compares objects by that pointer.
        if (riid == IID_IUnknown || riid == IID_IErrorInfo)
            *ppv = static_cast<IErrorInfo*>(this);
        else if (riid == IID_ICreateErrorInfo)
            *ppv = static_cast<ICreateErrorInfo*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local, because the member is gone once the object is deleted.
        LONG count = InterlockedDecrement(&references_);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP GetGUID(GUID* pGUID) override { return pGUID ? (*pGUID = guid_, S_OK) : E_INVALIDARG; }
    STDMETHODIMP GetSource(BSTR* p) override { return Text(source_, p); }
    STDMETHODIMP GetDescription(BSTR* p) override { return Text(description_, p); }
    STDMETHODIMP GetHelpFile(BSTR* p) override { return Text(helpFile_, p); }
    STDMETHODIMP GetHelpContext(DWORD* p) override { return p ? (*p = helpContext_, S_OK) : E_INVALIDARG; }

    STDMETHODIMP SetGUID(REFGUID rguid) override { return guid_ = rguid, S_OK; }
    // Null text is stored as empty, since a std::wstring cannot be built from a null pointer.
    STDMETHODIMP SetSource(LPOLESTR s) override { return source_ = s ? s : L"", S_OK; }
    STDMETHODIMP SetDescription(LPOLESTR s) override { return description_ = s ? s : L"", S_OK; }
    STDMETHODIMP SetHelpFile(LPOLESTR s) override { return helpFile_ = s ? s : L"", S_OK; }
    STDMETHODIMP SetHelpContext(DWORD c) override { return helpContext_ = c, S_OK; }

private:
    // Makes a new BSTR for each call, which the caller frees. Empty text still gives a non-null
    // string, so null can only mean that the allocation failed.
    static HRESULT Text(const std::wstring& text, BSTR* out) {
        if (!out)
            return E_INVALIDARG;
        *out = SysAllocString(text.c_str());
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at one, the reference that CreateErrorInfo hands to its caller.
    LONG references_ = 1;
    GUID guid_ = GUID_NULL;
    std::wstring source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

} // namespace

extern "C" HRESULT WINAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = new ErrorObject;
    return S_OK;
}

extern "C" HRESULT WINAPI SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
    // The new object gains its reference before the old one loses one, so setting the object that
    // is already pending cannot destroy it. A null argument just clears the slot.
    if (perrinfo)
        perrinfo->AddRef();
    if (pendingError)
        pendingError->Release();
    pendingError = perrinfo;
    return S_OK;
}

// Hands over the pending error object and clears it; S_FALSE when there is none.
extern "C" HRESULT WINAPI GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = pendingError;
    // The slot's reference passes to the caller, so there is no AddRef here and the caller must
    // call Release.
    pendingError = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}
