/*
 * Defines CreatePageView for the tests: it appends the requested page class to one list kept
 * across calls, then returns a view over a CRecordedPage, whichever class was asked for.
 */
#include "tree/testing/recorded_page_views.h"

#include "framework/display.h"
#include "framework/item_view_factory.h"

#include <afxwin.h>

namespace {

class CRecordedPage : public CWnd, public CobDisplay {
public:
    explicit CRecordedPage(CobItemUI* item) : CobDisplay(item) {}
};

} // namespace

std::vector<PageClass>& tree_fixture::RequestedPages() {
    static std::vector<PageClass> pages;
    return pages;
}

CobpItemView* CreatePageView(PageClass page) {
    tree_fixture::RequestedPages().push_back(page);
    return CreateItemView<CRecordedPage>();
}
