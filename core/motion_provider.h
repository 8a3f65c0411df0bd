// The module's provider: its identity, its item types and items through the item-type registry, the
// identifiers it requires of Ombrio, the version check of a system's data, and the fields its
// configuration expert works on.
#pragma once

#include "core/item_type_registry.h"
#include "framework/provider.h"
#include "utility/guid_text.h"

inline constexpr GUID kAxivaneProviderId = GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");

class CUpgradeNames;

class CAxivaneUIProvider : public CobProvider {
public:
    BEGIN_COM_MAP(CAxivaneUIProvider)
    COM_INTERFACE_ENTRY2(IobProvider, IobProvider2)
    COM_INTERFACE_ENTRY(IobProvider2)
    COM_INTERFACE_ENTRY(IobQuestionableProvider)
    COM_INTERFACE_ENTRY2(IobpcExpert, IobpcExpert2)
    COM_INTERFACE_ENTRY(IobpcExpert2)
    COM_INTERFACE_ENTRY(IobObjectDeleter)
    END_COM_MAP()

    CAxivaneUIProvider() = default;
    ~CAxivaneUIProvider() override = default;

    HRESULT GetRequiredTypes(std::vector<GUID>& types, std::vector<BSTR>& texts) override;
    GUID GetProviderId(GUID& id) override;
    // One item type per registry row, in the registry's order.
    void GetItemTypes(std::vector<GUID>& types) override;
    HRESULT CreateItemUI(BVIM* record, IUnknown* outer, IUnknown** item) override;
    HRESULT CreateItemUIEx(BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                           IUnknown** item) override;

    // The table whose rows the registry is built from on first need; the module's entry hands it over
    // before Ombrio asks for an item.
    void SetItemTypeTable(std::span<const ItemTypeRows> table) { m_itemTypeTable = table; }
    // Inserts the rows of the table into the registry.
    bool BuildItemInfoMap();
    // S_OK unless the named system's stored data are of a newer class version than the local ones.
    HRESULT CheckConfigurationVersion(LPCWSTR systemName, IobsConfiguration* configuration);

    // The configuration expert (configuration_expert.cpp): the whole-configuration export and import
    // of the stored settings sets.
    STDMETHOD(GetExpertInfo)(OBEXPERTINFO* info) override;
    STDMETHOD(GetExportSet)(BVIM** records, ULONG* count) override;
    STDMETHOD(GetExportObjectInfo)(BVIM* record, OBOBJECTINFO* info) override;
    STDMETHOD(Export)(BVIM* records, ULONG count, IobpcPackage* package, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(DetachConfiguration)() override;
    STDMETHOD(BeginImport)(IobpcPackage* package, DWORD_PTR, DWORD* value) override;
    STDMETHOD(EnumerateExportable)(BVIM** records, ULONG* count) override;
    STDMETHOD(GetImportObjectInfo)(BVIM* record, OBOBJECTINFO* info) override;
    STDMETHOD(Import)(BVIM* records, ULONG count, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(CommitImport)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(RevertImport)(DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHOD(EndImport)() override;
    STDMETHOD(AttachConfiguration)(LPCWSTR systemName, DWORD_PTR) override;
    STDMETHOD(AttachConfiguration2)(LPCWSTR systemName, DWORD_PTR) override;

    // The ids of the configuration's objects of the class (and its derived classes), fetched ten at a
    // time; answers the last store call's result.
    static HRESULT EnumerateObjectsOfClass(IobsConfiguration* configuration, const GUID& cls,
                                           std::vector<GUID>& ids);
    // The records' objects, in their order; empty where not found.
    static std::vector<CComPtr<IobsObject>> ResolveRecords(IobsConfiguration* configuration,
                                                           const BVIM* records, ULONG count);
    // Records (CoTaskMemAlloc, 52 bytes each) of the objects; a record whose object cannot be read stays
    // empty.
    static HRESULT GetRecordsOfObjects(const std::vector<GUID>& ids, IobsConfiguration* configuration,
                                       BVIM** records);
    // The data version of the installed data dictionary.
    static HRESULT GetDataDictionaryVersion(ULONG* version);

protected:
    // Builds the registry on first need; false when it could not be built.
    bool EnsureItemInfoMap();
    // The stored-settings upgrade and the unique-name check of the copies, as the import uses them.
    virtual HRESULT UpgradeSettings(IobsObject** settings, ULONG fromVersion, ULONG toVersion,
                                    CUpgradeNames& names);
    virtual void MakeNamesUnique(IobsObject** copies, ULONG count);
    // Opens the system's configuration as the attached one.
    HRESULT Attach(LPCWSTR systemName);

    std::span<const ItemTypeRows> m_itemTypeTable;
    CItemInfoMap m_itemInfoMap;
    bool m_itemInfoMapBuilt = false;
    CComPtr<IobpcPackage> m_importPackage;
    CComPtr<IobsConfiguration> m_sourceConfiguration;
    CComPtr<IobsConfiguration> m_attachedConfiguration;
    LONG m_attachedWithSystemName = 0;
    ULONG m_installedDataVersion = 0;
    ULONG m_exportedDataVersion = 0;
};
