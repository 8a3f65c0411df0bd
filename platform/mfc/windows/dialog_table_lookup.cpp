// The tables of dialog templates and HTML pages of the loaded libraries, which each library hands
// over when it is loaded (its static initialisation) and takes back when it is unloaded.
#include <windows.h>

#include <standin/dialog_resources.h>

#include <map>
#include <mutex>

namespace standin {

namespace {

std::mutex tablesLock;
std::map<HINSTANCE, const DialogResourceTable*>& Tables() {
    static auto* tables = new std::map<HINSTANCE, const DialogResourceTable*>;
    return *tables;
}

HINSTANCE LibraryHolding(const void* address) {
    HMODULE library = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &library);
    return library;
}

} // namespace

DialogTableRegistration::DialogTableRegistration(const DialogResourceTable* table)
    : library_(LibraryHolding(table)) {
    std::lock_guard guard(tablesLock);
    if (library_)
        Tables()[library_] = table;
}

DialogTableRegistration::~DialogTableRegistration() {
    std::lock_guard guard(tablesLock);
    Tables().erase(library_);
}

const DialogResourceTable* DialogResourcesOf(HINSTANCE library) {
    std::lock_guard guard(tablesLock);
    auto found = Tables().find(library);
    return found == Tables().end() ? nullptr : found->second;
}

} // namespace standin
