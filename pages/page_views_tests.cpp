/*
 * Checks how settings pages are made for an item and what they show once displayed. One test has
 * an allocation refused while an item builds two views, then repeats the call to show that the
 * item still works. Another compares the whole window tree of the ADC page with a text, and the
 * last asks the module's page factory for a view of each page class number.
 */
#include "pages/page_services.h"
#include "pages/settings_pages.h"
#include "pages/testing/page_fixture.h"
#include "pages/testing/refused_allocations.h"

#include <standin/user32.h>

namespace {

using namespace page_fixture;

using PageViewTest = PageFixture;

// An item that shows two ADC Settings pages.
class CTwoPageItem : public CTestSettingsItem {
public:
    HRESULT CreateViews(ULONG, std::vector<CComPtr<IUnknown>>& views) override {
        for (int i = 0; i < 2; ++i) {
            CComPtr<CobpItemViewT<CADCSettingsDisplay>> view = CreateItemView<CADCSettingsDisplay>();
            view->SetViewInfo(this, GUID_NULL, SysAllocString(L"ADC Settings"), 2, nullptr, GUID_NULL);
            // The vector's smart pointer takes its own reference, so the view outlives the local
            // pointer that made it.
            views.emplace_back(static_cast<IobItemView2*>(view));
        }
        return S_OK;
    }
};

TEST_F(PageViewTest, AViewThatCannotBeMadeFailsTheItemsViewsAndReleasesTheOthers) {
    CComPolyObject<CTwoPageItem>* item = nullptr;
    ASSERT_EQ(CComPolyObject<CTwoPageItem>::CreateInstance(nullptr, &item), S_OK);
    item->AddRef();
    // Taken once the item exists, so the item's own module lock is in the number. Each live view
    // adds a lock, so an equal count after the failed call shows that no view was left behind.
    const long locks = _Module.GetLockCount();
    RefuseAllocations(sizeof(CComObject<CobpItemViewT<CADCSettingsDisplay>>), 2);
    IUnknown** views = nullptr;
    ULONG count = 7;
    EXPECT_EQ(item->m_contained.GetViews(2, &views, &count), E_OUTOFMEMORY);
    EXPECT_EQ(_Module.GetLockCount(), locks);
    RefuseAllocations(0, 0);
    ASSERT_EQ(item->m_contained.GetViews(2, &views, &count), S_OK);
    EXPECT_EQ(count, 2u);
    // The caller owns a reference to each view and the array itself. The views go first, as their
    // pointers live in that array.
    for (ULONG i = 0; i < count; ++i)
        views[i]->Release();
    CoTaskMemFree(views);
    item->Release();
}

// The ADC Settings page as the host shows it in its page area.
TEST_F(PageViewTest, ASettingsPageIsItsDialogWithTheTemplatesControls) {
#ifdef _WIN32
    GTEST_SKIP()
        << "the system's dialog font has base units of its own and its controls set their own borders";
#endif
    HWND page = Show(NewView("CADCSettingsDisplay", NewItem(SettingsObject(StoreClass::ADCSettings, 1))));
    // The page is 640 pixels wide and its three separator lines run from 15 to 625, which leaves
    // 15 on both sides.
    EXPECT_EQ(standin::DescribeWindowTree(page),
              "AfxWnd42 id 0 (0, 0, 640, 480) \"\" style 0x50000000 ex 0x00000000\n"
              "  #32770 id 0 (0, 0, 640, 480) \"\" style 0x50000444 ex 0x00010000 units 6 x 13\n"
              "    Edit id 1256 (15, 10, 215, 30) \"Axis 1\" style 0x50810080 ex 0x00000004\n"
              "    Static id 1257 (15, 37, 625, 39) \"\" style 0x50000010 ex 0x00000004\n"
              "    Static id -1 (15, 44, 285, 60) \"ADC Settings\" style 0x50000000 ex 0x00000004\n"
              "    Static id -1 (15, 62, 285, 78) \"The analog input of the axis.\" style 0x50000000 ex "
              "0x00000004\n"
              "    Static id 1260 (15, 85, 625, 87) \"\" style 0x50000010 ex 0x00000004\n"
              "    Static id -1 (15, 96, 165, 112) \"Input range\" style 0x50000000 ex 0x00000004\n"
              "    Edit id 1601 (176, 94, 277, 114) \"10\" style 0x50810080 ex 0x00000004\n"
              "    Static id -1 (15, 127, 165, 143) \"Filter cutoff\" style 0x50000000 ex 0x00000004\n"
              "    Edit id 1602 (176, 124, 277, 144) \"1000\" style 0x50810080 ex 0x00000004\n"
              "    Static id 1265 (15, 180, 625, 182) \"\" style 0x50000010 ex 0x00000004\n");
}

// Every page class the tree's items can name has its view.
TEST_F(PageViewTest, EveryPageClassOfTheTreeHasAView) {
    // Relies on the enumerators running from 0 without gaps up to the one named here; a class
    // placed after it would not be tried.
    for (int page = 0; page <= static_cast<int>(PageClass::CMotionDeviceCategoryDisplay); ++page) {
        const CComPtr<CobpItemView> view = PagesOfTheModule().createPageView(static_cast<PageClass>(page));
        ASSERT_NE(view, nullptr) << "page class " << page;
    }
}

} // namespace
