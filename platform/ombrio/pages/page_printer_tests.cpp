/*
 * Drives the page printer with a fake view and real windows of two registered classes, a page and
 * a group inside it. The printer calls into the view to create the page, fill the toolbar, run
 * commands and destroy the window. What happened is then read from three places: the text in the
 * string stream, the records the view keeps of its calls, and the pixels of the written picture.
 * Messages to pages are collected in one list shared by the whole process, so it is emptied before
 * each test. The window classes must be registered before a view is asked for its window.
 */
#include "page_printer.h"

#include <png.h>
#include <standin/guid_text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using standin::GuidFromText;

namespace {

// The expected header in the first test spells this id out as text, so the two must change
// together; the same holds for kSave and the toolbar line.
constexpr GUID kViewId = GuidFromText("{3C5D7E9F-1A2B-4C3D-8E4F-5A6B7C8D9E0F}");
constexpr OBCOMMANDKEY kSave{GuidFromText("{2B9D0C11-7A65-4F1E-9C3B-0D8E6A5F4B21}"), 0};
// Only the red channel is set, so a picture with red and blue exchanged would read back as (0, 0,
// 200) and not match.
constexpr COLORREF kPageColor = RGB(200, 0, 0);
constexpr COLORREF kGroupColor = RGB(0, 160, 0);

// The messages from WM_USER on that the fake pages received, with the page.
std::vector<std::pair<HWND, UINT>> pageMessages;

// Records before handing on to the default procedure. Messages below WM_USER, such as those for
// painting and sizing, are left out because the list is later compared as a whole.
LRESULT CALLBACK PageProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER)
        pageMessages.emplace_back(hwnd, message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Window classes of the fake page: a red page with a green group inside.
void RegisterPageClasses() {
    // The static runs the registration once per process: registering the same class name a second
    // time fails, and this helper is called for every test.
    static const bool registered = [] {
        WNDCLASSA page{};
        page.lpfnWndProc = PageProcedure;
        page.hbrBackground = CreateSolidBrush(kPageColor);
        page.lpszClassName = "FakePage";
        WNDCLASSA group = page;
        // The group does not share the page's procedure, so a message that reached the child
        // instead of the page would be missing from the list.
        group.lpfnWndProc = DefWindowProcA;
        group.hbrBackground = CreateSolidBrush(kGroupColor);
        group.lpszClassName = "FakeGroup";
        return RegisterClassA(&page) && RegisterClassA(&group);
    }();
    ASSERT_TRUE(registered);
}

// A view of a module as the host sees it: it makes a page window with one child, offers a "&Save"
// toolbar entry and records the commands it runs. Its first window creation may be made to fail; its
// toolbar then asks the host for its window, as the module's views do.
class FakeView : public IobItemView2, public IobToolbar, public IobCommand {
public:
    explicit FakeView(ombrio::pages::PagePrinter& printer) : printer_(printer) {}

    // Each interface has its own base, so each answer needs its own cast. IUnknown goes through
    // the same base every time, which keeps the COM identity of the object a single pointer.
    // Anything else is refused, which is where the listing's "Menu (E_NOINTERFACE)" comes from.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == __uuidof(IobItemView) || riid == __uuidof(IobItemView2))
            *ppv = static_cast<IobItemView2*>(this);
        else if (riid == __uuidof(IobToolbar))
            *ppv = static_cast<IobToolbar*>(this);
        else if (riid == __uuidof(IobCommand))
            *ppv = static_cast<IobCommand*>(this);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    // Does not delete at zero, because the views are members or locals of the tests. The count
    // serves only to show that references are balanced.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }

    STDMETHODIMP Init(DWORD_PTR) override { return S_OK; }
    STDMETHODIMP GetViewID(OBVIEWID* id) override {
        *id = {kViewId, 0};
        return S_OK;
    }
    // The space in the name matters: the picture's file name is expected to have an underscore
    // there.
    STDMETHODIMP GetName(BSTR* name) override {
        *name = SysAllocString(L"ADC Settings");
        return S_OK;
    }
    STDMETHODIMP GetFlags(DWORD* flags) override {
        *flags = OBVIEW_PROPERTYPAGE;
        return S_OK;
    }
    STDMETHODIMP GetImage(HICON* image) override {
        *image = nullptr;
        return S_OK;
    }
    // The window is made once and moved to the new parent on later calls. The parent is recorded
    // before the failure branch, so a failed attempt counts in the list too.
    STDMETHODIMP CreateViewWindow(HWND parent, HWND* window) override {
        parents.push_back(parent);
        char name[64] = {};
        // The class name is read now because the parent is destroyed with the page, and the test
        // looks at it only after that.
        GetClassNameA(parent, name, sizeof name);
        parentClasses.push_back(name);
        if (failFirstCreation) {
            // Clearing the flag limits the failure to one call, so the next attempt succeeds.
            failFirstCreation = false;
            *window = nullptr;
            return E_FAIL;
        }
        if (!page) {
            // For a child window the menu argument is the control id, here 77. The size of 200 x
            // 100 differs from the 640 x 480 expected in the listing, which shows that the printer
            // sizes the page to its area.
            page = CreateWindowExA(0, "FakePage", "ADC page", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent,
                                   reinterpret_cast<HMENU>(77), nullptr, nullptr);
            // Position (20, 30) and size 50 x 40 give the listed rectangle (20, 30, 70, 70).
            CreateWindowExA(0, "FakeGroup", "Limits", WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, page,
                            reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        }
        SetParent(page, parent);
        *window = page;
        return S_OK;
    }
    STDMETHODIMP DestroyViewWindow() override {
        DestroyWindow(page);
        // With the handle cleared, a later CreateViewWindow makes a new page instead of moving a
        // destroyed one.
        page = nullptr;
        ++destructions;
        return S_OK;
    }
    STDMETHODIMP ViewMethodA(DWORD_PTR, DWORD_PTR) override { return S_OK; }
    STDMETHODIMP DisplayNotifyA() override { return S_OK; }
    STDMETHODIMP ActivateHelpTopic() override { return S_OK; }
    STDMETHODIMP DisplayNotifyB() override { return S_OK; }
    STDMETHODIMP DisplayNotifyC() override { return S_OK; }
    STDMETHODIMP DisplayNotifyD() override { return S_OK; }
    STDMETHODIMP DisplayNotifyE() override { return E_NOTIMPL; }

    STDMETHODIMP FillToolbar(DWORD, IobEntryList* list) override {
        // Without a page, the slot goes in holding this view and comes back holding the parent
        // window. It carries the IobToolbar pointer, not the IobItemView2 one the printer was
        // given, so the printer has to recognise the view by another of its interfaces.
        if (!page) {
            void* slot = static_cast<IobToolbar*>(this);
            printer_.EnsureViewWindow(&slot);
            slotAnswer = static_cast<HWND>(slot);
        }
        OBCOMMANDENTRY entry{};
        entry.dwMask = OBCEM_KEY | OBCEM_TEXT | OBCEM_STATE | OBCEM_KIND;
        entry.key = kSave;
        entry.bstrText = SysAllocString(L"&Save");
        entry.dwState = 2;
        list->AppendEntry(&entry);
        SysFreeString(entry.bstrText);
        // A success code other than S_OK: the entry must still be listed and its command must
        // still run.
        return S_FALSE;
    }
    STDMETHODIMP ExecCommand(OBCOMMANDKEY key) override {
        executed.push_back(key.guidCommand);
        return S_OK;
    }
    STDMETHODIMP QueryCommandStatus(OBCOMMANDSTATUS* status) override {
        // Read at the time of the call, so a test sets statusFlags before the page is printed or
        // closed.
        status->dwFlags = statusFlags;
        return S_OK;
    }

    ombrio::pages::PagePrinter& printer_;
    HWND page = nullptr;
    std::vector<HWND> parents;
    std::vector<std::string> parentClasses;
    std::vector<GUID> executed;
    HWND slotAnswer = nullptr;
    DWORD statusFlags = OBCS_ENABLED;
    bool failFirstCreation = false;
    int destructions = 0;
    // The first reference belongs to the test itself, so a balanced printer leaves the count at 1.
    long references = 1;
};

class PagePrinting : public testing::Test {
protected:
    void SetUp() override {
        RegisterPageClasses();
        pageMessages.clear();
    }
    void TearDown() override {
        // The list is empty unless a test set a picture folder, so otherwise nothing is removed.
        for (const std::string& picture : printer.Pictures())
            std::filesystem::remove(picture);
    }

    // The order of these members matters: the printer writes to the stream and the view refers to
    // the printer, so each is built after what it needs and destroyed before it. Pages have to be
    // closed before their view goes.
    std::ostringstream out;
    ombrio::pages::PagePrinter printer{out};
    FakeView view{printer};
};

TEST_F(PagePrinting, ShowsThePageInAnAreaOfItsOwnAndPrintsItsWindowsAndEntries) {
    // "Save" has to match the entry "&Save", while no entry matches "Refresh". The latter alone
    // makes CommandsFailed true, although "Save" ran with S_OK.
    printer.SetCommands({L"Save", L"Refresh"});
    printer.PrintPage(static_cast<IobItemView2*>(&view));
    const std::string text = out.str();
    const std::string expected[] = {
        "Page 1: \"ADC Settings\" view {3C5D7E9F-1A2B-4C3D-8E4F-5A6B7C8D9E0F},0 flags 2\n",
        "  CreateViewWindow: S_OK\n",
        "  Windows:\n    FakePage id 77 (0, 0, 640, 480) \"ADC page\"",
        "\n      FakeGroup id 1001 (20, 30, 70, 70) \"Limits\"",
        "  Toolbar (S_FALSE):\n    command \"&Save\" {2B9D0C11-7A65-4F1E-9C3B-0D8E6A5F4B21},0 state 2",
        "  Menu (E_NOINTERFACE): none\n",
        "Page 1 \"ADC Settings\": running \"Save\"\nPage 1 \"ADC Settings\": ran \"Save\": S_OK\n",
        "  DestroyViewWindow: S_OK\n",
    };
    // Each part is searched for on its own, so this checks that the parts are present but not
    // their order.
    for (const std::string& part : expected)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
    EXPECT_NE(text.find("No page offers \"Refresh\"\n"), std::string::npos)
        << "a command the page does not offer is not run, and named";
    EXPECT_TRUE(printer.CommandsFailed());
    ASSERT_EQ(view.executed.size(), 1u);
    EXPECT_EQ(view.executed[0], kSave.guidCommand);
    ASSERT_FALSE(view.parents.empty());
    EXPECT_EQ(view.parentClasses[0], "OmbrioPageArea");
    EXPECT_EQ(view.destructions, 1);
    EXPECT_FALSE(IsWindow(view.parents[0])) << "the page area goes with the page";
    EXPECT_EQ(view.references, 1) << "the printer keeps no reference";
}

// As Ombrio asks before it runs an entry: a command whose status is disabled at that moment is not run.
TEST_F(PagePrinting, RunsNoCommandThatIsDisabled) {
    // The toolbar entry is the same as in the test above; only the answer of QueryCommandStatus
    // differs, so it is this answer that must stop the command.
    view.statusFlags = OBCS_DISABLED;
    printer.SetCommands({L"Save"});
    printer.PrintPage(static_cast<IobItemView2*>(&view));
    EXPECT_NE(out.str().find("Page 1 \"ADC Settings\": not run \"Save\": the entry is disabled\n"),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(view.executed.empty());
    EXPECT_TRUE(printer.CommandsFailed());
}

TEST_F(PagePrinting, WritesAPictureOfThePagesPixels) {
    printer.SetPictureFolder(std::filesystem::temp_directory_path().string());
    printer.PrintPage(static_cast<IobItemView2*>(&view));
    ASSERT_EQ(printer.Pictures().size(), 1u);
    const std::string& path = printer.Pictures()[0];
    EXPECT_NE(path.find("page-1-ADC_Settings.png"), std::string::npos) << path;
    EXPECT_NE(out.str().find("  Picture: " + path + "\n"), std::string::npos);

    png_image image{};
    // libpng's simplified reader needs the version set and the rest of the structure zero before
    // it begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    EXPECT_EQ(image.width, 640u) << "the page fills its area";
    EXPECT_EQ(image.height, 480u);
    // The format has to be set before PNG_IMAGE_SIZE is used, since the size depends on it: 640 *
    // 480 * 3 = 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    auto pixel = [&](int x, int y) {
        // Rows follow each other without padding, as the row stride of 0 asks for. Pixel (20, 30)
        // starts at 3 * (30 * 640 + 20) = 57660.
        const size_t at = 3 * (static_cast<size_t>(y) * 640 + static_cast<size_t>(x));
        return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
    };
    EXPECT_EQ(pixel(5, 5), kPageColor);
    EXPECT_EQ(pixel(199, 99), kPageColor);
    EXPECT_EQ(pixel(20, 30), kGroupColor) << "the child is drawn over its page";
    // Right and bottom edges are exclusive: the group covers x 20 to 69 and y 30 to 69, so (69,
    // 69) is its last pixel and (70, 70) is page again.
    EXPECT_EQ(pixel(69, 69), kGroupColor);
    EXPECT_EQ(pixel(70, 70), kPageColor);
}

TEST_F(PagePrinting, CreatesTheWindowOfAViewThatAsksForIt) {
    // The first creation fails, so FillToolbar finds no page and calls EnsureViewWindow, which
    // leads to the second CreateViewWindow. Two attempts yield one window and therefore one
    // destruction.
    view.failFirstCreation = true;
    printer.PrintPage(static_cast<IobItemView2*>(&view));
    const std::string text = out.str();
    EXPECT_NE(text.find("  CreateViewWindow: E_FAIL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  (the view asked for its window: S_OK)\n"), std::string::npos) << text;
    ASSERT_GE(view.parents.size(), 2u);
    EXPECT_EQ(view.parents[1], view.parents[0]) << "in the page area";
    EXPECT_EQ(view.slotAnswer, view.parents[0]) << "the area is answered as the parent";
    EXPECT_EQ(view.destructions, 1);
}

TEST_F(PagePrinting, LeavesRequestsOfViewsItDoesNotShowAlone) {
    // The printer has no page open, so the slot must come back unchanged and still with S_OK. A
    // null slot is accepted in the same way.
    void* slot = static_cast<IobToolbar*>(&view);
    EXPECT_EQ(printer.EnsureViewWindow(&slot), S_OK);
    EXPECT_EQ(slot, static_cast<void*>(static_cast<IobToolbar*>(&view)));
    EXPECT_TRUE(view.parents.empty());
    EXPECT_EQ(printer.EnsureViewWindow(nullptr), S_OK);
}

TEST_F(PagePrinting, AsksOnlyItemsForTheirPages) {
    // The fake view refuses the item interface in QueryInterface, so OpenPages must stop before
    // any page is opened.
    EXPECT_EQ(printer.OpenPages(static_cast<IobItemView2*>(&view)), E_NOINTERFACE);
    EXPECT_EQ(out.str(), "Pages: the item offers no item interface\n");
}

// Two items' pages open at once: the messages of an item reach its pages only, while they are open, and
// what the user types stays in the pages until they close.
TEST_F(PagePrinting, OpenPagesHearTheMessagesOfTheirItemAndWhatTheUserTypes) {
    constexpr GUID kFirstItem = GuidFromText("{1F000000-0000-0000-0000-000000000001}");
    constexpr GUID kSecondItem = GuidFromText("{1F000000-0000-0000-0000-000000000002}");
    // This view is a local and goes before the fixture's printer, so ClosePages has to run within
    // the test.
    FakeView other{printer};
    printer.OpenPage(static_cast<IobItemView2*>(&view), kFirstItem);
    printer.OpenPage(static_cast<IobItemView2*>(&other), kSecondItem);
    ASSERT_TRUE(IsWindow(view.page));
    ASSERT_TRUE(IsWindow(other.page));
    EXPECT_EQ(printer.SendToPagesOf(kFirstItem, WM_USER + 1, 0, 0), 1u);
    EXPECT_EQ(printer.SendToPagesBeside(other.page, WM_USER + 2, 0, 0), 1u);
    EXPECT_EQ(
        printer.SendToPagesOf(GuidFromText("{1F000000-0000-0000-0000-000000000003}"), WM_USER + 3, 0, 0), 0u);
    // Comparing the whole list also shows that no message arrived twice or at the other item's
    // page, and that the one for the unknown item went nowhere.
    EXPECT_EQ(pageMessages,
              (std::vector<std::pair<HWND, UINT>>{{view.page, WM_USER + 1}, {other.page, WM_USER + 2}}));
    EXPECT_EQ(printer.TypeInto("", 1001, "Fast limits").pages, 2) << "both pages have the control";
    // Overwrites the text just typed into the second page, so page 1 ends with "Fast limits" and
    // page 2 with "Slow limits".
    EXPECT_EQ(printer.TypeInto("2", 1001, "Slow limits").pages, 1) << "the second page, by its number";
    EXPECT_EQ(printer.TypeInto("Other Settings", 1001, "x").pages, 0) << "no page of that name";
    EXPECT_EQ(printer.TypeInto("", 4711, "nowhere").pages, 0);
    printer.ClosePages();
    // Taken after ClosePages, since closing is what prints the pages with the typed texts in them.
    const std::string text = out.str();
    EXPECT_NE(text.find("Page 1 \"ADC Settings\": control 1001 set to \"Fast limits\"\n"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find("Page 2 \"ADC Settings\" as it is left:\n    FakePage id 77 (0, 0, 640, 480) \"ADC page\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("      FakeGroup id 1001 (20, 30, 70, 70) \"Fast limits\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("      FakeGroup id 1001 (20, 30, 70, 70) \"Slow limits\""), std::string::npos)
        << text;
    EXPECT_EQ(view.destructions + other.destructions, 2);
    EXPECT_EQ(printer.SendToPagesOf(kFirstItem, WM_USER + 1, 0, 0), 0u) << "a closed page";
}

} // namespace
