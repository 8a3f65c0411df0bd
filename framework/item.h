// The base of every tree item of the module: Ombrio's item interfaces answered for an item bound to one
// stored object, the operations item classes override, and the item's place in the maps of live items.
#pragma once

#include "framework/bvim.h"
#include "framework/command.h"
#include "framework/command_fill.h"
#include "framework/command_router.h"

#include <atlcom.h>
#include <obhost.h>
#include <obitem.h>
#include <obs.h>

#include <string>
#include <vector>

class CobProvider;

class CobItemUI : public IobItemUI3,
                  public IobBindable,
                  public IobPersistableItem2,
                  public CobCommand,
                  public CobMenu,
                  public CobPopupMenu,
                  public CobToolbar,
                  public CobStatusbar,
                  public CobRouter<IobItemUI>,
                  public virtual CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CobItemUI)
    COM_INTERFACE_ENTRY2(IobItemUI, IobItemUI3)
    COM_INTERFACE_ENTRY2(IobItemUI2, IobItemUI3)
    COM_INTERFACE_ENTRY(IobItemUI3)
    COM_INTERFACE_ENTRY(IobBindable)
    COM_INTERFACE_ENTRY2(IobPersistableItem, IobPersistableItem2)
    COM_INTERFACE_ENTRY(IobPersistableItem2)
    COM_INTERFACE_ENTRY2(IobCommand, IobCommand2)
    COM_INTERFACE_ENTRY(IobCommand2)
    COM_INTERFACE_ENTRY(IobPopupMenu)
    COM_INTERFACE_ENTRY(IobMenu)
    COM_INTERFACE_ENTRY(IobToolbar)
    COM_INTERFACE_ENTRY(IobStatusbar)
    END_COM_MAP()

    // State bits the base gives a meaning: the object has children; the Delete key deletes the item.
    static constexpr DWORD kStateHasChildren = 0x01;
    static constexpr DWORD kStateDeleteKey = 0x02;

    CobItemUI();
    virtual ~CobItemUI();
    CobItemUI(const CobItemUI&) = delete;
    CobItemUI& operator=(const CobItemUI&) = delete;

    // Binding, before Initialize.
    void SetBoundMoniker(const BVIM* record);
    // Keeps the owner's IobItemUI without a reference; a null owner changes nothing.
    void SetBoundObject(IUnknown* owner);

    // IobItemUI
    STDMETHOD(GetName)(BSTR* name) override;
    STDMETHOD(Rename)(LPCWSTR name) override;
    STDMETHOD(GetImage)(ULONG kind, HICON* icon) override;
    STDMETHOD(GetID)(GUID* id) override;
    STDMETHOD(CollectChildRecords)(DWORD flags, BVIM** records, ULONG* count) override;
    STDMETHOD(QueryKeyedValue)(OBCOMMANDKEY key, DWORD value, DWORD* result) override;
    // The clipboard formats the item offers and their data (clipboard_item.cpp).
    STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHOD(QueryGetData)(FORMATETC* format) override;
    // Commands, menus, toolbar and status texts: the sub-objects' operations, which these also answer.
    STDMETHOD(ExecCommand)(OBCOMMANDKEY key) override { return CobCommand::ExecCommand(key); }
    STDMETHOD(FillPopupMenu)(DWORD flags, IobEntryList* list) override {
        return CobPopupMenu::FillPopupMenu(flags, list);
    }
    STDMETHOD(FillMenu)(DWORD flags, IobEntryList* list) override { return CobMenu::FillMenu(flags, list); }
    STDMETHOD(FillStatusbar)(DWORD flags, IobEntryList* list) override {
        return CobStatusbar::FillStatusbar(flags, list);
    }
    STDMETHOD(FillToolbar)(DWORD flags, IobEntryList* list) override {
        return CobToolbar::FillToolbar(flags, list);
    }
    STDMETHOD(GetState)(DWORD* state) override;
    STDMETHOD(SetState)(DWORD state) override;
    STDMETHOD(OnNotify)(ULONG code, DWORD argument) override;
    STDMETHOD(OnKey)(UINT message, WPARAM key, LPARAM data) override;
    STDMETHOD(GetHelpInfo)(ULONG kind, BSTR* text, DWORD* contextId) override;
    STDMETHOD(QueryItemStatus)(OBCOMMANDSTATUS* status) override { return QueryCommandStatus(status); }
    STDMETHOD(ReservedA)(DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(Delete)(BOOL flag) override;
    STDMETHOD(GetBoundObject)(IobsObject** object) override;
    STDMETHOD(ReservedB)(DWORD* a, DWORD* b) override;
    STDMETHOD(GetDriverIdentity)(DWORD* a, DWORD* b) override;
    STDMETHOD(ReservedC)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(GetViews)(ULONG kind, IUnknown*** views, ULONG* count) override;
    // Also IobBindable's first method.
    STDMETHOD(GetMoniker)(BVIM* record) override;
    STDMETHOD(EnumLinked)(IEnumBVIM** linked) override;
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;
    // IobItemUI2
    STDMETHOD(ReservedD)(DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(ReservedE)(DWORD_PTR, DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(ReservedF)(DWORD_PTR, DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(ReservedG)(DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(ReservedH)(DWORD_PTR, DWORD_PTR) override { return S_FALSE; }
    // IobItemUI3
    STDMETHOD(ReservedI)(DWORD* out) override;
    STDMETHOD(Unregister)() override;
    // IobBindable
    STDMETHOD(BindableReserved4)(IUnknown** out) override;
    STDMETHOD(BindableReserved5)(DWORD_PTR) override { return S_FALSE; }
    STDMETHOD(BindableReserved6)() override { return 0; }
    // IobPersistableItem2
    STDMETHOD(PersistReserved3)() override { return S_FALSE; }
    STDMETHOD(PersistReserved4)() override { return E_NOTIMPL; }
    STDMETHOD(PersistReserved5)() override { return S_FALSE; }
    STDMETHOD(PersistReserved6)() override { return E_NOTIMPL; }

    // The item's own operations; item classes override those their kind needs.
    // Keeps the object id, the stored object and its configuration; every item class reads its own
    // attributes and then calls this one.
    virtual HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                               IobHost* host, CobProvider* provider);
    // OnNotify's work: the handler of the code runs. Not a COM method, which the system's headers
    // declare not to throw: a guard around a call of one alone would be compiled away, and what the
    // handler throws would pass it.
    HRESULT DispatchNotify(ULONG code, DWORD argument);
    virtual void SetModified(DWORD) {}
    virtual void OnNotifyCode8(DWORD) {}
    virtual void OnApply(DWORD) {}
    virtual void OnNotifyCode2(DWORD) {}
    virtual void OnNotifyCode3(DWORD) {}
    virtual void OnNotifyCode4(DWORD) {}
    virtual void OnRefreshItem(DWORD) {}
    virtual bool QueryNotifyCode6(DWORD) { return true; }
    virtual void OnNotifyCode7(DWORD) {}
    // Removes the stored object and what it contains, or asks Ombrio to remove a node without one.
    virtual HRESULT DeleteItem(DWORD flag);
    virtual void ItemReserved12(DWORD) {}
    virtual void ItemReserved13(DWORD) {}
    // A new empty ANSI string the caller frees.
    virtual char* NewEmptyString();
    // Called last by Initialize.
    virtual void OnAttached() {}
    virtual bool WantsKeys() { return false; }
    // `modifiers`: 1 Shift, 2 Ctrl.
    virtual HRESULT OnKeyHook(UINT message, WPARAM key, DWORD modifiers);
    // Appends the views of a kind.
    virtual HRESULT CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views);
    // Attaches the extension handlers the stored object names.
    virtual HRESULT AttachExtensions();
    // The producers of the clipboard formats, each filling the medium with global memory.
    virtual HRESULT GetItemFormatData(FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT GetStreamvaneText(FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT GetOPCText(FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT GetTextData(FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT GetUnicodeTextData(FORMATETC* format, STGMEDIUM* medium);
    virtual HRESULT GetClipboardName(BSTR* name) { return GetName(name); }
    virtual bool GetStreamvaneString(std::string*) { return false; }
    virtual bool GetOPCString(std::string*) { return false; }
    virtual bool OffersStreamvaneFormat() { return m_offersStreamvane != 0; }
    virtual bool OffersOPCFormat() { return m_offersOPC != 0; }
    virtual HRESULT ReservedJ(DWORD_PTR, DWORD_PTR) { return S_FALSE; }

    // The live item of entry `index` of the object's linked items (entry 0 is the parent), or null.
    CComPtr<CobItemUI> GetLinkedItem(ULONG index);
    CComPtr<CobItemUI> GetRouteTarget(ULONG index) { return GetLinkedItem(index); }
    // Attaches the item object Ombrio keeps for the stored object `objectId` as an extension handler.
    HRESULT AddExtensionHandler(GUID objectId);

    const CBVIM& Record() const { return m_record; }
    IobItemUI* OwnerItem() const { return m_ownerItem; }
    IobsObject* StoredObject() const { return m_object; }
    IobsConfiguration* Configuration() const { return m_configuration; }

protected:
    // Ends a store change that failed part-way: drops every uncommitted change and answers `failure`.
    HRESULT RevertAfter(HRESULT failure);
    bool HasChildren();

    GUID m_objectId = GUID_NULL;
    CComPtr<IobsObject> m_object;
    CComPtr<IobsConfiguration> m_configuration;
    DWORD m_state = 0x10;
    LONG m_iconIds[4] = {-1, -1, -1, -1};
    DWORD m_helpId3 = 0;
    std::string m_modulePath;
    std::string m_helpText0;
    std::string m_helpText1;
    DWORD m_helpId0 = 0;
    DWORD m_helpId1 = 0;
    BYTE m_offersStreamvane = 0;
    BYTE m_offersOPC = 0;
    CBVIM m_record;
    IobItemUI* m_ownerItem = nullptr;
};
