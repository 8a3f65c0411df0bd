// The store-change observer that tells an item of every object change: the pages' observer
// (CMotionOmbrioObserver) with the item as its target. The pages library, above the tree, defines
// these, as it supplies the views (tree/page_classes.h).
#pragma once

#include <obhost.h>

class CMotionItemUI;

// A new observer registered with the host site for the changes of every object, with the item as its
// target, and one reference for the caller; a failed creation is thrown as its HRESULT (a long).
IobChangeNotify* AdviseItemObserver(CMotionItemUI* item);
// Forgets the observer's targets and unregisters it; the caller then releases it.
void DetachItemObserver(IobChangeNotify* observer);
