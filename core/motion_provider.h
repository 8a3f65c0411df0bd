// The module's provider: its identity, the identifiers it requires of Ombrio, and the fields its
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

protected:
    IobpcPackage* m_importPackage = nullptr;
    IobsConfiguration* m_sourceConfiguration = nullptr;
    IobsConfiguration* m_attachedConfiguration = nullptr;
    LONG m_attachedWithSystemName = 0;
    ULONG m_installedDataVersion = 0;
    ULONG m_exportedDataVersion = 0;
};
