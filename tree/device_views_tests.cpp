/*
 * Checks which pages a device offers the host, for local boards, for a device of a remote system
 * and for one mapped to a local board. The fixture makes each device, and Views calls GetViews as
 * the host would, turning every returned view into a ShownView that can be compared with the
 * expected row. The page class cannot be asked of the view, so it comes from the fixture's list of
 * requested pages, which has to run in step with the views.
 */
#include "tree/testing/device_fixture.h"

#include <obview.h>
#include <standin/resources.h>

namespace {

using namespace tree_fixture;

// What the host sees of a view: its page class, GUID, title and icon.
struct ShownView {
    PageClass page;
    GUID viewId;
    std::wstring title;
    UINT icon;

    // Compares all four members, so a wrong title or icon fails a test just as a missing page
    // does.
    bool operator==(const ShownView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownView& view) {
    return out << static_cast<int>(view.page) << " " << view.viewId.Data1 << " " << view.icon;
}

// The expected values are written out here and not taken from the device's view table, so a
// changed GUID, title or icon there shows up as a failure.
const ShownView kNetwork = {PageClass::CMotionRemoteHTMLDisplay,
                            GuidFromText("{CD59D774-F493-46C1-9A7D-7E3052A00690}"), L"Network Device", 770};
const ShownView kGeneral = {PageClass::CGeneralDisplay,
                            GuidFromText("{B7BF33A3-9E18-4E79-B038-DE4BF8B625FE}"), L"General", 335};
const ShownView kFirmware = {PageClass::CFirmwareDownloadDisplay,
                             GuidFromText("{1BF0F8B5-2794-4260-9991-8706EC9D2A17}"), L"Firmware", 113};
const ShownView kMemoryManager = {PageClass::CMemoryUsageDisplay,
                                  GuidFromText("{F55BAD42-E557-411A-AD5F-E998B1DD0660}"),
                                  L"Onboard Memory Manager", 816};
const ShownView kStatus = {PageClass::CStatusDisplay, GuidFromText("{7937F0B0-F188-431A-AF96-694DD740AA35}"),
                           L"Status", 115};
const ShownView kCANopen = {PageClass::CCANopenSettingsDisplay,
                            GuidFromText("{757879E4-A3D3-439A-A0D8-51137DB2E938}"), L"CANopen Settings", 115};

class DeviceViewsTest : public DeviceFixture {
protected:
    // The views the device hands the host for the kind mask; every view is released again.
    std::vector<ShownView> Views(CMotionDevice* device, ULONG kind = OBVIEW_PROPERTYPAGE) {
        // Pages left from an earlier call would shift the list, and view i would be paired with
        // the wrong page class.
        RequestedPages().clear();
        IUnknown** views = nullptr;
        ULONG count = 0;
        EXPECT_EQ(device->GetViews(kind, &views, &count), S_OK);
        std::vector<ShownView> shown;
        for (ULONG i = 0; i < count; ++i) {
            CComQIPtr<IobItemView2> view(views[i]);
            OBVIEWID id{};
            BSTR title = nullptr;
            HICON icon = nullptr;
            DWORD flags = 0;
            view->GetViewID(&id);
            view->GetName(&title);
            view->GetImage(&icon);
            view->GetFlags(&flags);
            EXPECT_EQ(flags, static_cast<DWORD>(OBVIEW_PROPERTYPAGE));
            standin::IconDescription description;
            standin::DescribeIcon(icon, description);
            shown.push_back({RequestedPages().at(i), id.guidView, title ? title : L"", description.id});
            SysFreeString(title);
            views[i]->Release();
        }
        CoTaskMemFree(views);
        return shown;
    }
};

TEST_F(DeviceViewsTest, EachKindOfDeviceOffersThePagesOfItsBoard) {
    struct Case {
        const char* device;
        driver::Board board;
        std::vector<ShownView> views;
    };
    // The software controller has a memory manager but gets neither that page nor Firmware,
    // because type 99 is no controller board type; its family 3000 still brings CANopen.
    const std::vector<Case> cases = {
        {"controller board", {.id = 1, .type = 35, .family = 1000}, {kGeneral, kFirmware, kStatus}},
        {"controller board with every feature",
         {.id = 1, .type = 35, .family = 3000, .memoryManager = true},
         {kGeneral, kFirmware, kMemoryManager, kStatus, kCANopen}},
        {"virtual board", {.id = 1, .type = 28, .isVirtual = true}, {kGeneral, kFirmware, kStatus}},
        {"software controller",
         {.id = 1, .type = 99, .family = 3000, .memoryManager = true},
         {kGeneral, kStatus, kCANopen}},
        {"board of no controller type", {.id = 1, .type = 2000, .memoryManager = true}, {kGeneral, kStatus}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        driver::Reset();
        CMotionDevice* device = Controller(c.board);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Views(device), c.views);
        // Kind 1 holds a bit other than the property view bit and gets nothing; kind 0 holds no
        // such bit and gets the full list.
        EXPECT_TRUE(Views(device, 1).empty()) << "only the property views' kind";
        EXPECT_EQ(Views(device, 0).size(), c.views.size());
    }
}

TEST_F(DeviceViewsTest, ADeviceOfARemoteSystemOffersOnlyItsNetworkPage) {
    CMotionDevice* device = Remote(0, 35);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Views(device), std::vector<ShownView>{kNetwork});
    // Kind 3 includes the property view bit 2, but the extra bit 1 is enough to refuse it.
    EXPECT_TRUE(Views(device, 3).empty());
}

TEST_F(DeviceViewsTest, AMappedDeviceOffersThePagesOfItsLocalBoard) {
    CMotionDevice* device = Mapped({.id = 4, .type = 31, .family = 3000});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Views(device), (std::vector<ShownView>{kGeneral, kFirmware, kStatus, kCANopen}));
}

} // namespace
