/*
 * Puts a failure's description on the thread as a COM error object, made either at once or on
 * demand. The text overload of SetStoreError builds the system's object straight away through
 * NewErrorObject. The AttributeText overload installs a DeferredError, which keeps only the
 * interface id, the attribute and two pointers to literals, and calls NewErrorObject at the first
 * Get call. Both overloads release their own reference after SetErrorInfo, which takes one for the
 * thread, so the object lives as long as COM or a reader holds it.
 */
#include "error_info.h"

namespace obs {

namespace {

// The system's error object for the failure; null when none can be made.
IErrorInfo* NewErrorObject(REFIID iid, const std::wstring& description) {
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create)))
        return nullptr;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(L"obs"));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* error = nullptr;
    if (FAILED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error))))
        error = nullptr;
    create->Release();
    return error;
}

// Makes the system's error object when it is first asked, and hands every question on to it.
class DeferredError final : public IErrorInfo {
public:
    DeferredError(REFIID iid, const AttributeText& description) : iid_(iid), description_(description) {}
    ~DeferredError() {
        if (made_)
            made_->Release();
    }
    DeferredError(const DeferredError&) = delete;
    DeferredError& operator=(const DeferredError&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown && riid != IID_IErrorInfo) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IErrorInfo*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG count = InterlockedDecrement(&references_);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP GetGUID(GUID* guid) override { return Made() ? made_->GetGUID(guid) : E_OUTOFMEMORY; }
    STDMETHODIMP GetSource(BSTR* source) override {
        return Made() ? made_->GetSource(source) : E_OUTOFMEMORY;
    }
    STDMETHODIMP GetDescription(BSTR* text) override {
        return Made() ? made_->GetDescription(text) : E_OUTOFMEMORY;
    }
    STDMETHODIMP GetHelpFile(BSTR* file) override {
        return Made() ? made_->GetHelpFile(file) : E_OUTOFMEMORY;
    }
    STDMETHODIMP GetHelpContext(DWORD* context) override {
        return Made() ? made_->GetHelpContext(context) : E_OUTOFMEMORY;
    }

private:
    // A failed creation leaves made_ null, so the caller answers E_OUTOFMEMORY and the next
    // question tries again; after a success the same object answers.
    bool Made() {
        if (!made_)
            made_ = NewErrorObject(iid_, description_.Made());
        return made_ != nullptr;
    }

    // Starts at one for the creator, which SetStoreError gives back once the thread holds its own.
    LONG references_ = 1;
    const GUID iid_;
    const AttributeText description_;
    IErrorInfo* made_ = nullptr;
};

} // namespace

std::wstring AttributeText::Made() const {
    std::wstring text(before);
    text.append(L"0x00000000");
    const size_t digitsEnd = text.size();
    text.append(after);
    // Digits go in from the right, over the zeros already there, so the leading places need no
    // padding: 0x2A writes A, then 2, and leaves 0x0000002A. A 32-bit attribute takes at most
    // eight steps, so the "0x" is not reached.
    for (size_t i = digitsEnd, rest = attribute; rest; rest >>= 4)
        text[--i] = L"0123456789ABCDEF"[rest & 0xF];
    return text;
}

void SetStoreError(REFIID iid, const std::wstring& description) {
    if (IErrorInfo* error = NewErrorObject(iid, description)) {
        SetErrorInfo(0, error);
        error->Release();
    }
}

void SetStoreError(REFIID iid, const AttributeText& description) {
    IErrorInfo* error = new DeferredError(iid, description);
    SetErrorInfo(0, error);
    error->Release();
}

} // namespace obs
