// Ombrio's page area for the host: it shows an item's property pages as Ombrio does and prints them.
// For each view of the item it creates the view's window in a page area of its own, prints the page's
// window tree (classes, control ids, rectangles in the parent's client coordinates, texts), the
// entries of its toolbar, menu, context menu and status texts, runs the commands asked for by their
// text, optionally writes a PNG picture of the page, and destroys the window again.
//
// The host hands the module's requests for a view's window (IobHost::EnsureViewWindow) to the
// printer's EnsureViewWindow.
#pragma once

#include <obitem.h>
#include <obview.h>

#include <ostream>
#include <string>
#include <vector>

namespace ombrio::pages {

class PagePrinter {
public:
    explicit PagePrinter(std::ostream& out);
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Pictures go to this folder (a POSIX path) as "page-N-<name>.png"; none when it is empty.
    void SetPictureFolder(std::string posixFolder) { pictureFolder_ = std::move(posixFolder); }
    // The commands to run on each page that offers an entry of that text ('&' marks ignored).
    void SetCommands(std::vector<std::wstring> commands) { commands_ = std::move(commands); }

    // The item's property pages, one after the other. Answers GetViews' result.
    HRESULT PrintPages(IUnknown* item);
    // One page: the view keeps its own references.
    void PrintPage(IUnknown* view);

    // IobHost::EnsureViewWindow: for the view being shown, Ombrio creates the window in the page area
    // and answers the area as the parent.
    HRESULT EnsureViewWindow(void* viewSlot);

    // The pictures written so far.
    const std::vector<std::string>& Pictures() const { return pictures_; }

private:
    struct FilledList;
    // Fills each kind of list through the view and prints it; answers the lists.
    std::vector<FilledList> PrintEntries(IUnknown* view);
    void RunCommands(IUnknown* view, const std::vector<FilledList>& lists);
    void WritePicture(HWND window, const std::wstring& name);

    std::ostream& out_;
    std::string pictureFolder_;
    std::vector<std::wstring> commands_;
    std::vector<std::string> pictures_;
    int pageNumber_ = 0;
    IobItemView* shownView_ = nullptr;
    IUnknown* shownIdentity_ = nullptr;
    HWND area_ = nullptr;
};

} // namespace ombrio::pages
