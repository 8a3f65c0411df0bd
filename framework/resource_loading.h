// Icons and texts named by resource id, in the form Ombrio's interfaces take them. Ids of 0 or more
// are the module's own resources; a negative id -n names resource n of Ombrio's resource library of
// the user's language, with Ombrio's main library as the fallback.
#pragma once

#include <windows.h>
#include <atlbase.h>
#include <oleauto.h>

#include <optional>

class CobProvider;

// A shared small icon (nobody destroys it): S_OK, or E_FAIL with a null icon when there is none. The
// module's icons come through the provider's LoadImage when a provider is given, once each: the
// provider keeps them.
HRESULT obLoadItemImage(CobProvider* provider, LONG id, HICON* icon);

// The text as a BSTR the caller frees, empty when there is none; answers true. The module's texts
// come through the provider's LoadString when a provider is given, once each: the provider keeps them.
bool obLoadItemString(CobProvider* provider, LONG id, BSTR* text);

// The same text for a use that ends before the next call: the provider's own texts are lent as the
// provider keeps them; any other is loaded into `loaded`, made for it, which frees it.
BSTR obLendItemString(CobProvider* provider, LONG id, std::optional<CComBSTR>& loaded);
