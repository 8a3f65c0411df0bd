/*
 * Hosts the provider's Create New wizard without a real property sheet: it begins the wizard for
 * the first entry, shows its pages in one area window and asks for a button on each. RunPages
 * keeps the visited pages as a stack, Next pushing and Back popping. The pages talk to a single
 * PageSite, and Activate moves what a page told it into that page's ShownPage. The reference to a
 * next page travels by hand from the site to ShownPage and on to the new stack entry, so each step
 * must empty the place it took it from.
 */
#include "create_new_dialog.h"

#include "guid_text.h"
#include "host_services.h"

#include <atlbase.h>
#include <obcreatenew.h>
#include <pages/text.h>
#include <prsht.h>
#include <standin/driver.h>
#include <standin/guid_text.h>
#include <standin/responder.h>
#include <standin/user32.h>

#include <afxres.h>

#include <string>
#include <vector>

namespace ombrio {

using standin::GuidFromText;

// The extern declaration in the header gives this constant external linkage; without that include
// it would be local to this source file.
const GUID kMotionDevicesCategory = GuidFromText("{76EBE674-97A2-4B83-98CB-387D1B9E7C56}");

namespace {

constexpr char kAreaClass[] = "OmbrioCreateNewArea";
constexpr int kAreaWidth = 520;
constexpr int kAreaHeight = 320;
// The button sets of Ombrio's page site: what the page lets the user press.
constexpr DWORD kNextAllowed = 0x04;
constexpr DWORD kFinishAllowed = 0x10;
// The interrupt of the driver's address arrays that stands for none.
constexpr ULONG kNoInterrupt = 0x0BAD;

using pages::Narrow;
using pages::ResultText;

// The site of the running wizard's pages: the page that follows the shown one, and its buttons.
class PageSite : public HostObject<IobCreateNewPageSite> {
public:
    ~PageSite() { Forget(); }
    // The new page gets its reference before the old one is let go, so naming the same page twice
    // cannot destroy it in between. Null just clears the choice.
    STDMETHODIMP SetNextPage(IobCreateNewPage* page) override {
        if (page)
            page->AddRef();
        Forget();
        next = page;
        return S_OK;
    }
    STDMETHODIMP SetWizardButtons(DWORD value) override {
        buttons = value;
        return S_OK;
    }
    // The next page, with its reference, for the caller.
    IobCreateNewPage* TakeNext() {
        // The reference passes to the caller, and the site is emptied so that Forget does not
        // release it a second time.
        IobCreateNewPage* page = next;
        next = nullptr;
        return page;
    }
    void Forget() {
        if (next)
            next->Release();
        next = nullptr;
    }

    IobCreateNewPage* next = nullptr;
    DWORD buttons = 0;
};

// The next page is a plain pointer: copying or destroying this struct neither adds nor releases
// its reference. Activate, RunPages and Close do that by hand.
struct ShownPage {
    CComPtr<IobCreateNewPage> page;
    HWND window = nullptr;
    IobCreateNewPage* next = nullptr; // the page it named as its next one, with a reference
    DWORD buttons = 0;
};

HWND NewArea() {
    // The initializer of a static local runs once, so the window class is registered on the first
    // call only.
    static const bool registered = [] {
        WNDCLASSA areaClass{};
        areaClass.lpfnWndProc = DefWindowProcA;
        areaClass.lpszClassName = kAreaClass;
        return RegisterClassA(&areaClass) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, kAreaClass, "Create New", WS_POPUP | WS_VISIBLE, 0, 0, kAreaWidth, kAreaHeight,
                           nullptr, nullptr, nullptr, nullptr);
}

// The buttons the user may press on the page: Back after the first page, Next while the page has a
// next one and lets the user go on, Finish on the last page when it lets the user finish.
UINT WizardButtons(size_t index, const ShownPage& shown) {
    // Permission to finish also counts as permission to go on while a next page exists. For the
    // second page (index 1) with buttons 0x10, that gives Back and Next if it named a next page,
    // and Back and Finish if it did not.
    UINT buttons = index > 0 ? PSWIZB_BACK : 0;
    if (shown.next && (shown.buttons & (kNextAllowed | kFinishAllowed)))
        buttons |= PSWIZB_NEXT;
    if (!shown.next && (shown.buttons & kFinishAllowed))
        buttons |= PSWIZB_FINISH;
    return buttons;
}

void Activate(ShownPage& shown, PageSite& site, std::ostream& out, size_t index) {
    // Clearing the site first ensures that a page taken after OnActivate was named by this page
    // and not by one shown earlier. The buttons are not cleared, so a page that sets none is
    // recorded with the last value set.
    site.Forget();
    shown.page->OnActivate();
    if (shown.next)
        shown.next->Release();
    shown.next = site.TakeNext();
    shown.buttons = site.buttons;
    out << "Wizard page " << index + 1 << " activated (buttons " << shown.buttons << ")\n";
}

bool Show(ShownPage& shown, HWND area, PageSite& site, DWORD data, std::ostream& out, size_t index) {
    // The page gets its site and the wizard data before its window is created, so both are at hand
    // during CreatePage.
    shown.page->SetSite(static_cast<IobCreateNewPageSite*>(&site));
    shown.page->SetWizardData(data);
    const HRESULT hr = shown.page->CreatePage(area, &shown.window);
    if (FAILED(hr) || !IsWindow(shown.window)) {
        out << "Wizard page " << index + 1 << ": CreatePage " << ResultText(hr) << "\n";
        return false;
    }
    MoveWindow(shown.window, 0, 0, kAreaWidth, kAreaHeight, TRUE);
    ShowWindow(shown.window, SW_SHOW);
    Activate(shown, site, out, index);
    return true;
}

// The pages must let go of their site here, because it is a local object of RunPages and ends with
// that call.
void Close(std::vector<ShownPage>& pages) {
    for (ShownPage& shown : pages) {
        if (shown.next)
            shown.next->Release();
        shown.page->SetSite(nullptr);
    }
    pages.clear();
}

// The pages of the run until the user finishes or cancels; answers ID_WIZFINISH or IDCANCEL.
int RunPages(IobCreateNewPage* first, DWORD data, HWND area, std::ostream& out) {
    PageSite site;
    std::vector<ShownPage> pages;
    // This adds a reference for the stack entry, and the caller keeps its own.
    pages.push_back({first});
    if (!Show(pages.back(), area, site, data, out, 0)) {
        Close(pages);
        return IDCANCEL;
    }
    for (;;) {
        ShownPage& shown = pages.back();
        const size_t index = pages.size() - 1;
        standin::Prompt prompt{standin::PromptKind::Wizard,
                               area,
                               "Virtual Axivane Devices, page " + std::to_string(index + 1),
                               "Create New",
                               WizardButtons(index, shown),
                               ""};
        prompt.window = shown.window;
        const int button = standin::Ask(prompt).result;
        // The results of both calls are printed only; a failure does not stop the move to the next
        // page or the finish.
        if (button == ID_WIZNEXT || button == ID_WIZFINISH) {
            out << "Wizard page " << index + 1 << ": FinishPage " << ResultText(shown.page->OnFinishPage())
                << ", SavePageData " << ResultText(shown.page->StoreSelection()) << "\n";
        }
        if (button == ID_WIZNEXT && shown.next) {
            ShowWindow(shown.window, SW_HIDE);
            // The pointer is taken out before push_back, which may move the elements and leave the
            // reference to the shown page dangling. Attach then takes over the existing reference
            // without adding one.
            IobCreateNewPage* next = shown.next;
            shown.next = nullptr;
            pages.push_back({});
            pages.back().page.Attach(next);
            if (!Show(pages.back(), area, site, data, out, index + 1))
                break;
        } else if (button == ID_WIZBACK && index > 0) {
            DestroyWindow(shown.window);
            pages.pop_back();
            ShowWindow(pages.back().window, SW_SHOW);
            // The earlier page gave its next page away when Next was pressed, so it has to be
            // activated again to name one.
            Activate(pages.back(), site, out, pages.size() - 1);
        } else {
            // Next without a next page and Back on the first page end the run here too, and count
            // as a cancel.
            Close(pages);
            return button == ID_WIZFINISH ? ID_WIZFINISH : IDCANCEL;
        }
    }
    Close(pages);
    return IDCANCEL;
}

void PrintBoards(std::ostream& out) {
    // The stream keeps its number base, so without the switch back to decimal the id of the next
    // board would be printed in hexadecimal.
    out << "Driver boards:\n";
    for (const standin::driver::Board& board : standin::driver::Boards())
        out << "  board " << board.id << ": type " << board.type << (board.isVirtual ? ", virtual" : "")
            << ", I/O base 0x" << std::hex << board.ioBase << std::dec << ", "
            << (board.interrupt == kNoInterrupt ? std::string("no interrupt")
                                                : "interrupt " + std::to_string(board.interrupt))
            << "\n";
}

} // namespace

HRESULT RunCreateNew(IobProvider* provider, std::ostream& out) {
    BVIM record{};
    record.cbSize = sizeof record;
    record.guidType = kMotionDevicesCategory;
    CComPtr<IUnknown> item;
    HRESULT hr = provider->CreateItem(&record, nullptr, &item);
    CComQIPtr<IobCreateNewWizard2> wizard(item);
    out << "Create New for the category " << GuidText(kMotionDevicesCategory) << ":";
    if (hr != S_OK || !wizard) {
        out << " the provider has no wizard (" << ResultText(hr) << ")\n";
        // Success without a wizard interface is turned into an error, so the caller does not take
        // it for a finished run.
        return hr == S_OK ? E_NOINTERFACE : hr;
    }
    ULONG count = 0;
    OBCREATENEWENTRY* entries = nullptr;
    hr = wizard->GetEntries(kMotionDevicesCategory, &count, &entries);
    out << " " << count << " entries\n";
    for (ULONG i = 0; i < count; ++i)
        out << "  \"" << Narrow(entries[i].bstrName ? entries[i].bstrName : L"") << "\" creates "
            << GuidText(entries[i].guidType) << (entries[i].hIcon ? " icon" : "") << "\n";
    // The type is copied out before the entries are freed; the caller owns both the array and the
    // name strings in it.
    const GUID type = count ? entries[0].guidType : GUID_NULL;
    for (ULONG i = 0; i < count; ++i)
        SysFreeString(entries[i].bstrName);
    CoTaskMemFree(entries);
    if (FAILED(hr) || count == 0)
        return FAILED(hr) ? hr : S_FALSE;

    DWORD data = 0;
    CComPtr<IobCreateNewPage> first;
    hr = wizard->Begin(type, &data, &first);
    out << "Begin: " << ResultText(hr) << "\n";
    if (FAILED(hr) || !first)
        return FAILED(hr) ? hr : S_FALSE;
    HWND area = NewArea();
    const int ended = RunPages(first, data, area, out);
    first.Release();
    if (ended == ID_WIZFINISH) {
        hr = wizard->Finish(0, 0, 0, &record);
        out << "Finish: " << ResultText(hr) << "\n";
    } else {
        out << "Cancel: " << ResultText(wizard->Cancel(0)) << "\n";
        // A cancelled run is no failure, so the result of Cancel is printed but not returned. A
        // page that could not be shown ends the run this way as well.
        hr = S_OK;
    }
    DestroyWindow(area);
    PrintBoards(out);
    return hr;
}

} // namespace ombrio
