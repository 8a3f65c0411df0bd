// A library's table of dialog templates and HTML pages, found by its exported name.
#include <standin/dialog_resources.h>

namespace standin {

const DialogResourceTable* DialogResourcesOf(HINSTANCE library) {
    if (!library)
        return nullptr;
    return reinterpret_cast<const DialogResourceTable*>(GetProcAddress(library, "StandinDialogTable"));
}

} // namespace standin
