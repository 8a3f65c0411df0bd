// The module's provider: its identity, its item types and items through the item-type registry, the
// identifiers it requires of Ombrio, the version check of a system's data, and the fields its
// configuration expert works on.
#pragma once

#include "framework/provider.h"

inline constexpr GUID kAxivaneProviderId = GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");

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

    // Inserts the rows of the module's table into the registry.
    bool BuildItemInfoMap();
    // S_OK unless the named system's stored data are of a newer class version than the local ones.
    HRESULT CheckConfigurationVersion(LPCWSTR systemName, IobsConfiguration* configuration);

protected:
    // Builds the registry on first need; false when it could not be built.
    bool EnsureItemInfoMap();

    IobpcPackage* m_importPackage = nullptr;
    IobsConfiguration* m_sourceConfiguration = nullptr;
    IobsConfiguration* m_attachedConfiguration = nullptr;
    LONG m_attachedWithSystemName = 0;
    ULONG m_installedDataVersion = 0;
    ULONG m_exportedDataVersion = 0;
};
