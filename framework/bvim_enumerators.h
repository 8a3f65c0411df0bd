// Enumerators of item records handed to Ombrio: one over a single record, one over a list.
#pragma once

#include "framework/bvim.h"

#include <atlcom.h>

#include <vector>

class CobpEnumSingleBVIM : public IEnumBVIM, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CobpEnumSingleBVIM)
    COM_INTERFACE_ENTRY(IEnumBVIM)
    END_COM_MAP()

    virtual ~CobpEnumSingleBVIM() = default;

    void SetItem(const BVIM& record) { CBVIM::Copy(m_item, record); }

    STDMETHOD(Next)(ULONG celt, BVIM* rgelt, ULONG* pceltFetched) override;
    STDMETHOD(Skip)(ULONG celt) override;
    STDMETHOD(Reset)() override;
    STDMETHOD(Clone)(IEnumBVIM** ppenum) override;

private:
    CBVIM m_item;
    bool m_pending = true;
};

// Copies one element of a record container into a record handed out.
template <class Container> struct CobpStdBVIMExtractor {
    static void Extract(BVIM& destination, const typename Container::value_type& source) {
        CBVIM::Copy(destination, source);
    }
};

// Hands out the records of a container. Without an owner the enumerator owns the container (a heap
// object it deletes); with one, the container is the owner's and the owner is kept alive.
template <class Container, class Extractor>
class CobpEnumBVIMOnSTL : public IEnumBVIM, public CComObjectRootEx<CComMultiThreadModel> {
public:
    typedef typename Container::iterator Iterator;

    BEGIN_COM_MAP(CobpEnumBVIMOnSTL)
    COM_INTERFACE_ENTRY(IEnumBVIM)
    END_COM_MAP()

    virtual ~CobpEnumBVIMOnSTL() {
        if (!m_owner)
            delete m_container;
    }

    void Init(Container* container, IUnknown* owner) {
        m_owner = owner;
        m_container = container;
        m_begin = m_current = container->begin();
        m_end = container->end();
    }

    STDMETHOD(Next)(ULONG celt, BVIM* rgelt, ULONG* pceltFetched) override {
        ULONG fetched = 0;
        for (; fetched < celt && m_current != m_end; ++fetched, ++m_current)
            Extractor::Extract(rgelt[fetched], *m_current);
        if (pceltFetched)
            *pceltFetched = fetched;
        return fetched ? S_OK : S_FALSE;
    }

    STDMETHOD(Skip)(ULONG celt) override {
        ULONG skipped = 0;
        for (; skipped < celt && m_current != m_end; ++skipped)
            ++m_current;
        return skipped == celt ? S_OK : S_FALSE;
    }

    STDMETHOD(Reset)() override {
        m_current = m_begin;
        return S_OK;
    }

    STDMETHOD(Clone)(IEnumBVIM** ppenum) override {
        if (!ppenum)
            return E_POINTER;
        CComObject<CobpEnumBVIMOnSTL>* created = nullptr;
        HRESULT hr = CComObject<CobpEnumBVIMOnSTL>::CreateInstance(&created);
        if (FAILED(hr))
            return hr;
        CComPtr<CComObject<CobpEnumBVIMOnSTL>> clone(created);
        CComPtr<IUnknown> self;
        QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
        clone->Init(m_container, self);
        return clone->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(ppenum));
    }

private:
    CComPtr<IUnknown> m_owner;
    Container* m_container = nullptr;
    Iterator m_begin{}, m_end{}, m_current{};
};

typedef CobpEnumBVIMOnSTL<std::vector<CBVIM>, CobpStdBVIMExtractor<std::vector<CBVIM>>> CobpEnumBVIMList;

// New enumerators; a failed creation is thrown as a CHResultError. A list handed to the list
// enumerator without an owner becomes the enumerator's.
CComPtr<CComObject<CobpEnumSingleBVIM>> CreateSingleBVIMEnumerator();
CComPtr<CComObject<CobpEnumBVIMList>> CreateBVIMEnumerator();
