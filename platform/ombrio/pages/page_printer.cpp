#include "page_printer.h"

#include "entry_list.h"
#include "page_picture.h"
#include "text.h"

#include <standin/user32.h>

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
    static const bool registered = [] {
        WNDCLASSA areaClass{};
        areaClass.lpfnWndProc = DefWindowProcA;
        areaClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        areaClass.lpszClassName = kAreaClass;
        return RegisterClassA(&areaClass) != 0;
    }();
    (void)registered;
}

std::string ResultText(HRESULT hr) {
    switch (hr) {
    case S_OK:
        return "S_OK";
    case S_FALSE:
        return "S_FALSE";
    case E_FAIL:
        return "E_FAIL";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
        return text;
    }
    }
}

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
    I* face = Query<I>(view);
    if (!face)
        return E_NOINTERFACE;
    const HRESULT hr = (face->*fill)(0, &list);
    face->Release();
    return hr;
}

std::wstring NameOf(IobItemView* view) {
    BSTR name = nullptr;
    view->GetName(&name);
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    return text;
}

// The page's name reduced to letters, digits, '-' and '_' for a file name.
std::string FileNamePart(const std::wstring& name) {
    std::string part;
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

PagePrinter::PagePrinter(std::ostream& out) : out_(out) {}

HRESULT PagePrinter::PrintPages(IUnknown* item) {
    IobItemUI* itemUI = item ? Query<IobItemUI>(item) : nullptr;
    if (!itemUI) {
        out_ << "Pages: the item offers no item interface\n";
        return E_NOINTERFACE;
    }
    IUnknown** views = nullptr;
    ULONG count = 0;
    const HRESULT hr = itemUI->GetViews(OBVIEW_PROPERTYPAGE, &views, &count);
    itemUI->Release();
    if (FAILED(hr)) {
        out_ << "Pages: " << ResultText(hr) << "\n";
        return hr;
    }
    out_ << "Pages: " << count << "\n";
    for (ULONG i = 0; i < count; ++i) {
        PrintPage(views[i]);
        views[i]->Release();
    }
    CoTaskMemFree(views);
    return hr;
}

void PagePrinter::PrintPage(IUnknown* viewObject) {
    IobItemView* view = Query<IobItemView2>(viewObject);
    if (!view)
        view = Query<IobItemView>(viewObject);
    ++pageNumber_;
    if (!view) {
        out_ << "Page " << pageNumber_ << ": no view interface\n";
        return;
    }
    const std::wstring name = NameOf(view);
    OBVIEWID id{};
    DWORD flags = 0;
    HICON image = nullptr;
    view->GetViewID(&id);
    view->GetFlags(&flags);
    view->GetImage(&image);
    out_ << "Page " << pageNumber_ << ": \"" << Narrow(name) << "\" view " << GuidText(id.guidView) << ","
         << id.ulWord << " flags " << flags << (image ? " icon" : "") << "\n";

    RegisterAreaClass();
    area_ = CreateWindowExA(0, kAreaClass, Narrow(name).c_str(), WS_POPUP | WS_VISIBLE, 0, 0, kAreaWidth,
                            kAreaHeight, nullptr, nullptr, nullptr, nullptr);
    shownView_ = view;
    shownIdentity_ = Query<IUnknown>(view);

    HWND window = nullptr;
    out_ << "  CreateViewWindow: " << ResultText(view->CreateViewWindow(area_, &window)) << "\n";
    if (IsWindow(window)) {
        out_ << "  Windows:\n";
        PrintIndented(out_, standin::DescribeWindowTree(window), "    ");
    }
    const std::vector<FilledList> lists = PrintEntries(viewObject);
    RunCommands(viewObject, lists);
    HWND shown = nullptr;
    view->CreateViewWindow(area_, &shown);
    if (!pictureFolder_.empty())
        WritePicture(shown, name);
    out_ << "  DestroyViewWindow: " << ResultText(view->DestroyViewWindow()) << "\n";

    DestroyWindow(area_);
    area_ = nullptr;
    shownView_ = nullptr;
    if (shownIdentity_)
        shownIdentity_->Release();
    shownIdentity_ = nullptr;
    view->Release();
}

std::vector<PagePrinter::FilledList> PagePrinter::PrintEntries(IUnknown* view) {
    struct Kind {
        const char* label;
        HRESULT (*fill)(IUnknown*, EntryList&);
    };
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
        auto list = std::make_unique<EntryList>();
        const HRESULT hr = kind.fill(view, *list);
        out_ << "  " << kind.label << " (" << ResultText(hr)
             << "):" << (list->Entries().empty() ? " none" : "") << "\n";
        list->Print(out_, "    ");
        lists.push_back({std::move(list)});
    }
    return lists;
}

void PagePrinter::RunCommands(IUnknown* view, const std::vector<FilledList>& lists) {
    for (const std::wstring& command : commands_) {
        const ListedEntry* found = nullptr;
        for (const FilledList& filled : lists)
            if (!found)
                found = filled.list->Find(command);
        if (!found || found->entry.dwKind != OBCEK_COMMAND)
            continue;
        IobCommand* commands = Query<IobCommand>(view);
        if (!commands)
            continue;
        OBCOMMANDSTATUS status{0, found->entry.key, 0, 0};
        const HRESULT statusResult = commands->QueryCommandStatus(&status);
        const HRESULT result = commands->ExecCommand(found->entry.key);
        commands->Release();
        out_ << "  Command \"" << Narrow(command) << "\": status " << ResultText(statusResult) << " flags "
             << status.dwFlags << ", executed " << ResultText(result) << "\n";
    }
}

void PagePrinter::WritePicture(HWND window, const std::wstring& name) {
    const std::string path =
        pictureFolder_ + "/page-" + std::to_string(pageNumber_) + "-" + FileNamePart(name) + ".png";
    if (IsWindow(window) && WritePagePicture(window, path)) {
        pictures_.push_back(path);
        out_ << "  Picture: " << path << "\n";
    } else {
        out_ << "  Picture: none\n";
    }
}

HRESULT PagePrinter::EnsureViewWindow(void* viewSlot) {
    if (!viewSlot || !shownView_ || !area_)
        return S_OK;
    auto* asked = *static_cast<IUnknown**>(viewSlot);
    IUnknown* identity = asked ? Query<IUnknown>(asked) : nullptr;
    const bool shown = identity && identity == shownIdentity_;
    if (identity)
        identity->Release();
    if (!shown)
        return S_OK;
    HWND window = nullptr;
    const HRESULT hr = shownView_->CreateViewWindow(area_, &window);
    out_ << "  (the view asked for its window: " << ResultText(hr) << ")\n";
    *static_cast<HWND*>(viewSlot) = area_;
    return S_OK;
}

} // namespace ombrio::pages
