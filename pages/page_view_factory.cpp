// The views of the page classes that the tree's items name, for the pages this module has.
#include "pages/page_views.h"
#include "tree/page_classes.h"

CobpItemView* CreatePageView(PageClass page) {
    switch (page) {
#define BV_PAGE_VIEW_CASE(Page)                                                                              \
    case PageClass::Page:                                                                                    \
        return CreateItemView<Page>();
        BV_PAGE_VIEWS(BV_PAGE_VIEW_CASE)
#undef BV_PAGE_VIEW_CASE
    default:
        return nullptr;
    }
}
