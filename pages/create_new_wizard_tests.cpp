/*
 * Plays the host to the Create New wizard: begins a run, gives each page its site and the run's
 * data word, shows it, finishes it, and ends the run. RecordingPageSite keeps the next pages and
 * button sets the pages ask for, while boards and address arrays are read back from the simulated
 * driver. Page two is reached only through the next page that page one gave the site. The
 * selection belongs to the run, so tests must read it before Finish or Cancel.
 */
#include "pages/create_new_wizard.h"
#include "pages/testing/page_fixture.h"
#include "pages/virtual_board_pages.h"

#include "core/page_messages.h"
#include "resources/wizard_controls.h"

#include <commctrl.h>
#include <htmlhelp.h>
#include <Quellant32.h>
#include <standin/advapi32.h>
#include <standin/user32.h>

namespace {

using namespace page_fixture;

constexpr GUID kMotionDevicesCategory = GuidFromText("{76EBE674-97A2-4B83-98CB-387D1B9E7C56}");
constexpr GUID kVirtualDevices = GuidFromText("{F2F2A584-9F90-4F42-8FD6-91B19548D7F1}");
// Stands for a type the wizard does not know, both as a category and as an item type.
constexpr GUID kOtherType = GuidFromText("{0BADC0DE-0000-4000-8000-000000000003}");

// The host's site of a running wizard's pages, which records what the pages ask of it.
class RecordingPageSite : public testing_support::FakeComObject<IobCreateNewPageSite> {
public:
    ~RecordingPageSite() {
        for (IobCreateNewPage* page : nextPages)
            page->Release();
    }
    // Holds a reference to a recorded page until the site is destroyed, so a test can show it
    // later.
    STDMETHODIMP SetNextPage(IobCreateNewPage* page) override {
        if (page)
            page->AddRef();
        nextPages.push_back(page);
        return S_OK;
    }
    STDMETHODIMP SetWizardButtons(DWORD buttons) override {
        // The parameter hides the member of the same name, hence the this->.
        this->buttons.push_back(buttons);
        return S_OK;
    }
    std::vector<IobCreateNewPage*> nextPages;
    std::vector<DWORD> buttons;
};

class CreateNewWizardTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // With no outer object the wizard stands alone. It is created with a count of zero, so the
        // AddRef below makes the test its owner.
        ASSERT_EQ(CComPolyObject<CMotionDeviceCreateNewWizard>::CreateInstance(nullptr, &object), S_OK);
        object->AddRef();
        // Points at the C++ object inside the COM wrapper, which gives access to Selection(). It
        // is borrowed and goes with the wrapper.
        wizard = &object->m_contained;
    }
    void TearDown() override {
        // The pages go first, since the data word they were given points into the wizard's run.
        for (IobCreateNewPage* page : pages)
            page->Release();
        object->Release();
        PageFixture::TearDown();
    }
    // Begins a run and shows page one in the top window.
    HWND BeginRun() {
        IobCreateNewPage* first = nullptr;
        // The word lands in the fixture's data member, from which ShowPage passes it to the pages
        // of this run.
        EXPECT_EQ(wizard->Begin(kVirtualDevices, &data, &first), S_OK);
        EXPECT_NE(first, nullptr);
        return first ? ShowPage(first) : nullptr;
    }
    // Takes over the caller's reference, which TearDown releases. The page gets its site and data
    // before its window is created, and is activated once the window has its size.
    HWND ShowPage(IobCreateNewPage* page) {
        pages.push_back(page);
        page->SetSite(&site);
        page->SetWizardData(data);
        HWND window = nullptr;
        EXPECT_EQ(page->CreatePage(top.m_hWnd, &window), S_OK);
        MoveWindow(window, 0, 0, 500, 300, TRUE);
        page->OnActivate();
        return window;
    }
    // Page one's next page, shown.
    HWND ShowPageTwo() {
        EXPECT_FALSE(site.nextPages.empty());
        IobCreateNewPage* next = site.nextPages.back();
        // The site keeps its own reference, and ShowPage takes one over, so a second is needed
        // here.
        next->AddRef();
        return ShowPage(next);
    }
    static void ChooseModel(HWND page, int row) {
        HWND list = Control(page, IDC_WIZARD_MODELS);
        // A list box sends no LBN_SELCHANGE when its selection is set by message, so the
        // notification is sent by hand for the dialog to notice the choice.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageA(DialogOf(page), WM_COMMAND, MAKEWPARAM(IDC_WIZARD_MODELS, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    static std::string Range(HWND page) {
        char text[64] = {};
        LVITEMA item{};
        // Reads the first row's second column, where the page shows the range.
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(Control(page, IDC_WIZARD_RESOURCES), LVM_GETITEMTEXTA, 0,
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The driver's three arrays have 32 slots each; a board's slot is its ID minus one.
    static std::array<std::array<USHORT, 32>, 3> AddressArrays() {
        std::array<std::array<USHORT, 32>, 3> arrays{};
        quel_read_addr_arrays(arrays[0].data(), arrays[1].data(), arrays[2].data(), 32);
        return arrays;
    }

    CComPolyObject<CMotionDeviceCreateNewWizard>* object = nullptr;
    CMotionDeviceCreateNewWizard* wizard = nullptr;
    RecordingPageSite site;
    DWORD data = 0;
    std::vector<IobCreateNewPage*> pages;
};

TEST_F(CreateNewWizardTest, TheModuleOffersItsEntryOnlyUnderTheMotionDevicesCategory) {
    ULONG count = 0;
    OBCREATENEWENTRY* entries = nullptr;
    ASSERT_EQ(wizard->GetEntries(kMotionDevicesCategory, &count, &entries), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::wstring(entries[0].bstrName), L"Virtual Axivane Devices");
    EXPECT_NE(entries[0].hIcon, nullptr);
    EXPECT_EQ(entries[0].guidType, kVirtualDevices);
    EXPECT_EQ(entries[0].guidSecond, GUID_NULL);
    EXPECT_EQ(entries[0].dwWordA, 1u);
    EXPECT_EQ(entries[0].dwFlags, 4u);
    // The caller owns both the name and the entry array.
    SysFreeString(entries[0].bstrName);
    CoTaskMemFree(entries);
    ASSERT_EQ(wizard->GetEntries(kOtherType, &count, &entries), S_OK);
    // The count still holds 1 from the call before, so this shows that an empty answer resets it.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(entries, nullptr);
}

TEST_F(CreateNewWizardTest, ARunOfAnotherTypeHasNoPageAndNoSelection) {
    // A pointer that is not null and a word of 77 show the difference: Begin clears the page but
    // leaves the word alone.
    IobCreateNewPage* first = reinterpret_cast<IobCreateNewPage*>(1);
    data = 77;
    EXPECT_EQ(wizard->Begin(kOtherType, &data, &first), S_OK);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(data, 77u);
    EXPECT_EQ(wizard->Selection(), nullptr);
}

// Page one adds a virtual Q658, page two gives it the first free input/output range, and finishing the
// run tells the host that the category changed.
TEST_F(CreateNewWizardTest, ARunAddsTheChosenVirtualBoardAndGivesItItsResources) {
    HWND one = BeginRun();
    EXPECT_EQ(site.buttons, std::vector<DWORD>{56}) << "page one may finish";
    EXPECT_EQ(SendMessageA(Control(one, IDC_WIZARD_MODELS), LB_GETCOUNT, 0, 0), 4);
    ASSERT_EQ(site.nextPages.size(), 1u);
    // Row and item data are different numbers: row 2 carries item data 1, and the driver gets a
    // board of type 34.
    ChooseModel(one, 2);
    EXPECT_EQ(pages[0]->OnFinishPage(), S_OK);
    EXPECT_EQ(pages[0]->StoreSelection(), S_OK);
    CreateNewSelection* selection = wizard->Selection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->selectedRow, 2u);
    EXPECT_EQ(selection->itemData, 1u);
    std::optional<standin::driver::Board> added =
        standin::driver::FindBoard(static_cast<int>(selection->boardId));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->type, 34u);
    EXPECT_TRUE(added->isVirtual);

    HWND two = ShowPageTwo();
    EXPECT_EQ(site.buttons.back(), 56u);
    // A range is eight ports wide, from 0x3E0 to 0x3E0 + 7.
    EXPECT_EQ(Range(two), "3E0 - 3E7");
    EXPECT_EQ(pages[1]->OnFinishPage(), S_OK);
    const auto arrays = AddressArrays();
    // Board 1 would have slot 0. The range's base goes into the first array; the other two take
    // the same number, as 0x0BAD is 2989.
    const size_t slot = selection->boardId - 1;
    EXPECT_EQ(arrays[0][slot], 0x3E0);
    EXPECT_EQ(arrays[1][slot], 0x0BAD);
    EXPECT_EQ(arrays[2][slot], 2989);

    CBVIM category;
    category.guidType = kMotionDevicesCategory;
    // Counted before Finish, which opens the configuration and must give its reference back.
    const LONG configurations = store::ConfigurationReferences(L"local");
    host.calls.clear();
    EXPECT_EQ(wizard->Finish(0, 0, 0, &category), S_OK);
    ASSERT_EQ(HostCallsAt(33).size(), 1u);
    EXPECT_EQ(HostCallsAt(33)[0].code, kNotifyViewsChanged);
    EXPECT_EQ(HostCallsAt(33)[0].recordType, kMotionDevicesCategory);
    EXPECT_EQ(store::ConfigurationReferences(L"local"), configurations) << "the configuration is let go";
    EXPECT_EQ(wizard->Selection(), nullptr);
}

// Next, Back and Next finish page one again: the run keeps the board it added first.
TEST_F(CreateNewWizardTest, FinishingPageOneAgainAddsNoSecondBoard) {
    HWND one = BeginRun();
    const size_t boards = standin::driver::Boards().size();
    ChooseModel(one, 1);
    EXPECT_EQ(pages[0]->OnFinishPage(), S_OK);
    const ULONG added = wizard->Selection()->boardId;
    ASSERT_NE(added, 0u);
    // The selection already holds a board ID, so this second finish must leave both the driver's
    // boards and that ID alone.
    EXPECT_EQ(pages[0]->OnFinishPage(), S_OK);
    EXPECT_EQ(standin::driver::Boards().size(), boards + 1) << "one run, one board";
    EXPECT_EQ(wizard->Selection()->boardId, added);
}

TEST_F(CreateNewWizardTest, PageTwoOffersTheFirstRangeNoBoardUses) {
    // With 0x3E0 taken, the offer comes from the low end. 0x200 is taken too, so the next eight
    // ports, 0x208 to 0x20F, are offered.
    ASSERT_TRUE(standin::driver::AddBoard({.id = 1, .type = 31, .ioBase = 0x3E0}));
    ASSERT_TRUE(standin::driver::AddBoard({.id = 3, .type = 31, .ioBase = 0x200}));
    BeginRun();
    HWND two = ShowPageTwo();
    EXPECT_EQ(Range(two), "208 - 20F");
}

TEST_F(CreateNewWizardTest, ABoardIdAboveTheSlotsWritesTheArraysBackUnchanged) {
    ASSERT_TRUE(standin::driver::AddBoard({.id = 4, .type = 31, .ioBase = 0x280, .interrupt = 5}));
    BeginRun();
    // ID 40 would need slot 39, but the arrays end at slot 31. The page still makes its one write,
    // with the contents it read.
    wizard->Selection()->boardId = 40;
    ShowPageTwo();
    const auto before = AddressArrays();
    standin::driver::ClearCalls();
    EXPECT_EQ(pages[1]->OnFinishPage(), S_OK);
    EXPECT_EQ(standin::driver::CallCount("quel_write_addr_arrays"), 1u);
    EXPECT_EQ(AddressArrays(), before);
}

TEST_F(CreateNewWizardTest, ChangeSettingsTakesTheRangeChosenAndACancelLeavesTheRow) {
    BeginRun();
    HWND two = ShowPageTwo();
    HWND button = Control(two, IDC_WIZARD_CHANGE_SETTINGS);
    // The answer is set before the click, because the settings dialog runs inside the SendMessage
    // and has to find it waiting.
    responder.DialogAnswer(IDCANCEL);
    SendMessageA(DialogOf(two), WM_COMMAND, MAKEWPARAM(IDC_WIZARD_CHANGE_SETTINGS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(Range(two), "3E0 - 3E7");
    // Types a new base and accepts, so the row must show 0x300 to 0x307.
    responder.DialogAction([](const standin::Prompt& prompt) {
        SetWindowTextA(GetDlgItem(prompt.window, standin::config::kIoBaseEdit), "0x300");
        return IDOK;
    });
    SendMessageA(DialogOf(two), WM_COMMAND, MAKEWPARAM(IDC_WIZARD_CHANGE_SETTINGS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(Range(two), "300 - 307");
}

// At least as wide as its content, page two stretches its list and keeps the Change Settings button's
// right edge on the list's, inside the page.
TEST_F(CreateNewWizardTest, TheChangeSettingsButtonFollowsTheListsRightEdge) {
    BeginRun();
    HWND two = ShowPageTwo();
    // Taken before any resizing, as the measure for the button's size and top, which must not
    // change.
    const CRect designed = RectInParent(Control(two, IDC_WIZARD_CHANGE_SETTINGS));
    for (int width : {450, 520, 700}) {
        MoveWindow(two, 0, 0, width, 300, TRUE);
        const CRect list = RectInParent(Control(two, IDC_WIZARD_RESOURCES));
        const CRect button = RectInParent(Control(two, IDC_WIZARD_CHANGE_SETTINGS));
        // The right margin equals the left one: with a left edge of 10, a width of 520 would put
        // the right edge at 510.
        EXPECT_EQ(list.right, width - list.left) << width;
        EXPECT_EQ(button.right, list.right) << width;
        EXPECT_EQ(button.Width(), designed.Width()) << width;
        EXPECT_EQ(button.Height(), designed.Height()) << width;
        EXPECT_EQ(button.top, designed.top) << width;
    }
}

TEST_F(CreateNewWizardTest, ADriverThatAddsNoBoardIsReportedAndTheWizardGoesOn) {
    const struct {
        LONG status;
        const char* text;
    } cases[] = {
        {QUEL_E_BOARD_NOT_ANSWERING, "there are already the maximum number of devices"},
        {QUEL_E_BAD_PARAMETER, "driver support has not been installed"},
    };
    // One run serves both refusals. The board ID stays 0 after the first, so finishing the page
    // again asks the driver once more.
    BeginRun();
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.status);
        standin::driver::InjectFault({.function = "quel_add_board", .status = refusal.status});
        responder.MessageBoxAnswer(IDOK);
        EXPECT_EQ(pages[0]->OnFinishPage(), S_OK);
        const std::vector<standin::Prompt> boxes = responder.PromptsOf(standin::PromptKind::MessageBox);
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find(refusal.text), std::string::npos) << boxes.back().text;
        EXPECT_EQ(boxes.back().style & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(wizard->Selection()->boardId, 0u);
    }
}

TEST_F(CreateNewWizardTest, PageOneTurnsTheDialogsWishesIntoTheSitesButtonSets) {
    BeginRun();
    auto* page = static_cast<CComObject<CobCreateNewPage<CAddMotionDeviceOne>>*>(pages[0]);
    const struct {
        int code;
        BOOL enable;
        std::vector<DWORD> sent;
    } cases[] = {{4, TRUE, {44}}, {4, FALSE, {40}}, {16, TRUE, {56}}, {16, FALSE, {40}}, {8, TRUE, {}}};
    for (const auto& wish : cases) {
        // Drops what the page sent on activation or for the wish before.
        site.buttons.clear();
        page->GetPageWindow()->EnableWizardButtons(wish.code, wish.enable);
        EXPECT_EQ(site.buttons, wish.sent) << wish.code << " " << wish.enable;
    }
}

// A run ends with Finish or Cancel, whatever the store answers; a second Begin replaces an open run.
TEST_F(CreateNewWizardTest, EveryEndOfARunFreesItsSelection) {
    BeginRun();
    EXPECT_EQ(wizard->Cancel(0), E_NOTIMPL);
    EXPECT_EQ(wizard->Selection(), nullptr);
    BeginRun();
    // Begins again without ending the first run, which must leave the wizard with a selection.
    BeginRun();
    EXPECT_NE(wizard->Selection(), nullptr);
    CBVIM unreachable;
    unreachable.bstrMachine = SysAllocString(L"NOWHERE");
    host.calls.clear();
    // The failure is returned and shown in a message box, the host hears of no change, and the run
    // is gone all the same.
    EXPECT_TRUE(FAILED(wizard->Finish(0, 0, 0, &unreachable)));
    ASSERT_EQ(HostCallsAt(5).size(), 1u);
    EXPECT_EQ(HostCallsAt(5)[0].text, L"Could not connect to storage, failed to create new object");
    EXPECT_TRUE(HostCallsAt(33).empty());
    EXPECT_EQ(wizard->Selection(), nullptr);
}

// F1 on page one opens the module's help file at the wizard's context.
TEST_F(CreateNewWizardTest, HelpOnPageOneOpensTheHelpFileAtItsContext) {
    standin::SetRegistryString(HKEY_CLASSES_ROOT,
                               "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", "",
                               standin::ToWindowsPath(HELP_CONTROL_FILE));
    HWND one = BeginRun();
    // Set before F1 is pressed, so that the help call finds its answer. Just one help request may
    // follow, for context 7.
    responder.HelpAnswer(IDOK);
    standin::PressHelp(DialogOf(one));
    const std::vector<standin::Prompt> help = responder.PromptsOf(standin::PromptKind::Help);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].path, kHelpFile);
    EXPECT_EQ(help[0].style, UINT(HH_HELP_CONTEXT));
    EXPECT_EQ(help[0].data, 7u);
}

} // namespace
