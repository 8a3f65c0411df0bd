// What the tree's items need of the pages library above them: the view of a page class and the
// store-change observer of an item. The module registers the pages' services when Ombrio asks for its
// provider; until services are registered an item has no pages and observes nothing.
#pragma once

#include "framework/item_view.h"
#include "tree/page_classes.h"

#include <obhost.h>

class CMotionItemUI;

struct PageServices {
    // A new view of a page of the class, still without its view information; null when the module
    // has no page of that class.
    CComPtr<CobpItemView> (*createPageView)(PageClass page);
    // A new observer registered with the host site for the changes of every object, with the item as
    // its target.
    CComPtr<IobChangeNotify> (*adviseItemObserver)(CMotionItemUI* item);
    // Forgets the observer's targets and unregisters it; the caller then releases it.
    void (*detachItemObserver)(IobChangeNotify* observer);
};

// The services the items use from now on; they stay registered while the module is loaded.
void RegisterPageServices(const PageServices& services);

// The registered services' calls; a failed creation is thrown as a CHResultError.
CComPtr<CobpItemView> CreatePageView(PageClass page);
CComPtr<IobChangeNotify> AdviseItemObserver(CMotionItemUI* item);
void DetachItemObserver(IobChangeNotify* observer);
