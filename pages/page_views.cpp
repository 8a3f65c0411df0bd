/*
 * Instantiates the view class and factory of each listed page, once for the module. The page
 * headers are included first because creating a page needs its complete class.
 */
#include "pages/page_views.h"

#include "pages/command_pages.h"
#include "pages/device_pages.h"
#include "pages/firmware_display.h"
#include "pages/html_pages.h"
#include "pages/settings_pages.h"
#include "pages/settings_set_pages.h"

#define BV_DEFINE_PAGE_VIEW(Page)                                                                            \
    template class CobpItemViewT<Page>;                                                                      \
    template CComPtr<CobpItemViewT<Page>> CreateItemView<Page>();
BV_PAGE_VIEWS(BV_DEFINE_PAGE_VIEW)
#undef BV_DEFINE_PAGE_VIEW
