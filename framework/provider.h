// The provider base: Ombrio's provider interfaces with their default behaviour, the host interfaces
// Ombrio hands over, the provider singleton, and lookups of live items.
#pragma once

#include "framework/bvim.h"
#include "framework/kept_by_id.h"

#include <atlcom.h>
#include <obexpert.h>
#include <obhost.h>
#include <obitem.h>
#include <obprovider.h>

#include <string>
#include <vector>

class CobProvider : public IobProvider2,
                    public IobQuestionableProvider,
                    public IobpcExpert2,
                    public IobObjectDeleter,
                    public virtual CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CobProvider)
    COM_INTERFACE_ENTRY(IobProvider2)
    COM_INTERFACE_ENTRY(IobQuestionableProvider)
    COM_INTERFACE_ENTRY(IobpcExpert2)
    COM_INTERFACE_ENTRY(IobObjectDeleter)
    END_COM_MAP()

    CobProvider();

    // The last release clears the singleton under the provider lock.
    ULONG InternalRelease();

    // IobProvider2
    STDMETHOD(Initialize)(IUnknown* site, DWORD_PTR reserved1, IUnknown* host, DWORD_PTR reserved2) override;
    STDMETHOD(Terminate)() override;
    STDMETHOD(GetHostValue)(DWORD* value) override;
    STDMETHOD(SetHostValue)(DWORD value) override;
    STDMETHOD(Reserved7)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHOD(Reserved8)(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return E_NOTIMPL;
    }
    STDMETHOD(Reserved9)(DWORD_PTR, DWORD* value) override;
    STDMETHOD(GetItemTypes)(GUID** types, ULONG* count) override;
    STDMETHOD(GetProviderInfo)(OBPROVIDERINFO* info) override;
    STDMETHOD(Reserved12)(DWORD* a, DWORD* b, DWORD_PTR) override;
    STDMETHOD(CreateItem)(BVIM* record, IUnknown* outer, IUnknown** item) override;
    STDMETHOD(CreateItemEx)
    (BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer, IUnknown** item) override;
    STDMETHOD(SetSecondHostObject)(IUnknown* object) override;

    // IobQuestionableProvider
    STDMETHOD(GetRequirements)(GUID** types, BSTR** texts, ULONG* count) override;

    // IobObjectDeleter
    STDMETHOD(Reserved3)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    STDMETHOD(Reserved4)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_FALSE; }

    // IobpcExpert2 defaults
    STDMETHOD(Reserved3)() override { return S_OK; }
    STDMETHOD(GetExpertInfo)(OBEXPERTINFO* info) override;
    STDMETHOD(Reserved5)(DWORD_PTR) override { return S_OK; }
    STDMETHOD(GetExportSet)(BVIM**, ULONG*) override { return S_OK; }
    STDMETHOD(GetExportObjectInfo)(BVIM*, OBOBJECTINFO*) override { return S_OK; }
    STDMETHOD(Export)(BVIM* records, ULONG count, IobpcPackage* package, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(Reserved9)(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return S_OK;
    }
    STDMETHOD(DetachConfiguration)() override { return S_OK; }
    STDMETHOD(BeginImport)(IobpcPackage*, DWORD_PTR, DWORD*) override { return S_OK; }
    STDMETHOD(EnumerateExportable)(BVIM**, ULONG*) override { return S_OK; }
    STDMETHOD(GetImportObjectInfo)(BVIM*, OBOBJECTINFO*) override { return S_OK; }
    STDMETHOD(Reserved14)(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    STDMETHOD(Import)(BVIM* records, ULONG count, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(CommitImport)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    STDMETHOD(Reserved17)(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return S_OK;
    }
    STDMETHOD(RevertImport)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    STDMETHOD(EndImport)() override { return S_OK; }
    STDMETHOD(Reserved20)() override;
    STDMETHOD(AttachConfiguration)(LPCWSTR systemName, DWORD_PTR a) override;
    STDMETHOD(BeginImport2)(IobpcPackage* package, DWORD_PTR a, DWORD* value) override;
    STDMETHOD(Reserved23)() override { return E_NOTIMPL; }
    STDMETHOD(AttachConfiguration2)(LPCWSTR systemName, DWORD_PTR a) override;

    // Own operations, overridden by the module's provider.
    virtual ~CobProvider() = default;
    virtual HICON LoadImage(WORD id);
    virtual DWORD GetApplicationValue();
    virtual int LoadString(UINT id, LPSTR buffer, int size);
    virtual HRESULT GetRequiredTypes(std::vector<GUID>& types, std::vector<BSTR>& texts);
    virtual HRESULT CreateItemUI(BVIM* record, IUnknown* outer, IUnknown** item);
    virtual HRESULT CreateItemUIEx(BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                                   IUnknown** item);
    virtual void GetItemTypes(std::vector<GUID>& types);
    virtual GUID GetProviderId(GUID& id);
    virtual bool IsRemoteTarget(const BVIM* record, IUnknown* parent);

    struct FreeText {
        void operator()(BSTR text) const { SysFreeString(text); }
    };
    struct KeepIcon {
        void operator()(HICON) const {}
    };
    using KeptTexts = KeptById<BSTR, FreeText>;
    using KeptIcons = KeptById<HICON, KeepIcon>;
    // The module's own texts converted for the tree, by id: each string is loaded (LoadString) and
    // converted once.
    KeptTexts& ItemTexts() { return m_itemTexts; }
    // The module's own icons for the tree, by id: each is loaded (LoadImage, shared) once.
    KeptIcons& ItemIcons() { return m_itemIcons; }

    // The provider made last, while it lives. Inline: menus and items ask for it at every entry.
    static CobProvider* GetInstance() { return s_instance; }
    static IobHost* GetHost();
    IobProviderSite* GetSite() const { return m_site; }
    // The live item of a record (or of an object id), or null.
    static CComPtr<IobItemUI> FindItemByMoniker(const BVIM* record);
    static CComPtr<IobItemUI> FindItemByObjectId(const GUID& objectId);

private:
    static CComPtr<IobItemUI> FindCompletedItem(BVIM& record);

    static inline CobProvider* s_instance = nullptr;
    // The site is kept without a reference.
    IobProviderSite* m_site = nullptr;
    CComPtr<IobHost> m_host;
    KeptTexts m_itemTexts;
    KeptIcons m_itemIcons;
    CComPtr<IUnknown> m_secondHostObject;

    friend IUnknown* obGetProviderSecondHostObject();
};

// The singleton's second host object (no reference added).
IUnknown* obGetProviderSecondHostObject();
