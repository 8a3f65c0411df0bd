// The observers of the tree's items: the pages' change observer with an item as its target.
#include "tree/item_observer.h"

#include "pages/motion_observer.h"

IobChangeNotify* AdviseItemObserver(CMotionItemUI* item) {
    CComObject<CMotionOmbrioObserver>* observer = nullptr;
    const HRESULT hr = CComObject<CMotionOmbrioObserver>::CreateInstance(&observer);
    if (FAILED(hr) || !observer)
        throw static_cast<long>(FAILED(hr) ? hr : E_OUTOFMEMORY);
    observer->AddRef();
    observer->Advise();
    observer->SetItem(item);
    return observer;
}

void DetachItemObserver(IobChangeNotify* observer) {
    static_cast<CMotionOmbrioObserver*>(observer)->Detach();
}
