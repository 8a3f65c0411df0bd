// The views an item offers: each a row of the item's view table, made through the page factory of its
// class and filled with the row's view GUID, title and icon.
#pragma once

#include "tree/page_classes.h"

#include <atlbase.h>
#include <objbase.h>

#include <vector>

class CobItemUI;

struct ItemViewRow {
    PageClass page;
    GUID viewId;
    LONG titleId; // string resource id of the tab's title
    LONG iconId;  // icon resource id of the tab
};

// The view kind mask asks for the items' property views: it holds no bit other than 2.
bool RequestsPropertyViews(ULONG kind);

// Appends the row's view, owned by the item; a row whose page class the module has no page of adds
// nothing. A failed creation is thrown as a CHResultError.
void AppendItemView(CobItemUI* owner, const ItemViewRow& row, std::vector<CComPtr<IUnknown>>& views);
