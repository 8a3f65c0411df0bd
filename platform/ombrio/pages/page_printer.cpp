/*
 * Plays the host for property pages: asks an item for its views, opens each in an area window of
 * its own, and prints its windows and the entries it offers. Pages then stay in open_, where they
 * can be typed into or sent messages, until ClosePages runs the wanted commands on them, takes
 * their pictures and destroys them. Items are kept beside them so that a requested refresh can ask
 * for further views. While a page is being opened or closed, shown_ points to it, which lets
 * EnsureViewWindow recognise a view asking for its own window.
 */
#include "page_printer.h"

#include "control_work.h"
#include "entry_list.h"
#include "page_picture.h"
#include "text.h"
#include "window_contents.h"

#include <standin/user32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>

namespace ombrio::pages {

namespace {

constexpr int kAreaWidth = 640;
constexpr int kAreaHeight = 480;
const char kAreaClass[] = "OmbrioPageArea";

void RegisterAreaClass() {
    // Registered once per process, on the first page; later calls find the static already set.
    static const bool registered = [] {
        WNDCLASSA areaClass{};
        areaClass.lpfnWndProc = DefWindowProcA;
        areaClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        areaClass.lpszClassName = kAreaClass;
        return RegisterClassA(&areaClass) != 0;
    }();
    (void)registered;
}

// Ombrio's message loop, run between the user's actions: the messages the pages posted, and what
// those post in turn (painting is the printer's own). Bounded, so that a page that keeps posting
// cannot hold the host.
void PumpMessages() {
    constexpr int kMostMessages = 10000;
    MSG message;
    for (int handled = 0; handled < kMostMessages; ++handled) {
        // The two ranges leave out just WM_PAINT, which stays in the queue. The upper range is
        // tried only when the lower one is empty, and the loop ends when both are.
        if (!PeekMessageA(&message, nullptr, 0, WM_PAINT - 1, PM_REMOVE) &&
            !PeekMessageA(&message, nullptr, WM_PAINT + 1, 0xFFFF, PM_REMOVE))
            return;
        DispatchMessageA(&message);
    }
}

// The caller owns the reference in the answer and must release it; null means the interface is not
// offered. `object` itself must not be null.
template <class I> I* Query(IUnknown* object) {
    I* answer = nullptr;
    if (FAILED(object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&answer))))
        return nullptr;
    return answer;
}

// The fill of interface I through the view, or E_NOINTERFACE when the view does not offer it.
template <class I>
HRESULT FillThrough(IUnknown* view, HRESULT (STDMETHODCALLTYPE I::*fill)(DWORD, IobEntryList*),
                    EntryList& list) {
    // The member pointer picks the fill method, so one template serves the four kinds of list. The
    // interface is held only for the call.
    I* face = Query<I>(view);
    if (!face)
        return E_NOINTERFACE;
    const HRESULT hr = (face->*fill)(0, &list);
    face->Release();
    return hr;
}

template <class Named> std::wstring NameOf(Named* named) {
    BSTR name = nullptr;
    // A name that was not supplied leaves the pointer null and gives an empty text; freeing a null
    // BSTR is allowed.
    named->GetName(&name);
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    return text;
}

// The page's name reduced to letters, digits, '-' and '_' for a file name.
std::string FileNamePart(const std::wstring& name) {
    std::string part;
    // The test for ASCII comes first because isalnum is defined only for values that fit an
    // unsigned char. "Axis 1/2" becomes "Axis_1_2", and an empty name becomes "page".
    for (wchar_t c : name)
        part += c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == L'-' || c == L'_')
                    ? static_cast<char>(c)
                    : '_';
    return part.empty() ? "page" : part;
}

void PrintIndented(std::ostream& out, const std::string& text, const std::string& indent) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out << indent << line << "\n";
}

} // namespace

struct PagePrinter::FilledList {
    std::unique_ptr<EntryList> list;
};

// An open page: its view (one reference), its item's identity and object id, its area and window,
// and the lists of entries it offered.
struct PagePrinter::OpenView {
    IobItemView* view = nullptr;
    // The view's IUnknown, with a reference of its own. COM gives one object one such pointer, so
    // comparing it tells whether two interfaces belong to the same view.
    IUnknown* identity = nullptr;
    GUID itemObject{};
    OBVIEWID id{};
    int number = 0;
    std::wstring name;
    HWND area = nullptr;
    HWND window = nullptr;
    std::vector<FilledList> lists;
};

PagePrinter::PagePrinter(std::ostream& out) : out_(out) {}

PagePrinter::~PagePrinter() {
    ClosePages();
}

bool PagePrinter::ShowsPagesOf(const std::wstring& itemName) {
    const auto named = std::find(itemNames_.begin(), itemNames_.end(), itemName);
    // With no names given, every item is shown; with names, only those listed. A match is also
    // marked, for ItemsNotFound to read later.
    if (named == itemNames_.end())
        return itemNames_.empty();
    itemFound_[static_cast<size_t>(named - itemNames_.begin())] = true;
    return true;
}

std::vector<std::wstring> PagePrinter::ItemsNotFound() const {
    std::vector<std::wstring> missing;
    for (size_t i = 0; i < itemNames_.size(); ++i)
        if (!itemFound_[i] && std::find(missing.begin(), missing.end(), itemNames_[i]) == missing.end())
            missing.push_back(itemNames_[i]);
    return missing;
}

HRESULT PagePrinter::OpenPages(IUnknown* item) {
    const HRESULT hr = OpenViews(item, false);
    // Pages may ask for a refresh while they are being created; those requests are served here,
    // once the first views are open. The result is still that of the first opening.
    RefreshNodes();
    return hr;
}

// With onlyNew, views whose id is already open for this item are released and skipped; without it,
// every view is opened. The returned array and the references in it belong to this method, which
// releases the views one by one and then frees the array.
HRESULT PagePrinter::OpenViews(IUnknown* item, bool onlyNew) {
    IobItemUI* itemUI = item ? Query<IobItemUI>(item) : nullptr;
    if (!itemUI) {
        out_ << "Pages: the item offers no item interface\n";
        ++failures_;
        return E_NOINTERFACE;
    }
    IUnknown** views = nullptr;
    ULONG count = 0;
    GUID itemObject{};
    itemUI->GetID(&itemObject);
    const HRESULT hr = itemUI->GetViews(OBVIEW_PROPERTYPAGE, &views, &count);
    if (FAILED(hr)) {
        itemUI->Release();
        out_ << "Pages: " << ResultText(hr) << "\n";
        ++failures_;
        return hr;
    }
    // One reference per object id is kept beyond this call, because RefreshNodes has to ask the
    // item again; ClosePages releases it.
    if (std::none_of(items_.begin(), items_.end(),
                     [&](const auto& kept) { return kept.first == itemObject; })) {
        itemUI->AddRef();
        items_.emplace_back(itemObject, itemUI);
    }
    itemUI->Release();
    std::vector<IUnknown*> opened;
    for (ULONG i = 0; i < count; ++i) {
        bool shown = false;
        // A view without this interface has no id to compare and counts as new, so that OpenPage
        // can report it.
        if (IobItemView* view = onlyNew ? Query<IobItemView>(views[i]) : nullptr) {
            OBVIEWID id{};
            view->GetViewID(&id);
            view->Release();
            for (const std::unique_ptr<OpenView>& page : open_)
                shown = shown || (page->itemObject == itemObject && page->id.guidView == id.guidView &&
                                  page->id.ulWord == id.ulWord);
        }
        if (!shown)
            opened.push_back(views[i]);
        else
            views[i]->Release();
    }
    out_ << "Pages: " << opened.size() << (onlyNew ? " more" : "") << "\n";
    for (IUnknown* view : opened) {
        OpenPage(view, itemObject);
        // OpenPage has taken the references it needs, so the one from the array can go.
        view->Release();
    }
    CoTaskMemFree(views);
    return hr;
}

void PagePrinter::RequestRefresh(const GUID& itemObject) {
    // Only notes the wish: an object already waiting is not added again, and RefreshNodes does the
    // work at a point where opening pages is possible.
    if (std::find(refreshes_.begin(), refreshes_.end(), itemObject) == refreshes_.end())
        refreshes_.push_back(itemObject);
}

void PagePrinter::RefreshNodes() {
    // Opening a page can lead back here; the nested call returns and leaves its request to the
    // loop already running.
    if (refreshing_)
        return;
    refreshing_ = true;
    while (!refreshes_.empty()) {
        const GUID object = refreshes_.front();
        // Taken out before it is served, so that a request for the same object made meanwhile is
        // queued anew and not lost.
        refreshes_.erase(refreshes_.begin());
        const auto item = std::find_if(items_.begin(), items_.end(),
                                       [&](const auto& kept) { return kept.first == object; });
        // A request is dropped when the item was not kept or none of its pages has a live window.
        if (item == items_.end() || PagesOf(object).empty())
            continue;
        std::wstring name;
        if (IobItemUI* itemUI = Query<IobItemUI>(item->second)) {
            name = NameOf(itemUI);
            itemUI->Release();
        }
        out_ << "Node of \"" << Narrow(name) << "\" " << GuidText(object)
             << " refreshed: its views are asked for again\n";
        OpenViews(item->second, true);
    }
    refreshing_ = false;
}

void PagePrinter::OpenPage(IUnknown* viewObject, const GUID& itemObject) {
    // The newer interface is preferred and the older one is the fallback. The reference passes to
    // the page and is released in Close.
    IobItemView* view = Query<IobItemView2>(viewObject);
    if (!view)
        view = Query<IobItemView>(viewObject);
    // Counted even when the view cannot be opened, so that the number in the failure line is not
    // used again.
    ++pageNumber_;
    if (!view) {
        out_ << "Page " << pageNumber_ << ": no view interface\n";
        ++failures_;
        return;
    }
    auto page = std::make_unique<OpenView>();
    page->view = view;
    page->number = pageNumber_;
    page->name = NameOf(view);
    page->itemObject = itemObject;
    OBVIEWID& id = page->id;
    DWORD flags = 0;
    HICON image = nullptr;
    view->GetViewID(&id);
    view->GetFlags(&flags);
    view->GetImage(&image);
    out_ << "Page " << page->number << ": \"" << Narrow(page->name) << "\" view " << GuidText(id.guidView)
         << "," << id.ulWord << " flags " << flags << (image ? " icon" : "") << "\n";

    RegisterAreaClass();
    page->area = CreateWindowExA(0, kAreaClass, Narrow(page->name).c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                 kAreaWidth, kAreaHeight, nullptr, nullptr, nullptr, nullptr);
    page->identity = Query<IUnknown>(view);
    // Set before the window is created, because the view may ask for its window during that call
    // or while its lists are filled.
    shown_ = page.get();

    out_ << "  CreateViewWindow: ";
    const HRESULT created = view->CreateViewWindow(page->area, &page->window);
    out_ << ResultText(created) << "\n";
    // A success code without a live window counts as a failure too. The page is kept all the same,
    // and Close later gives up its view and area.
    if (FAILED(created) || !IsWindow(page->window))
        ++failures_;
    if (IsWindow(page->window)) {
        MoveWindow(page->window, 0, 0, kAreaWidth, kAreaHeight, TRUE);
        ShowWindow(page->window, SW_SHOW);
        // Lets the messages posted during creation take effect before the windows are described.
        PumpMessages();
        out_ << "  Windows:\n";
        PrintIndented(out_, DescribeWindowContents(page->window), "    ");
    }
    page->lists = PrintEntries(viewObject);
    shown_ = nullptr;
    open_.push_back(std::move(page));
}

PagePrinter::Typing PagePrinter::TypeInto(const std::string& page, unsigned controlId,
                                          const std::string& text) {
    Typing typing;
    for (const std::unique_ptr<OpenView>& open : open_) {
        // An empty `page` means all open pages; otherwise it is compared with the name and the
        // number, so "2" reaches page 2 as well as a page named "2".
        if (!IsWindow(open->window) ||
            (!page.empty() && page != Narrow(open->name) && page != std::to_string(open->number)))
            continue;
        const ControlWork work = WorkControl(open->window, controlId, text);
        // Pages lacking the control are passed over without a count, so typing.pages of 0 tells
        // the caller that nothing was reached.
        if (!work.found)
            continue;
        ++typing.pages;
        typing.refused = typing.refused || !work.done;
        out_ << "Page " << open->number << " \"" << Narrow(open->name) << "\": " << work.said << "\n";
        PumpMessages();
    }
    return typing;
}

std::string PagePrinter::PageOfWindow(HWND window) const {
    // Accepts the page's window itself or one nested in it at whatever depth; a null window
    // belongs to no page.
    for (const std::unique_ptr<OpenView>& open : open_)
        if (window && IsWindow(open->window) && (window == open->window || IsChild(open->window, window)))
            return "page " + std::to_string(open->number) + " \"" + Narrow(open->name) + "\"";
    return std::string();
}

std::vector<PagePrinter::OpenView*> PagePrinter::PagesOf(const GUID& itemObject) {
    // The pointers stay owned by open_ and are valid only until their page is closed.
    std::vector<OpenView*> pages;
    for (const std::unique_ptr<OpenView>& page : open_)
        if (page->itemObject == itemObject && itemObject != GUID{} && IsWindow(page->window))
            pages.push_back(page.get());
    return pages;
}

size_t PagePrinter::SendToPagesOf(const GUID& itemObject, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pages are collected before the first message goes out. The count returned is of the
    // pages addressed, whatever they answered.
    const std::vector<OpenView*> pages = PagesOf(itemObject);
    for (OpenView* page : pages)
        SendMessageA(page->window, message, wParam, lParam);
    return pages.size();
}

size_t PagePrinter::SendToPagesBeside(HWND pageWindow, UINT message, WPARAM wParam, LPARAM lParam) {
    // Expects the page's own window, not a control inside it. The message goes to all live pages
    // of the same item, the given one included.
    for (const std::unique_ptr<OpenView>& page : open_)
        if (pageWindow && page->window == pageWindow)
            return SendToPagesOf(page->itemObject, message, wParam, lParam);
    return 0;
}

void PagePrinter::ClosePages() {
    // Served first, so that pages opened by a waiting refresh are closed along with the others.
    RefreshNodes();
    // Each page stays open until it is closed itself: its commands still reach the pages not yet closed.
    const bool anyOpen = !open_.empty();
    // Blocks refreshes while pages are closing, since new pages would keep the loop from emptying
    // open_; requests made meanwhile are discarded below.
    refreshing_ = true;
    while (!open_.empty()) {
        Close(*open_.front());
        open_.erase(open_.begin());
    }
    refreshing_ = false;
    refreshes_.clear();
    for (const auto& [object, item] : items_)
        item->Release();
    items_.clear();
    // Without a page no command had a chance to be offered, so none is reported as missing.
    if (!anyOpen)
        return;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!commandOffered_[i]) {
            out_ << "No page offers \"" << Narrow(commands_[i]) << "\"\n";
            commandsFailed_ = true;
            // Marks the command as dealt with, so that a later ClosePages does not report it
            // again.
            commandOffered_[i] = true;
        }
}

void PagePrinter::Close(OpenView& page) {
    shown_ = &page;
    if (IsWindow(page.window)) {
        out_ << "Page " << page.number << " \"" << Narrow(page.name) << "\" as it is left:\n";
        PrintIndented(out_, DescribeWindowContents(page.window), "    ");
    }
    // The commands run even if the window is gone; the second description appears only when one
    // ran and there is still a window to describe.
    if (RunCommands(page) && IsWindow(page.window)) {
        out_ << "Page " << page.number << " \"" << Narrow(page.name) << "\" after its commands:\n";
        PrintIndented(out_, DescribeWindowContents(page.window), "    ");
    }
    HWND shown = nullptr;
    // Asks the view again for its window in the same area. The picture is taken of the handle it
    // gives now; if it gives none, the variable stays null and no picture is made.
    page.view->CreateViewWindow(page.area, &shown);
    if (!pictureFolder_.empty())
        WritePicture(shown, page.number, page.name);
    out_ << "  DestroyViewWindow: " << ResultText(page.view->DestroyViewWindow()) << "\n";
    // What the view posted while going away is handled while its area still exists; only then is
    // the area destroyed and the view released.
    PumpMessages();
    shown_ = nullptr;
    DestroyWindow(page.area);
    if (page.identity)
        page.identity->Release();
    page.view->Release();
}

void PagePrinter::PrintPage(IUnknown* view) {
    OpenPage(view);
    // Closes whatever pages are open, not just the one opened here.
    ClosePages();
}

std::vector<PagePrinter::FilledList> PagePrinter::PrintEntries(IUnknown* view) {
    struct Kind {
        const char* label;
        HRESULT (*fill)(IUnknown*, EntryList&);
    };
    // The order sets both the printed sequence and the search order in RunCommands: a text found
    // in the toolbar is taken before the same text in a menu.
    static const Kind kinds[] = {
        {"Toolbar",
         [](IUnknown* v, EntryList& l) { return FillThrough<IobToolbar>(v, &IobToolbar::FillToolbar, l); }},
        {"Menu", [](IUnknown* v, EntryList& l) { return FillThrough<IobMenu>(v, &IobMenu::FillMenu, l); }},
        {"Context menu",
         [](IUnknown* v, EntryList& l) {
             return FillThrough<IobPopupMenu>(v, &IobPopupMenu::FillPopupMenu, l);
         }},
        {"Status texts",
         [](IUnknown* v, EntryList& l) {
             return FillThrough<IobStatusbar>(v, &IobStatusbar::FillStatusbar, l);
         }},
    };
    std::vector<FilledList> lists;
    for (const Kind& kind : kinds) {
        // Held by pointer because an EntryList cannot be copied and its level objects refer back
        // to it, so its address must not change. A kind that the view lacks still adds an empty
        // list.
        auto list = std::make_unique<EntryList>();
        const HRESULT hr = kind.fill(view, *list);
        out_ << "  " << kind.label << " (" << ResultText(hr)
             << "):" << (list->Entries().empty() ? " none" : "") << "\n";
        list->Print(out_, "    ");
        lists.push_back({std::move(list)});
    }
    return lists;
}

// As Ombrio does before it runs an entry: the entry's state, which the view's state and status
// handlers may change; only an enabled entry runs. True when an entry ran.
bool PagePrinter::RunCommands(const OpenView& page) {
    bool ran = false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const ListedEntry* found = nullptr;
        for (const FilledList& filled : page.lists)
            if (!found)
                found = filled.list->Find(commands_[i]);
        // A separator or submenu of that text cannot be run and does not count as an offer; the
        // search does not go on to a later entry.
        if (!found || found->entry.dwKind != OBCEK_COMMAND)
            continue;
        // Set before the state is known: a disabled entry was offered, and is reported as not run
        // instead of as missing.
        commandOffered_[i] = true;
        IobCommand* commands = Query<IobCommand>(page.view);
        if (!commands)
            continue;
        const std::string pageText = "Page " + std::to_string(page.number) + " \"" + Narrow(page.name) + "\"";
        const std::string command = Narrow(commands_[i]);
        // The entry's state is used only if its mask says that it carries one; otherwise the
        // command starts as enabled.
        OBCOMMANDSTATUS status{0, found->entry.key,
                               (found->entry.dwMask & OBCEM_STATE) ? found->entry.dwState : OBCS_ENABLED, 0};
        if (IobCommand2* states = Query<IobCommand2>(page.view)) {
            DWORD state = status.dwFlags;
            // Only S_OK replaces the state. QueryCommandStatus comes afterwards and so has the
            // last word on whether the entry is enabled.
            if (states->GetCommandState(found->entry.key, &state) == S_OK)
                status.dwFlags = state;
            states->Release();
        }
        commands->QueryCommandStatus(&status);
        if (!(status.dwFlags & OBCS_ENABLED)) {
            out_ << pageText << ": not run \"" << command << "\": the entry is disabled\n";
            commandsFailed_ = true;
            commands->Release();
            continue;
        }
        HRESULT result = S_OK;
        const std::string header = pageText + ": running \"" + command + "\"";
        // Captures locals by reference, so a runner has to call it before returning and must not
        // keep it. `result` is set only by that call and is read below.
        const auto run = [&] {
            result = commands->ExecCommand(found->entry.key);
            PumpMessages();
            return pageText + ": ran \"" + command + "\": " + ResultText(result);
        };
        if (runner_) {
            runner_(header, run);
        } else {
            out_ << header << "\n";
            const std::string said = run();
            out_ << said << "\n";
        }
        commands->Release();
        commandsFailed_ = commandsFailed_ || FAILED(result);
        // True even when the command failed, as it may still have changed the page.
        ran = true;
    }
    return ran;
}

void PagePrinter::WritePicture(HWND window, int number, const std::wstring& name) {
    const std::string path =
        pictureFolder_ + "/page-" + std::to_string(number) + "-" + FileNamePart(name) + ".png";
    // Without a live window the picture stays empty, writing it fails and "none" is printed.
    const Picture picture = IsWindow(window) ? PaintPage(window) : Picture{};
    if (pictureCheck_ && IsWindow(window))
        pictureCheck_(window, picture);
    // Qualified because the member of the same name would hide the free function.
    if (pages::WritePicture(picture, path)) {
        pictures_.push_back(path);
        out_ << "  Picture: " << path << "\n";
    } else {
        out_ << "  Picture: none\n";
    }
}

// The slot works both ways: on entry it holds the asking view's interface pointer, on return the
// handle of its area. It is left untouched when no page is being shown or another view asks; the
// result is S_OK in every case.
HRESULT PagePrinter::EnsureViewWindow(void* viewSlot) {
    if (!viewSlot || !shown_ || !shown_->area)
        return S_OK;
    auto* asked = *static_cast<IUnknown**>(viewSlot);
    IUnknown* identity = asked ? Query<IUnknown>(asked) : nullptr;
    // Pointers to different interfaces of one object may differ, so both sides are compared as
    // IUnknown; the reference taken for this is released at once.
    const bool shown = identity && identity == shown_->identity;
    if (identity)
        identity->Release();
    if (!shown)
        return S_OK;
    HWND window = nullptr;
    const HRESULT hr = shown_->view->CreateViewWindow(shown_->area, &window);
    out_ << "  (the view asked for its window: " << ResultText(hr) << ")\n";
    *static_cast<HWND*>(viewSlot) = shown_->area;
    return S_OK;
}

} // namespace ombrio::pages
