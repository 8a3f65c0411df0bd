/*
 * Decides whether a view request concerns property views and builds one view from a table row,
 * loading its title and icon through the provider.
 */
#include "tree/item_views.h"

#include "framework/provider.h"
#include "framework/resource_loading.h"
#include "tree/page_services.h"

#include <obview.h>

bool RequestsPropertyViews(ULONG kind) {
    // Kinds 0 and 2 leave nothing after the mask; 3 leaves 1 and is refused.
    return (kind & ~static_cast<ULONG>(OBVIEW_PROPERTYPAGE)) == 0;
}

void AppendItemView(CobItemUI* owner, const ItemViewRow& row, std::vector<CComPtr<IUnknown>>& views) {
    CComPtr<CobpItemView> view = CreatePageView(row.page);
    if (!view)
        return;
    CobProvider* provider = CobProvider::GetInstance();
    BSTR title = nullptr;
    obLoadItemString(provider, row.titleId, &title);
    HICON icon = nullptr;
    obLoadItemImage(provider, row.iconId, &icon);
    view->SetViewInfo(owner, row.viewId, title, OBVIEW_PROPERTYPAGE, icon, GUID_NULL);
    views.emplace_back(static_cast<IobItemView2*>(view));
}
