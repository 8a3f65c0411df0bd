#include "framework/resource_loading.h"

#include "framework/module_handles.h"
#include "framework/provider.h"

#include <string>

namespace {

const int kTextLength = 512;
const int kWideTextLength = 1040;
const char kFallbackLibrary[] = "ObOmbrio.dll";

// Chosen by the primary language of the user's locale; each use loads and frees it again.
const char* LanguageLibrary() {
    switch (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID()))) {
    case LANG_GERMAN:
        return "BvOmbrioResDeu.dll";
    case LANG_FRENCH:
        return "BvOmbrioResFra.dll";
    case LANG_JAPANESE:
        return "BvOmbrioResJpn.dll";
    default:
        return "BvOmbrioRes.dll";
    }
}

// The resource number n of a negative id -n.
UINT HostResource(LONG id) {
    return 0u - static_cast<UINT>(id);
}

HICON LoadSmallIcon(HINSTANCE instance, UINT id) {
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                         LR_SHARED));
}

HICON LoadHostIcon(const char* library, UINT id) {
    HMODULE module = LoadLibraryExA(library, nullptr, 0);
    if (!module)
        return nullptr;
    HICON icon = LoadSmallIcon(module, id);
    FreeLibrary(module);
    return icon;
}

int LoadHostString(const char* library, UINT id, char* buffer) {
    buffer[0] = 0;
    HMODULE module = LoadLibraryExA(library, nullptr, 0);
    if (!module)
        return 0;
    const int length = LoadStringA(module, id, buffer, kTextLength);
    FreeLibrary(module);
    return length;
}

} // namespace

HRESULT obLoadItemImageFromResources(CobProvider* provider, LONG id, HICON* icon) {
    if (!icon)
        return E_POINTER;
    *icon = nullptr;
    if (id >= 0 && provider) {
        // Shared icons stay valid while the module is loaded, so each is loaded once.
        *icon = provider->ItemIcons().Get(id, [&] { return provider->LoadImage(static_cast<WORD>(id)); });
    } else if (id >= 0) {
        *icon = LoadSmallIcon(obModuleHandles().resourceInstance, static_cast<WORD>(id));
    } else {
        const UINT resource = HostResource(id) & 0xFFFF;
        *icon = LoadHostIcon(LanguageLibrary(), resource);
        if (!*icon)
            *icon = LoadHostIcon(kFallbackLibrary, resource);
    }
    return *icon ? S_OK : E_FAIL;
}

namespace {

// The text of an ANSI buffer in the ANSI code page.
std::wstring Converted(const char* buffer) {
    WCHAR wide[kWideTextLength];
    // The count includes the terminator.
    const int length = MultiByteToWideChar(CP_ACP, 0, buffer, -1, wide, kWideTextLength);
    return std::wstring(wide, length > 0 ? static_cast<size_t>(length - 1) : 0);
}

// The provider's string of the id, loaded and converted at its first use.
BSTR KeptText(CobProvider* provider, LONG id) {
    return provider->ItemTexts().Get(id, [&] {
        char buffer[kTextLength];
        buffer[0] = 0;
        provider->LoadString(static_cast<UINT>(id), buffer, kTextLength);
        const std::wstring converted = Converted(buffer);
        return SysAllocStringLen(converted.data(), static_cast<UINT>(converted.size()));
    });
}

} // namespace

// The provider's strings (ids of 0 or more) are loaded once and kept converted; Ombrio's resource
// libraries are loaded for every string, as the user's language may change.
bool obLoadItemString(CobProvider* provider, LONG id, BSTR* text) {
    if (!text)
        return true;
    *text = nullptr;
    // Each load terminates the text it writes, also when it finds none.
    char buffer[kTextLength];
    buffer[0] = 0;
    if (id >= 0 && provider) {
        const BSTR kept = KeptText(provider, id);
        *text = kept ? SysAllocStringLen(kept, SysStringLen(kept)) : nullptr;
        return true;
    }
    if (id < 0) {
        if (!LoadHostString(LanguageLibrary(), HostResource(id), buffer))
            LoadHostString(kFallbackLibrary, HostResource(id), buffer);
    } else {
        LoadStringA(obModuleHandles().resourceInstance, static_cast<UINT>(id), buffer, kTextLength);
    }
    const std::wstring converted = Converted(buffer);
    *text = SysAllocStringLen(converted.data(), static_cast<UINT>(converted.size()));
    return true;
}

BSTR obLendItemStringFromResources(CobProvider* provider, LONG id, std::optional<CComBSTR>& loaded) {
    if (id >= 0 && provider)
        return KeptText(provider, id);
    loaded.emplace();
    obLoadItemString(provider, id, &loaded->m_str);
    return *loaded;
}
