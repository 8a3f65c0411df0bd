#include "pages/page_views.h"

#include "pages/settings_pages.h"

#define BV_DEFINE_PAGE_VIEW(Page)                                                                            \
    template class CobpItemViewT<Page>;                                                                      \
    template CComObject<CobpItemViewT<Page>>* CreateItemView<Page>();
BV_PAGE_VIEWS(BV_DEFINE_PAGE_VIEW)
#undef BV_DEFINE_PAGE_VIEW
