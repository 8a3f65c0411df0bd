/*
 * Defines CreatePageView for the tests, recording each request and then either refusing it or
 * returning a view over a CRecordedPage.
 */
#include "tree/testing/test_page_links.h"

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

std::optional<PageClass>& tree_fixture::RefusedPage() {
    static std::optional<PageClass> page;
    return page;
}

CobpItemView* CreatePageView(PageClass page) {
    tree_fixture::RequestedPages().push_back(page);
    // The refused request stays recorded, and the HRESULT is thrown as a plain long, so a handler
    // must catch that type.
    if (tree_fixture::RefusedPage() == page)
        throw static_cast<long>(E_OUTOFMEMORY);
    return CreateItemView<CRecordedPage>();
}
