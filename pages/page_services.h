// The pages' services to the tree's items (tree/page_services.h): the views of the page classes this
// module has, and the items' change observers (CMotionOmbrioObserver with the item as its target).
#pragma once

#include "tree/page_services.h"

const PageServices& PagesOfTheModule();
