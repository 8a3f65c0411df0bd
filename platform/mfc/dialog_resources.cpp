// The dialog templates and HTML pages of a library, in its table.
#include <standin/dialog_resources.h>

namespace standin {

const DialogTemplate* FindDialogTemplate(HINSTANCE library, UINT id) {
    const DialogResourceTable* table = DialogResourcesOf(library);
    for (size_t i = 0; table && i < table->dialogCount; ++i)
        if (table->dialogs[i].id == id)
            return &table->dialogs[i];
    return nullptr;
}

const HtmlResource* FindHtmlResource(HINSTANCE library, UINT id) {
    const DialogResourceTable* table = DialogResourcesOf(library);
    for (size_t i = 0; table && i < table->pageCount; ++i)
        if (table->pages[i].id == id)
            return &table->pages[i];
    return nullptr;
}

} // namespace standin
