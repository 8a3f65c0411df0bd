// The dialog templates a library's source files register (BV_DIALOG_TEMPLATES), kept for each library
// by the part of MFC linked into it; the loader finds them through the library's exported lookup.
#include <standin/dialog_resources.h>

#include <vector>

namespace {

std::vector<const standin::DialogTemplate*>& Registered() {
    static std::vector<const standin::DialogTemplate*> templates;
    return templates;
}

} // namespace

namespace standin {

void RegisterDialogTemplates(const DialogTemplate* dialogs, size_t count) {
    for (size_t i = 0; i < count; ++i)
        Registered().push_back(&dialogs[i]);
}

} // namespace standin

extern "C" DECLSPEC_EXPORT const standin::DialogTemplate* StandinRegisteredDialogTemplate(UINT id) {
    for (const standin::DialogTemplate* dialog : Registered())
        if (dialog->id == id)
            return dialog;
    return nullptr;
}
