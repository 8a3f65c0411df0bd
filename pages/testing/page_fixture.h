// Fixture of the page tests: the stand-in store with the staged data dictionary, board 2's controller
// with its current settings set and one settings object of each class below it, the configuration-
// dialog library bound from the staged driver folder, the module's templates and texts from the test
// program, a provider with a recording host and site, a settings item bound to a stored object, and
// a top-level window for the pages.
#pragma once

#include "delay_load/library_search.h"
#include "framework/module_handles.h"
#include "framework/provider.h"
#include "framework/testing/fake_host.h"
#include "pages/page_views.h"
#include "pages/settings_classes.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/axis_configuration.h"
#include "tree/motion_device.h"

#include <afxwin.h>
#include <atlbase.h>
#include <standin/axivaneconfig.h>
#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace page_fixture {

namespace store = standin::store;

inline constexpr GUID kQ62xController = GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}");
inline constexpr ULONG kBoard = 2;
// The test module's installation, a folder of this process's own in the temporary folder, and the
// module's file in it: the help file is one folder above the module's own.
inline const std::string kInstallFolder = standin::ToWindowsPath(
    (std::filesystem::temp_directory_path() / ("pages_tests_" + std::to_string(GetCurrentProcessId())))
        .string());
inline const std::string kModuleFile = kInstallFolder + "\\Axivane\\Bin\\AxivaneUI.obx";
inline const std::string kHelpFile = kInstallFolder + "\\Axivane\\Help\\axivane.chm";
// A topic's address in the help file, as the host is given it.
inline std::wstring HelpAddress(const std::string& topic) {
    const std::string address = kHelpFile + topic;
    return std::wstring(address.begin(), address.end());
}

// A settings item as the pages see it: its board, sub-id and settings number are the test's, and it
// records what its pages tell it.
class CTestSettingsItem : public CAxisConfiguration {
public:
    void SetNumbers(ULONG board, ULONG subId, ULONG settingsNumber) {
        m_boardId = board;
        m_subId = subId;
        m_settingsNumber = settingsNumber;
    }
    void RefreshItem() override { ++refreshes; }
    void OnRenamed(LPCSTR name, HWND page) override { renamed.push_back({name ? name : "", page}); }
    void OnHostChange(GUID object, ULONG, const ULONG*) override { hostChanges.push_back(object); }

    struct Renamed {
        std::string name;
        HWND page;
    };
    int refreshes = 0;
    std::vector<Renamed> renamed;
    std::vector<GUID> hostChanges;
};

// A view's creation: a factory of each page class, by its name.
using ViewFactory = IobItemView2* (*)();
template <class Page> IobItemView2* NewView() {
    return static_cast<IobItemView2*>(CreateItemView<Page>().Detach());
}
inline const std::map<std::string, ViewFactory>& ViewFactories() {
#define BV_VIEW_FACTORY(Page) {#Page, &NewView<Page>},
    static const std::map<std::string, ViewFactory> factories = {BV_PAGE_VIEWS(BV_VIEW_FACTORY)};
#undef BV_VIEW_FACTORY
    return factories;
}

// The classes of which the fixture stores settings objects.
inline constexpr GUID kSettingsClasses[] = {
    StoreClass::ADCSettings,         StoreClass::AxisConfiguration,
    StoreClass::AxisSettings,        StoreClass::CaptureAndCompareSettings,
    StoreClass::ControlLoopSettings, StoreClass::DigitalIOSettings,
    StoreClass::EncoderSettings,     StoreClass::GearingSettings,
    StoreClass::HomeIndexSettings,   StoreClass::PWMSettings,
    StoreClass::TrajectorySettings,  StoreClass::AxisSynchronizationSettings};

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store::Reset();
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::driver::Reset();
        standin::axvinit::Reset();
        standin::config::ClearDialogCalls();
        if (GetDelayLoadSearchDirectories().empty())
            AddDelayLoadSearchDirectory(standin::ToWindowsPath(STAGE_DRIVER) + "\\");
        // Loaded as the host loads it, so that it starts as a library of its own (its module state and
        // templates) and not only as a library this program links.
        dialogLibrary = LoadLibraryA((standin::ToWindowsPath(STAGE_DRIVER) + "\\AxivaneConfig.dll").c_str());
        ASSERT_NE(dialogLibrary, nullptr);
        _Module.m_hInst = standin::ModuleHandleForPath(kModuleFile);
        obModuleHandles().resourceInstance = GetModuleHandleA(nullptr);
        AfxGetStaticModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
        BuildBoard();
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
        site.localConfiguration = local;
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "Area", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    }
    void TearDown() override {
        top.DestroyWindow();
        for (IobItemView2* view : views)
            view->Release();
        views.clear();
        for (IUnknown* item : items)
            item->Release();
        items.clear();
        provider->Terminate();
        provider->Release();
        local.Release();
        store::Reset();
        FreeLibrary(dialogLibrary);
    }

    // Board 2's Q62x controller, its current settings set "Default", and below the set two settings
    // objects of every watched class: the first for axis 1, the second for axis 2. The set is made
    // without the axes a new set comes with, so these are the only settings objects below it.
    void BuildBoard() {
        store::Builder builder;
        controller = builder.Add(kQ62xController, {{StoreAttribute::Name, "Board 2"},
                                                   {StoreAttribute::BoardId, "2"},
                                                   {StoreAttribute::BoardType, "31"}});
        settingsSet = builder.Add(StoreClass::Q62xLogicalDevice, {{StoreAttribute::Name, "Default"}}, false);
        builder.Link(controller, settingsSet)
            .Reference(controller, StoreAttribute::CurrentSettings, settingsSet);
        for (const GUID& cls : kSettingsClasses)
            for (int axis = 1; axis <= 2; ++axis) {
                const GUID object =
                    builder.Add(cls, {{StoreAttribute::Name, "Axis " + std::to_string(axis)}});
                builder.Link(settingsSet, object);
                settingsObjects[{Key(cls), axis}] = object;
            }
        ASSERT_EQ(builder.Commit(), S_OK);
    }
    GUID SettingsObject(const GUID& cls, int axis) const { return settingsObjects.at({Key(cls), axis}); }

    // A settings item bound to the stored object, with board 2, the sub-id and the settings number.
    CTestSettingsItem* NewItem(const GUID& object, ULONG subId = 1, ULONG settingsNumber = 0) {
        CComPolyObject<CTestSettingsItem>* made = nullptr;
        EXPECT_EQ(CComPolyObject<CTestSettingsItem>::CreateInstance(nullptr, &made), S_OK);
        made->AddRef();
        items.push_back(made);
        CTestSettingsItem* item = &made->m_contained;
        CBVIM record;
        record.guidObject = object;
        record.guidType = kStoredObjectRecordType;
        item->SetBoundMoniker(&record);
        IobsObjectPtr stored = local.GetObject(object);
        EXPECT_EQ(item->Initialize(&object, stored, local, &host, provider), S_OK);
        item->SetNumbers(kBoard, subId, settingsNumber);
        return item;
    }

    // The device item of board 2's controller; the driver answers for the board as given.
    CMotionDevice* NewDevice(standin::driver::Board board = {.id = 2, .type = 31, .family = 3000}) {
        EXPECT_TRUE(standin::driver::AddBoard(board));
        CComPolyObject<CMotionDevice>* made = nullptr;
        EXPECT_EQ(CComPolyObject<CMotionDevice>::CreateInstance(nullptr, &made), S_OK);
        made->AddRef();
        items.push_back(made);
        CMotionDevice* device = &made->m_contained;
        CBVIM record;
        record.guidObject = controller;
        record.guidType = kStoredObjectRecordType;
        device->SetBoundMoniker(&record);
        IobsObjectPtr stored = local.GetObject(controller);
        EXPECT_EQ(device->Initialize(&controller, stored, local, &host, provider), S_OK);
        return device;
    }

    // A view of the page class for the item, described as an item does; the fixture keeps it.
    IobItemView2* NewView(const std::string& pageClass, CobItemUI* item) {
        IobItemView2* view = ViewFactories().at(pageClass)();
        static_cast<CobpItemView*>(view)->SetViewInfo(item, GUID_NULL, SysAllocString(L"Page"), 2, nullptr,
                                                      GUID_NULL);
        views.push_back(view);
        return view;
    }
    // The view's page window in the top window, sized to the top window's client area and shown.
    HWND Show(IobItemView2* view, int width = 640, int height = 480) {
        HWND window = nullptr;
        EXPECT_EQ(view->CreateViewWindow(top.m_hWnd, &window), S_OK);
        if (window) {
            MoveWindow(window, 0, 0, width, height, TRUE);
            ShowWindow(window, SW_SHOW);
        }
        return window;
    }
    static HWND DialogOf(HWND page) { return GetWindow(page, GW_CHILD); }
    static HWND Control(HWND page, int id) { return GetDlgItem(DialogOf(page), id); }
    static std::string Text(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // The rectangle of a window in its parent's client coordinates.
    static CRect RectInParent(HWND window) {
        CRect rect;
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    static std::array<LONG, 4> Edges(const RECT& rect) {
        return {rect.left, rect.top, rect.right, rect.bottom};
    }
    // The dialog operations of one class, "Operation(arguments)", in order.
    static std::vector<std::string> DialogOperations(const std::string& dialog) {
        std::vector<std::string> operations;
        for (const standin::config::DialogCall& call : standin::config::DialogCalls())
            if (call.dialog == dialog)
                operations.push_back(call.operation + "(" + call.arguments + ")");
        return operations;
    }
    static int CountOf(const std::vector<std::string>& operations, const std::string& operation) {
        return static_cast<int>(std::count(operations.begin(), operations.end(), operation));
    }
    std::vector<testing_support::HostCall> HostCallsAt(int position) const { return host.CallsAt(position); }

    standin::ScriptedResponder responder;
    testing_support::RecordingSite site;
    testing_support::RecordingHost host;
    CComObject<CobProvider>* provider = nullptr;
    IobsConfigurationPtr local;
    CWnd top;
    HMODULE dialogLibrary = nullptr;
    GUID controller{};
    GUID settingsSet{};
    std::vector<IUnknown*> items;
    std::vector<IobItemView2*> views;

private:
    static std::string Key(const GUID& cls) {
        return std::string(reinterpret_cast<const char*>(&cls), sizeof cls);
    }
    std::map<std::pair<std::string, int>, GUID> settingsObjects;
};

} // namespace page_fixture
