// The factory through which an item creates the view of a page of class T in its CreateViews:
//
//     CComPtr<CobpItemViewT<CADCSettingsDisplay>> view = CreateItemView<CADCSettingsDisplay>();
//     view->SetViewInfo(this, kADCViewId, title, OBVIEW_PROPERTYPAGE, icon, GUID_NULL);
//     views.emplace_back(static_cast<IobItemView2*>(view)); // Ombrio receives the views' references
#pragma once

#include "framework/item_view_t.h"
#include "utility/hresult_error.h"

#include <atlcom.h>

// A new view; a failed creation is thrown as a CHResultError.
template <class T> CComPtr<CobpItemViewT<T>> CreateItemView() {
    CComObject<CobpItemViewT<T>>* view = nullptr;
    const HRESULT hr = CComObject<CobpItemViewT<T>>::CreateInstance(&view);
    if (FAILED(hr) || !view)
        throw CHResultError(FAILED(hr) ? hr : E_OUTOFMEMORY);
    return view;
}
