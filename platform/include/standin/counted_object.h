// A COM object of one interface that lives on the stack, in a fixture or in the host for its whole
// run: it answers IUnknown and the interface ids given, and counts its references without ever
// deleting itself.
#pragma once

#include <unknwn.h>
#include <winbase.h>

namespace standin {

template <class Interface, const IID*... ids> class CountedObject : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown && !((riid == *ids) || ...)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&references)); }

    LONG references = 1;
};

} // namespace standin
