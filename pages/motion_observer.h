// The store-change observer of a page or an item: registered with the host's change service, it hands
// every object change to the page's change filter, while the page's window exists, and to the item.
#pragma once

#include <atlbase.h>
#include <atlcom.h>
#include <obhost.h>

class CMotionDisplay;
class CMotionItemUI;

class CMotionOmbrioObserver : public CComObjectRootEx<CComMultiThreadModel>, public IobChangeNotify {
public:
    BEGIN_COM_MAP(CMotionOmbrioObserver)
    COM_INTERFACE_ENTRY(IobChangeNotify)
    END_COM_MAP()

    // The targets are kept without a reference; each is served independently.
    void SetDisplay(CMotionDisplay* display) { m_pDisplay = display; }
    void SetItem(CMotionItemUI* item) { m_pItem = item; }
    // Registers the observer for the changes of every object.
    HRESULT Advise();
    // Forgets both targets, then unregisters: a change the host still delivers reaches nobody.
    void Detach();

    STDMETHOD(OnBeginChanges)() override { return S_OK; }
    STDMETHOD(OnObjectCreated)(GUID) override { return S_OK; }
    STDMETHOD(OnObjectRemoved)(GUID) override { return S_OK; }
    STDMETHOD(OnChangesPending)() override { return S_OK; }
    // The kind of change is not used. An exception of a target ends at the host's call.
    STDMETHOD(OnChange)(GUID objectId, DWORD kind, ULONG count, ULONG* attributes) override;
    STDMETHOD(OnEndChanges)() override { return S_OK; }
    STDMETHOD(OnReset)() override { return S_OK; }

private:
    CMotionDisplay* m_pDisplay = nullptr;
    CMotionItemUI* m_pItem = nullptr;
};
