/*
 * Drives property page views through Ombrio's calls and checks what reaches the page, the entry
 * list and the host. The fixture sets up a provider with a recording host, an owning item and two
 * parent windows; DescribedView hands a test a view with one reference to release. The test page
 * logs its construction, deletion and calls in the global pageLog and answers with the HRESULTs
 * set there, so a test scripts it before a call and reads the log afterwards. ViewHost scripts
 * Ombrio's answer to a request for the window, and LevelEntryList records at which level entries
 * arrive.
 */
#include "framework/item_view_factory.h"
#include "utility/guid_text.h"

#include "framework/command_menu_item.h"
#include "framework/item.h"
#include "framework/provider.h"
#include "framework/testing/fake_host.h"

#include <standin/com.h>
#include <standin/mfc.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr GUID kViewId = GuidFromText("{3C5D7E9F-1A2B-4C3D-8E4F-5A6B7C8D9E0F}");
constexpr GUID kSecondKey = GuidFromText("{0D1C2B3A-4958-4677-8695-A4B3C2D1E0FF}");
constexpr OBCOMMANDKEY kPageCommand{GuidFromText("{6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}"), 0};
// Lists start at this level. It has to differ from the default key that stands for the top level,
// or a fill that never changed or never restored the level would pass unnoticed.
constexpr OBCOMMANDKEY kSubMenuKey{GuidFromText("{A1B2C3D4-0000-4000-8000-00000000000A}"), 0};
const HICON kIcon = reinterpret_cast<HICON>(0x5116);
constexpr UINT kPageId = 1234;

bool SameKey(const OBCOMMANDKEY& a, const OBCOMMANDKEY& b) {
    return a.guidCommand == b.guidCommand && a.ulWord == b.ulWord;
}

// What the pages of the tests saw; reset by the fixture.
struct PageLog {
    int constructed = 0;
    int deleted = 0;
    CobItemUI* owner = nullptr;
    HWND parent = nullptr;
    std::vector<std::string> heard;
    HRESULT createAnswer = S_OK;
    // The severity bit is clear, so this is a success code, yet it is not S_OK. A view that
    // returns it has passed the page's answer on; a view that returns S_OK has answered for
    // itself.
    HRESULT notifyAnswer = 0x00040777;
    HRESULT execAnswer = S_OK;
};
// Global because the view constructs the page with nothing but the item as argument, and because
// the deletions must still be readable after the page is gone.
PageLog pageLog;

// A page window: it makes a child window of the parent and deletes itself when its window goes.
class CTestPage : public CWnd, public CobDisplay {
public:
    explicit CTestPage(CobItemUI* item) : CobDisplay(item) {
        ++pageLog.constructed;
        pageLog.owner = item;
    }
    ~CTestPage() override { ++pageLog.deleted; }
    // PostNcDestroy is the last call MFC makes for a window, so nothing may touch the page
    // afterwards. The page has to come from the heap, as CreateDisplay makes it. When createAnswer
    // is a failure there is no window and this never runs.
    void PostNcDestroy() override { delete this; }

    HRESULT CreateView(HWND parent, HWND* window) override {
        pageLog.parent = parent;
        if (FAILED(pageLog.createAnswer)) {
            *window = nullptr;
            return pageLog.createAnswer;
        }
        // WS_CHILD ties the page to the parent: destroying the parent destroys this window too and
        // so deletes the page. For a child window the last argument is its control id, which a
        // test reads back with GetDlgCtrlID.
        if (!CreateEx(0, nullptr, "Test page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                      FromHandle(parent), kPageId))
            return E_FAIL;
        *window = m_hWnd;
        return S_OK;
    }
    HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Append("Page menu entry", flags, list, counter);
    }
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Append("Page popup entry", flags, list, counter);
    }
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Append("Page tool", flags, list, counter);
    }
    HRESULT Exec(OBCOMMANDKEY key) override {
        pageLog.heard.push_back(SameKey(key, kPageCommand) ? "exec page command" : "exec other");
        return pageLog.execAnswer;
    }
    HRESULT QueryStatus(OBCOMMANDSTATUS* status) override {
        pageLog.heard.push_back("status");
        status->dwFlags = OBCS_ENABLED;
        return pageLog.execAnswer;
    }
    HRESULT DisplayNotifyA() override { return Notified("A"); }
    HRESULT ActivateHelpTopic() override { return Notified("help"); }
    HRESULT DisplayNotifyB() override { return Notified("B"); }
    HRESULT DisplayNotifyC() override { return Notified("C"); }
    HRESULT DisplayNotifyD() override { return Notified("D"); }
    HRESULT DisplayNotifyE() override { return Notified("E"); }

private:
    HRESULT Append(const char* text, DWORD flags, IobEntryList* list, DWORD* counter) {
        // The flags are logged as the page received them, which shows the bit the view adds: a
        // fill called with 1 arrives here as 1 | 8 = 9.
        pageLog.heard.push_back(std::string(text) + " flags " + std::to_string(flags));
        CmdMenuItem item;
        item.key = kPageCommand;
        item.text = text;
        CmdMenuItem* pointer = &item;
        obAppendCommandEntry(flags, &pointer, list, counter);
        return S_OK;
    }
    HRESULT Notified(const char* name) {
        pageLog.heard.push_back(name);
        return pageLog.notifyAnswer;
    }
};

// A page class of which no object can be made.
class CUnmakeablePage : public CTestPage {
public:
    using CTestPage::CTestPage;
    // The new (std::nothrow) in CreateDisplay finds this form in the class. A null from a noexcept
    // operator new skips the constructor, so the expression yields null and pageLog.constructed
    // stays 0.
    static void* operator new(size_t, const std::nothrow_t&) noexcept { return nullptr; }
    static void operator delete(void*) noexcept {}
};

// Ombrio's entry list with levels: it keeps the parent key that the entries it receives belong to, and
// offers the menu and the toolbar kind of level interface as a test chooses.
class LevelEntryList : public IobEntryList {
public:
    struct Appended {
        std::wstring text;
        OBCOMMANDKEY level;
    };
    // One body for both kinds of level interface. The object is a part of the list:
    // QueryInterface, AddRef and Release go to the list, so its count includes the level
    // interfaces handed out.
    template <class Interface> class Levels : public Interface {
    public:
        Levels(LevelEntryList& owner, const char* name) : owner_(owner), name_(name) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
            return owner_.QueryInterface(riid, ppv);
        }
        STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }
        STDMETHODIMP SetParentKey(OBCOMMANDKEY key, OBCOMMANDKEY* previous) override {
            // Writes, for example, "menu top" when the view goes to the top level and "menu sub
            // restore" when it puts kSubMenuKey back. A null previous marks the restore, as the
            // caller then wants no old level.
            owner_.log.push_back(std::string(name_) + (SameKey(key, OBCOMMANDKEY{}) ? " top" : " sub") +
                                 (previous ? "" : " restore"));
            if (previous)
                *previous = owner_.level;
            // Stored after the old level went out through previous; the other way round the caller
            // would receive its own new key and restore the wrong level.
            owner_.level = key;
            return S_OK;
        }

    private:
        LevelEntryList& owner_;
        const char* name_;
    };

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid == IID_IUnknown)
            *ppv = static_cast<IobEntryList*>(this);
        else if (riid == __uuidof(IobEntryList2) && offersMenuLevels)
            *ppv = static_cast<IobEntryList2*>(&menuLevels);
        else if (riid == __uuidof(IobToolbarList2) && offersToolbarLevels)
            *ppv = static_cast<IobToolbarList2*>(&toolbarLevels);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    // Only counts: the list is a local of the test and must not delete itself at zero. Starting
    // from 1, a fill that releases what it queried leaves 1 again.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    STDMETHODIMP AppendEntry(OBCOMMANDENTRY* entry) override {
        appended.push_back({entry->bstrText ? entry->bstrText : L"", level});
        return S_OK;
    }

    bool offersMenuLevels = true;
    bool offersToolbarLevels = true;
    OBCOMMANDKEY level = kSubMenuKey;
    std::vector<Appended> appended;
    std::vector<std::string> log;
    long references = 1;
    Levels<IobEntryList2> menuLevels{*this, "menu"};
    Levels<IobToolbarList2> toolbarLevels{*this, "toolbar"};
};

// A host whose answer to a view's request for its window a test scripts.
class ViewHost : public testing_support::RecordingHost {
public:
    // The slot works in both directions. On entry it holds the interface on which the view was
    // asked, which is recorded before ensure can overwrite it; on return it may hold the parent
    // window Ombrio chose. Without a script the slot stays as it came.
    STDMETHODIMP EnsureViewWindow(void* slot) override {
        slots.push_back(*static_cast<void**>(slot));
        if (ensure)
            ensure(static_cast<void**>(slot));
        return S_OK;
    }
    std::vector<void*> slots;
    std::function<void(void**)> ensure;
};

using TestView = CobpItemViewT<CTestPage>;

// The item is released only in TearDown, after the test has released its view, because a view
// keeps its item without a reference.
class ItemViews : public testing::Test {
protected:
    void SetUp() override {
        pageLog = PageLog{};
        CComObject<CobProvider>::CreateInstance(&provider);
        // CreateInstance hands out an object with a reference count of 0, so the fixture takes the
        // reference that TearDown gives back.
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
        CComObject<CobItemUI>::CreateInstance(&owner);
        owner->AddRef();
        ASSERT_TRUE(
            areaA.CreateEx(0, nullptr, "Area A", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        ASSERT_TRUE(
            areaB.CreateEx(0, nullptr, "Area B", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        // Taken last, so that whatever the provider and the item add is already in it and a view
        // shows up as exactly one more.
        liveObjects = _Module.GetLockCount();
    }
    void TearDown() override {
        areaA.DestroyWindow();
        areaB.DestroyWindow();
        owner->Release();
        provider->Terminate();
        provider->Release();
    }
    // A view of the test page described as every item describes its views.
    TestView* DescribedView() {
        // Detach hands over the one reference the CComPtr holds instead of releasing it, so the
        // caller has to call Release.
        TestView* view = CreateItemView<CTestPage>().Detach();
        view->SetViewInfo(owner, kViewId, SysAllocString(L"ADC"), OBVIEW_PROPERTYPAGE, kIcon, kSecondKey);
        return view;
    }

    testing_support::RecordingSite site;
    ViewHost host;
    CComObject<CobProvider>* provider = nullptr;
    CComObject<CobItemUI>* owner = nullptr;
    // Makes the module's MFC state current for the whole life of a test. It stands before the two
    // CWnds because members are built in order and destroyed in reverse, so the windows are
    // constructed and destroyed while the state holds.
    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    CWnd areaA;
    CWnd areaB;
    long liveObjects = 0;
};

TEST_F(ItemViews, AnswerWhatTheirItemDescribedAndCountAsLiveObjects) {
    // Counted before DescribedView allocates the name, so that the comparison after Release covers
    // the view's name and the copies the test frees.
    const long strings = standin::LiveBStrings();
    TestView* view = DescribedView();
    EXPECT_EQ(_Module.GetLockCount(), liveObjects + 1);
    OBVIEWID id{};
    DWORD flags = 0;
    HICON icon = nullptr;
    EXPECT_EQ(view->GetViewID(&id), S_OK);
    EXPECT_EQ(id.guidView, kViewId);
    EXPECT_EQ(id.ulWord, 0u);
    EXPECT_EQ(view->GetFlags(&flags), S_OK);
    EXPECT_EQ(flags, DWORD(OBVIEW_PROPERTYPAGE));
    EXPECT_EQ(view->GetImage(&icon), S_OK);
    EXPECT_EQ(icon, kIcon);
    BSTR first = nullptr;
    BSTR second = nullptr;
    EXPECT_EQ(view->GetName(&first), S_OK);
    EXPECT_EQ(view->GetName(&second), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "a fresh copy each time";
    EXPECT_EQ(std::wstring(first), L"ADC");
    SysFreeString(first);
    SysFreeString(second);
    BSTR again = nullptr;
    view->GetName(&again);
    EXPECT_EQ(std::wstring(again), L"ADC") << "the view's own name survives";
    SysFreeString(again);
    EXPECT_EQ(view->Init(5), S_OK);
    EXPECT_EQ(view->ViewMethodA(1, 2), S_OK);
    view->Release();
    EXPECT_EQ(standin::LiveBStrings(), strings) << "the view freed its name";
    EXPECT_EQ(_Module.GetLockCount(), liveObjects);
    EXPECT_EQ(pageLog.constructed, 0) << "no page without a window request";
}

TEST_F(ItemViews, ThatWereNeverDescribedAnswerEmptyValues) {
    const long strings = standin::LiveBStrings();
    TestView* view = CreateItemView<CTestPage>().Detach();
    // The out values start as something other than the empty answer, so a getter that wrote
    // nothing would fail.
    OBVIEWID id{kViewId, 9};
    DWORD flags = 9;
    HICON icon = kIcon;
    // Allocating and freeing leaves a non-null pointer without adding to the string count. It is
    // there to be overwritten with null; the string itself is not read.
    BSTR name = SysAllocString(L"x");
    SysFreeString(name);
    EXPECT_EQ(view->GetName(&name), S_OK);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(view->GetFlags(&flags), S_OK);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(view->GetImage(&icon), S_OK);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(view->GetViewID(&id), S_OK);
    EXPECT_EQ(id.guidView, GUID_NULL);
    EXPECT_EQ(id.ulWord, 0u);
    view->Release();
    EXPECT_EQ(standin::LiveBStrings(), strings);
}

TEST_F(ItemViews, AnswerTheirInterfacesWithOneIdentity) {
    TestView* view = DescribedView();
    IUnknown* unknown = nullptr;
    ASSERT_EQ(view->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // ATL answers IUnknown with the first entry of the COM map, and that entry is cast through
    // IobItemView2, so the identity is the address of that base.
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(static_cast<IobItemView2*>(view)));
    const IID* interfaces[] = {&__uuidof(IobItemView),  &__uuidof(IobItemView2), &__uuidof(IobMenu),
                               &__uuidof(IobPopupMenu), &__uuidof(IobToolbar),   &__uuidof(IobCommand),
                               &__uuidof(IobCommand2),  &__uuidof(IobStatusbar)};
    for (const IID* iid : interfaces) {
        IUnknown* answer = nullptr;
        EXPECT_EQ(view->QueryInterface(*iid, reinterpret_cast<void**>(&answer)), S_OK);
        if (answer)
            answer->Release();
    }
    IUnknown* item = nullptr;
    EXPECT_EQ(view->QueryInterface(__uuidof(IobItemUI), reinterpret_cast<void**>(&item)), E_NOINTERFACE);
    unknown->Release();
    view->Release();
}

TEST_F(ItemViews, CreateOnePageWindowAndMoveItOnASecondRequest) {
    TestView* view = DescribedView();
    HWND first = nullptr;
    HWND second = nullptr;
    EXPECT_EQ(view->CreateViewWindow(areaA.m_hWnd, &first), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), areaA.m_hWnd);
    EXPECT_EQ(GetDlgCtrlID(first), int(kPageId));
    EXPECT_EQ(pageLog.owner, static_cast<CobItemUI*>(owner)) << "the page belongs to the view's item";
    EXPECT_EQ(view->CreateViewWindow(areaB.m_hWnd, &second), S_OK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetParent(first), areaB.m_hWnd);
    EXPECT_EQ(pageLog.constructed, 1);
    EXPECT_EQ(view->Window(), first);
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, DestroyTheWindowWithItsPageAndMakeANewPageLater) {
    TestView* view = DescribedView();
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(pageLog.deleted, 1) << "the page deletes itself with its window";
    EXPECT_EQ(view->Display(), nullptr);
    EXPECT_EQ(view->Window(), nullptr);
    // After DestroyViewWindow the view has neither window nor display, so this request takes the
    // path of a first one: constructed goes to 2 while deleted stays at 1 until the next destroy.
    HWND again = nullptr;
    EXPECT_EQ(view->CreateViewWindow(areaA.m_hWnd, &again), S_OK);
    EXPECT_TRUE(IsWindow(again));
    EXPECT_EQ(pageLog.constructed, 2);
    EXPECT_EQ(pageLog.owner, static_cast<CobItemUI*>(owner));
    view->DestroyViewWindow();
    EXPECT_EQ(pageLog.deleted, 2);
    view->Release();
}

TEST_F(ItemViews, DestroyingAViewWithoutWindowTouchesNothing) {
    TestView* view = DescribedView();
    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
    EXPECT_EQ(pageLog.constructed + pageLog.deleted, 0);
    view->Release();
}

TEST_F(ItemViews, DeleteAPageWhoseWindowCannotBeMadeAndTryAgainNextTime) {
    TestView* view = DescribedView();
    // The page then exists without a window, so PostNcDestroy cannot run for it. The deletion
    // counted below is the view's own doing.
    pageLog.createAnswer = E_ACCESSDENIED;
    HWND window = reinterpret_cast<HWND>(0x99);
    EXPECT_EQ(view->CreateViewWindow(areaA.m_hWnd, &window), E_ACCESSDENIED);
    EXPECT_EQ(pageLog.deleted, 1);
    EXPECT_EQ(view->Display(), nullptr);
    EXPECT_EQ(view->Window(), nullptr);
    pageLog.createAnswer = S_OK;
    EXPECT_EQ(view->CreateViewWindow(areaA.m_hWnd, &window), S_OK);
    EXPECT_EQ(pageLog.constructed, 2);
    EXPECT_NE(view->Display(), nullptr);
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, AnswerFailureWhenNoPageCanBeMade) {
    // This view gets no SetViewInfo call, so its owner is null; that does not matter here because
    // no page constructor runs.
    auto* view = CreateItemView<CUnmakeablePage>().Detach();
    HWND window = nullptr;
    EXPECT_EQ(view->CreateViewWindow(areaA.m_hWnd, &window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(view->Window(), nullptr);
    EXPECT_EQ(pageLog.constructed, 0);
    view->Release();
}

TEST_F(ItemViews, ForgetAPageThatWentWithItsParentWindow) {
    TestView* view = DescribedView();
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    // Windows destroys the child with its parent, and the page deletes itself from PostNcDestroy
    // without a call to DestroyViewWindow. From here on the view has to answer as one without a
    // page, or it would call into a deleted object.
    areaA.DestroyWindow();
    EXPECT_EQ(pageLog.deleted, 1);
    EXPECT_EQ(view->DisplayNotifyC(), S_OK) << "the deleted page is not asked";
    EXPECT_EQ(view->DisplayNotifyE(), E_NOTIMPL);
    EXPECT_TRUE(pageLog.heard.empty());
    HWND again = nullptr;
    EXPECT_EQ(view->CreateViewWindow(areaB.m_hWnd, &again), S_OK);
    EXPECT_EQ(pageLog.constructed, 2) << "a new page, not a move of the old one";
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, PassNotificationsToThePageOrAnswerForAViewWithout) {
    struct Case {
        const char* name;
        HRESULT (STDMETHODCALLTYPE IobItemView::*method)();
        // withoutPage is the answer of a view that has no page. answersThePage tells whether the
        // page's HRESULT comes back, or whether the view calls the page and answers S_OK
        // regardless.
        HRESULT withoutPage;
        bool answersThePage;
    };
    const Case cases[] = {
        {"A", &IobItemView::DisplayNotifyA, S_OK, true},
        {"help", &IobItemView::ActivateHelpTopic, S_OK, false},
        {"B", &IobItemView::DisplayNotifyB, S_OK, false},
        {"C", &IobItemView::DisplayNotifyC, S_OK, true},
        {"D", &IobItemView::DisplayNotifyD, S_OK, true},
        {"E", &IobItemView::DisplayNotifyE, E_NOTIMPL, true},
    };
    TestView* view = DescribedView();
    IobItemView* face = view;
    for (const Case& c : cases)
        EXPECT_EQ((face->*c.method)(), c.withoutPage) << c.name;
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    for (const Case& c : cases) {
        pageLog.heard.clear();
        EXPECT_EQ((face->*c.method)(), c.answersThePage ? pageLog.notifyAnswer : S_OK) << c.name;
        EXPECT_EQ(pageLog.heard, std::vector<std::string>{c.name});
    }
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, RunTheirWindowAndNotificationMethodsInTheModulesState) {
    struct Case {
        const char* name;
        std::function<void(TestView*)> call;
        bool switches;
    };
    HWND window = nullptr;
    BSTR name = nullptr;
    DWORD flags = 0;
    // The order matters: the window is created second, so that the notifications after it reach a
    // page, and destroyed last. C, D and E, which CobpItemViewT does not override, are expected
    // not to switch.
    const Case cases[] = {
        {"Init", [](TestView* v) { v->Init(0); }, true},
        {"CreateViewWindow", [&](TestView* v) { v->CreateViewWindow(areaA.m_hWnd, &window); }, true},
        {"ViewMethodA", [](TestView* v) { v->ViewMethodA(0, 0); }, true},
        {"DisplayNotifyA", [](TestView* v) { v->DisplayNotifyA(); }, true},
        {"ActivateHelpTopic", [](TestView* v) { v->ActivateHelpTopic(); }, true},
        {"DisplayNotifyB", [](TestView* v) { v->DisplayNotifyB(); }, true},
        {"DisplayNotifyC", [](TestView* v) { v->DisplayNotifyC(); }, false},
        {"DisplayNotifyD", [](TestView* v) { v->DisplayNotifyD(); }, false},
        {"DisplayNotifyE", [](TestView* v) { v->DisplayNotifyE(); }, false},
        {"GetName", [&](TestView* v) { v->GetName(&name); }, false},
        {"GetFlags", [&](TestView* v) { v->GetFlags(&flags); }, false},
        {"DestroyViewWindow", [](TestView* v) { v->DestroyViewWindow(); }, true},
    };
    TestView* view = DescribedView();
    for (const Case& c : cases) {
        const long before = standin::ModuleStateSwitches();
        c.call(view);
        EXPECT_EQ(standin::ModuleStateSwitches() > before, c.switches) << c.name;
    }
    SysFreeString(name);
    view->Release();
}

TEST_F(ItemViews, RouteCommandsToThePageButNotCommandStates) {
    TestView* view = DescribedView();
    IobCommand2* command = view;
    EXPECT_EQ(command->ExecCommand(kPageCommand), S_FALSE) << "no page: nobody handles it";
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    EXPECT_EQ(command->ExecCommand(kPageCommand), S_OK);
    pageLog.execAnswer = S_FALSE;
    EXPECT_EQ(command->ExecCommand(kPageCommand), S_FALSE);
    pageLog.execAnswer = S_OK;
    OBCOMMANDSTATUS status{0, kPageCommand, 0, 0};
    command->QueryCommandStatus(&status);
    EXPECT_EQ(status.dwFlags, DWORD(OBCS_ENABLED)) << "the page answered the state";
    DWORD state = 7;
    DWORD oldState = 7;
    // The page is not asked for these two: heard below holds the two executions made with a page
    // and one status request, and nothing from the calls here or from the execution before the
    // page existed.
    EXPECT_EQ(command->GetCommandState(kPageCommand, &state), S_FALSE);
    EXPECT_EQ(command->SetCommandState(kPageCommand, OBCS_DISABLED, &oldState), S_FALSE);
    EXPECT_EQ(pageLog.heard, (std::vector<std::string>{"exec page command", "exec page command", "status"}));
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, AddThePageEntriesAtTheTopLevelAndRestoreTheListsLevel) {
    struct Case {
        const char* name;
        std::function<HRESULT(TestView*, IobEntryList*)> fill;
        const wchar_t* entry;
        const char* levels;
    };
    // Menu and popup menu change the level through IobEntryList2, the toolbar through
    // IobToolbarList2; the last column is the name under which the list logs that interface.
    const Case cases[] = {
        {"menu", [](TestView* v, IobEntryList* l) { return static_cast<IobMenu*>(v)->FillMenu(1, l); },
         L"Page menu entry", "menu"},
        {"popup",
         [](TestView* v, IobEntryList* l) { return static_cast<IobPopupMenu*>(v)->FillPopupMenu(1, l); },
         L"Page popup entry", "menu"},
        {"toolbar",
         [](TestView* v, IobEntryList* l) { return static_cast<IobToolbar*>(v)->FillToolbar(1, l); },
         L"Page tool", "toolbar"},
    };
    TestView* view = DescribedView();
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    for (const Case& c : cases) {
        LevelEntryList list;
        EXPECT_EQ(c.fill(view, &list), S_FALSE) << c.name;
        ASSERT_EQ(list.appended.size(), 1u) << c.name;
        EXPECT_EQ(list.appended[0].text, c.entry);
        EXPECT_TRUE(SameKey(list.appended[0].level, OBCOMMANDKEY{})) << c.name << ": at the top level";
        EXPECT_TRUE(SameKey(list.level, kSubMenuKey)) << c.name << ": the level is restored";
        const std::string levels = c.levels;
        EXPECT_EQ(list.log, (std::vector<std::string>{levels + " top", levels + " sub restore"})) << c.name;
        EXPECT_EQ(list.references, 1) << c.name << ": the level interface is released";
    }
    EXPECT_EQ(pageLog.heard, (std::vector<std::string>{"Page menu entry flags 9", "Page popup entry flags 9",
                                                       "Page tool flags 9"}))
        << "the page's fills carry flag 0x8";
    EXPECT_TRUE(host.slots.empty()) << "the window existed";
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, FillAListWithoutLevelsWhereItIs) {
    TestView* view = DescribedView();
    HWND window = nullptr;
    view->CreateViewWindow(areaA.m_hWnd, &window);
    LevelEntryList list;
    // The menu kind is still on offer. The empty log shows that a toolbar fill does not fall back
    // to it but leaves the list at its level.
    list.offersToolbarLevels = false;
    EXPECT_EQ(view->FillToolbar(0, &list), S_FALSE);
    ASSERT_EQ(list.appended.size(), 1u);
    EXPECT_TRUE(SameKey(list.appended[0].level, kSubMenuKey));
    EXPECT_TRUE(list.log.empty());
    EXPECT_EQ(view->FillToolbar(0, nullptr), E_POINTER);
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(ItemViews, AskOmbrioForTheirWindowWhenAFillComesFirst) {
    struct Case {
        const char* name;
        // What Ombrio does when the view asks for its window.
        std::function<void(TestView*, void**)> ombrio;
    };
    // In the first case the view gets only a parent and has to create the window itself. In the
    // second Ombrio calls CreateViewWindow while the fill is still waiting, and the slot keeps the
    // interface pointer it came with; the view must not create a second page then.
    const Case cases[] = {
        {"Ombrio answers the parent", [&](TestView*, void** slot) { *slot = areaB.m_hWnd; }},
        {"Ombrio creates the window",
         [&](TestView* view, void**) {
             HWND made = nullptr;
             view->CreateViewWindow(areaB.m_hWnd, &made);
         }},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the page log and the host's slots are reset here; otherwise
        // constructed would be 2 in the second case.
        pageLog = PageLog{};
        host.slots.clear();
        TestView* view = DescribedView();
        // Holds view and c by reference, which is why ensure is cleared before the view is
        // released and the loop moves on.
        host.ensure = [&](void** slot) { c.ombrio(view, slot); };
        LevelEntryList list;
        EXPECT_EQ(view->FillToolbar(0, &list), S_FALSE) << c.name;
        ASSERT_EQ(host.slots.size(), 1u) << c.name;
        EXPECT_EQ(host.slots[0], static_cast<void*>(static_cast<IobToolbar*>(view)))
            << c.name << ": the slot holds the interface the request came on";
        ASSERT_NE(view->Window(), nullptr) << c.name;
        EXPECT_EQ(GetParent(view->Window()), areaB.m_hWnd) << c.name;
        EXPECT_EQ(pageLog.constructed, 1) << c.name;
        ASSERT_EQ(list.appended.size(), 1u) << c.name;
        EXPECT_TRUE(SameKey(list.appended[0].level, OBCOMMANDKEY{})) << c.name;
        EXPECT_TRUE(SameKey(list.level, kSubMenuKey)) << c.name;
        host.ensure = nullptr;
        view->DestroyViewWindow();
        view->Release();
    }
}

TEST_F(ItemViews, MakeSureOfTheirWindowBeforeStatusTexts) {
    TestView* view = DescribedView();
    host.ensure = [&](void** slot) { *slot = areaA.m_hWnd; };
    LevelEntryList list;
    // Unlike the menu, popup and toolbar fills, which answer S_FALSE, the status-text fill answers
    // S_OK.
    EXPECT_EQ(view->FillStatusbar(0, &list), S_OK);
    ASSERT_EQ(host.slots.size(), 1u);
    EXPECT_EQ(host.slots[0], static_cast<void*>(static_cast<IobStatusbar*>(view)));
    EXPECT_EQ(GetParent(view->Window()), areaA.m_hWnd);
    EXPECT_EQ(view->FillStatusbar(0, &list), S_OK);
    EXPECT_EQ(host.slots.size(), 1u) << "a view with a window does not ask again";
    EXPECT_EQ(pageLog.constructed, 1);
    view->DestroyViewWindow();
    view->Release();
}

} // namespace
