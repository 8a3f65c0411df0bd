#include "core/motion_provider.h"

#include <string>

namespace {

constexpr GUID kRequiredTypes[] = {
    GuidFromText("{90986C50-AF09-4792-95C0-16AD567B5BB5}"),
    GuidFromText("{F76147E6-83B2-4854-9912-04A0DA03E3A9}"),
};
constexpr GUID kRequiredComponent = GuidFromText("{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");

// The component id in its braced upper-case text, through the ANSI code page and back.
BSTR RequiredComponentText() {
    LPOLESTR wide = nullptr;
    if (FAILED(StringFromCLSID(kRequiredComponent, &wide)))
        return nullptr;
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    CoTaskMemFree(wide);
    OLECHAR back[64] = {};
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, back, 64);
    return SysAllocString(back);
}

} // namespace

HRESULT CAxivaneUIProvider::GetRequiredTypes(std::vector<GUID>& types, std::vector<BSTR>& texts) {
    for (const GUID& type : kRequiredTypes) {
        types.push_back(type);
        texts.push_back(RequiredComponentText());
    }
    return S_OK;
}

GUID CAxivaneUIProvider::GetProviderId(GUID& id) {
    id = kAxivaneProviderId;
    return id;
}
