// Image lists: images of one size, added from icons.
#include <commctrl.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Owned by the map in Lists; images holds the icon handles as they were given, and a position in
// it is the image's index.
struct ImageList {
    int width;
    int height;
    UINT flags;
    std::vector<HICON> images;
};

std::mutex lock;
std::map<HIMAGELIST, std::unique_ptr<ImageList>>& Lists() {
    static auto* lists = new std::map<HIMAGELIST, std::unique_ptr<ImageList>>;
    return *lists;
}

// Call it with lock held and use the result only under that lock, since ImageList_Destroy may free
// the list once it is released.
ImageList* Find(HIMAGELIST list) {
    auto found = Lists().find(list);
    return found == Lists().end() ? nullptr : found->second.get();
}

} // namespace

extern "C" HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int) {
    if (cx <= 0 || cy <= 0 || cInitial < 0)
        return nullptr;
    auto list = std::make_unique<ImageList>(ImageList{cx, cy, flags, {}});
    // The handle is the object's address, read before the move below empties list.
    auto handle = reinterpret_cast<HIMAGELIST>(list.get());
    std::lock_guard guard(lock);
    Lists()[handle] = std::move(list);
    return handle;
}

extern "C" BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
    std::lock_guard guard(lock);
    return Lists().erase(himl) ? TRUE : FALSE;
}

extern "C" int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
    std::lock_guard guard(lock);
    ImageList* list = Find(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

extern "C" int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    std::lock_guard guard(lock);
    ImageList* list = Find(himl);
    // Without the cast, the -1 that asks for appending would be compared as a huge unsigned number
    // and refused.
    if (!list || !hicon || i < -1 || i >= static_cast<int>(list->images.size()))
        return -1;
    if (i == -1) {
        list->images.push_back(hicon);
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[i] = hicon;
    return i;
}
