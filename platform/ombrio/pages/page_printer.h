// Ombrio's page area for the host: it shows an item's property pages as Ombrio does and prints them.
// For each view of the item it creates the view's window in a page area of its own, prints the page's
// window tree (classes, control ids, rectangles in the parent's client coordinates, texts) and the
// entries of its toolbar, menu, context menu and status texts. The pages stay open, as the tabs of the
// selected items do in Ombrio, until ClosePages: meanwhile the user may type into their controls and
// the item's commands reach them through the host's view messages. Closing prints each page again,
// runs the commands asked for by their text, optionally writes a PNG picture of the page, and destroys
// the window.
//
// The host hands the module's requests for a view's window (IobHost::EnsureViewWindow) to the
// printer's EnsureViewWindow, and its view messages to SendToPagesOf and SendToPagesBeside.
#pragma once

#include "page_picture.h"

#include <obitem.h>
#include <obview.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ombrio::pages {

class PagePrinter {
public:
    // Runs an action of the user on a page: prints the header, runs the action and prints the result it
    // answers, with whatever the action does between.
    using ActionRunner =
        std::function<void(const std::string& header, const std::function<std::string()>& action)>;
    // How far the user's typing into the open pages reached: the pages that had the control, and whether
    // one of them could not take the value.
    struct Typing {
        int pages = 0;
        bool refused = false;
    };

    explicit PagePrinter(std::ostream& out);
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Pictures go to this folder (a POSIX path) as "page-N-<name>.png"; none when it is empty.
    void SetPictureFolder(std::string posixFolder) { pictureFolder_ = std::move(posixFolder); }
    // Is shown each picture with its page's window before the picture is written.
    using PictureCheck = std::function<void(HWND window, const Picture& picture)>;
    void SetPictureCheck(PictureCheck check) { pictureCheck_ = std::move(check); }
    // The commands to run on each page that offers an entry of that text ('&' marks ignored).
    void SetCommands(std::vector<std::wstring> commands) {
        commands_ = std::move(commands);
        commandOffered_.assign(commands_.size(), false);
    }
    // The names of the items whose pages are shown; none: every item's.
    void SetItemNames(std::vector<std::wstring> names) {
        itemNames_ = std::move(names);
        itemFound_.assign(itemNames_.size(), false);
    }
    // Whether the item's pages are shown; an item of one of the names given counts as found.
    bool ShowsPagesOf(const std::wstring& itemName);
    // The names given that no item had.
    std::vector<std::wstring> ItemsNotFound() const;
    // Runs the page commands; by default it prints the header and the result only.
    void SetActionRunner(ActionRunner runner) { runner_ = std::move(runner); }

    // Opens the item's property pages, one after the other, then refreshes the nodes asked for meanwhile.
    // Answers GetViews' result.
    HRESULT OpenPages(IUnknown* item);
    // IobHost::RefreshNode: Ombrio refreshes the item's node, after which it asks the item for its views
    // again and shows those it offers anew. Done once the request that asked for it has returned
    // (RefreshNodes), as Ombrio's message loop does.
    void RequestRefresh(const GUID& itemObject);
    // Asks each item whose node was to be refreshed and whose pages are open for its views again, and
    // opens the views it did not offer before.
    void RefreshNodes();
    // One page of the item of that object id (none for a view alone); the view keeps its own references.
    void OpenPage(IUnknown* view, const GUID& itemObject = GUID{});
    // The user works the control of that id on each open page that has one, of the page named when
    // `page` is not empty (its name, or its number in the listing): chooses the row of a list or types
    // the text into the control (WorkControl).
    Typing TypeInto(const std::string& page, unsigned controlId, const std::string& text);
    // "page 3 \"ADC\"" for a window of an open page; empty for any other window.
    std::string PageOfWindow(HWND window) const;
    // Delivers a view message to every open page of the item of that object id, or of the item whose
    // page is the window; answers how many pages it reached.
    size_t SendToPagesOf(const GUID& itemObject, UINT message, WPARAM wParam, LPARAM lParam);
    size_t SendToPagesBeside(HWND pageWindow, UINT message, WPARAM wParam, LPARAM lParam);
    // Prints each open page as it is now, runs the commands, writes the pictures, destroys the windows;
    // then names each command that no page offered.
    void ClosePages();
    // Whether a command asked for was offered by no page, was disabled where offered, or failed.
    bool CommandsFailed() const { return commandsFailed_; }
    // Opens and closes one page.
    void PrintPage(IUnknown* view);

    // IobHost::EnsureViewWindow: for the view being shown, Ombrio creates the window in the page area
    // and answers the area as the parent.
    HRESULT EnsureViewWindow(void* viewSlot);

    // The pictures written so far.
    const std::vector<std::string>& Pictures() const { return pictures_; }
    // The pages shown so far, and those of them (or the items' view lists) that failed.
    int PagesShown() const { return pageNumber_; }
    int Failures() const { return failures_; }

private:
    struct OpenView;
    struct FilledList;
    // Fills each kind of list through the view and prints it; answers the lists.
    std::vector<FilledList> PrintEntries(IUnknown* view);
    // Runs the entries of SetCommands that the page offers enabled; true when one ran.
    bool RunCommands(const OpenView& page);
    void WritePicture(HWND window, int number, const std::wstring& name);
    void Close(OpenView& page);
    // Opens the item's views; with `onlyNew`, only those no open page of the item shows.
    HRESULT OpenViews(IUnknown* item, bool onlyNew);
    std::vector<OpenView*> PagesOf(const GUID& itemObject);

    std::ostream& out_;
    std::string pictureFolder_;
    PictureCheck pictureCheck_;
    std::vector<std::wstring> commands_;
    std::vector<std::wstring> itemNames_;
    std::vector<bool> itemFound_;
    std::vector<bool> commandOffered_;
    bool commandsFailed_ = false;
    ActionRunner runner_;
    std::vector<std::string> pictures_;
    std::vector<std::unique_ptr<OpenView>> open_;
    // The items whose pages were opened (one reference each), and the nodes to refresh.
    std::vector<std::pair<GUID, IUnknown*>> items_;
    std::vector<GUID> refreshes_;
    bool refreshing_ = false;
    int pageNumber_ = 0;
    int failures_ = 0;
    OpenView* shown_ = nullptr; // the page whose window requests are answered
};

} // namespace ombrio::pages
