// The dialog templates and HTML pages of a library, found through its exported table.
#include <standin/dialog_resources.h>

namespace standin {

const DialogResourceTable* DialogResourcesOf(HINSTANCE library) {
    if (!library)
        return nullptr;
    return reinterpret_cast<const DialogResourceTable*>(GetProcAddress(library, "StandinDialogTable"));
}

const DialogTemplate* FindDialogTemplate(HINSTANCE library, UINT id) {
    const DialogResourceTable* table = DialogResourcesOf(library);
    for (size_t i = 0; table && i < table->dialogCount; ++i)
        if (table->dialogs[i].id == id)
            return &table->dialogs[i];
    using RegisteredTemplate = const DialogTemplate* (*)(UINT);
    const auto registered =
        library
            ? reinterpret_cast<RegisteredTemplate>(GetProcAddress(library, "StandinRegisteredDialogTemplate"))
            : nullptr;
    return registered ? registered(id) : nullptr;
}

const HtmlResource* FindHtmlResource(HINSTANCE library, UINT id) {
    const DialogResourceTable* table = DialogResourcesOf(library);
    for (size_t i = 0; table && i < table->pageCount; ++i)
        if (table->pages[i].id == id)
            return &table->pages[i];
    return nullptr;
}

} // namespace standin
