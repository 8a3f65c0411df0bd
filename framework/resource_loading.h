// Icons and texts named by resource id, in the form Ombrio's interfaces take them. Ids of 0 or more
// are the module's own resources; a negative id -n names resource n of Ombrio's resource library of
// the user's language, with Ombrio's main library as the fallback.
#pragma once

#include "framework/provider.h"

#include <windows.h>
#include <atlbase.h>
#include <oleauto.h>

#include <optional>

// obLoadItemImage and obLendItemString answer what the provider already keeps inline, as menus ask
// for them at every entry; these load the rest.
HRESULT obLoadItemImageFromResources(CobProvider* provider, LONG id, HICON* icon);
BSTR obLendItemStringFromResources(CobProvider* provider, LONG id, std::optional<CComBSTR>& loaded);

// A shared small icon (nobody destroys it): S_OK, or E_FAIL with a null icon when there is none. The
// module's icons come through the provider's LoadImage when a provider is given, once each: the
// provider keeps them.
inline HRESULT obLoadItemImage(CobProvider* provider, LONG id, HICON* icon) {
    if (icon && provider && id >= 0)
        if (const HICON* kept = provider->ItemIcons().Find(id)) {
            *icon = *kept;
            return *icon ? S_OK : E_FAIL;
        }
    return obLoadItemImageFromResources(provider, id, icon);
}

// The text as a BSTR the caller frees, empty when there is none; answers true. The module's texts
// come through the provider's LoadString when a provider is given, once each: the provider keeps them.
bool obLoadItemString(CobProvider* provider, LONG id, BSTR* text);

// The same text for a use that ends before the next call: the provider's own texts are lent as the
// provider keeps them; any other is loaded into `loaded`, made for it, which frees it.
inline BSTR obLendItemString(CobProvider* provider, LONG id, std::optional<CComBSTR>& loaded) {
    if (provider && id >= 0)
        if (const BSTR* kept = provider->ItemTexts().Find(id))
            return *kept;
    return obLendItemStringFromResources(provider, id, loaded);
}
