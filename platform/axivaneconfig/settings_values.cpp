/*
 * Finds the settings objects of a board and turns their values into text and back. A lookup starts
 * at the current set of the board's controller and walks down the containment references,
 * gathering objects of the wanted class in the order met; the object of one axis is then picked by
 * position. The top byte of an attribute decides whether its value is handled as an unsigned
 * integer or as floating point, for reading and writing alike. Defaults come from a separate
 * library, loaded for each request, and failures are worded from the thread's COM error object.
 */
#include "settings_values.h"

#include "controller_store.h"

#include <obscomponent.h>
#include <oleauto.h>
#include <standin/kernel32.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace axivaneconfig {

namespace {

using namespace controller_store;

// How deep and how many objects the walk below a settings set goes.
constexpr int kDeepestLevel = 16;
// Limits both the objects visited in one walk and the members asked for from a single object.
constexpr ULONG kMostSettingsObjects = 4096;
constexpr char kDictionary[] = "Data Dictionaries/AXVDD.dll";

constexpr BYTE kUnsigned = 0x58;
constexpr BYTE kFloatingPoint = 0x68;

// For 0x58C00A01 this gives 0x58, which is kUnsigned.
BYTE TypeOf(ULONG attribute) {
    return static_cast<BYTE>(attribute >> 24);
}

GUID ClassOf(IobsObject* object) {
    CComPtr<IobsClass> cls;
    GUID id = GUID_NULL;
    if (SUCCEEDED(object->GetClass(&cls)) && cls)
        cls->GetID(&id);
    return id;
}

GUID IdOf(IobsObject* object) {
    GUID id = GUID_NULL;
    object->GetID(&id);
    return id;
}

// A bytewise order that serves only to keep IDs in a set; it has no meaning beyond that.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// State shared by the whole recursion. It refers to the caller's class ID and result list, so it
// must not outlive the SettingsObjects call.
struct Walk {
    const GUID& cls;
    std::vector<CComPtr<IobsObject>>& found;
    std::set<GUID, GuidLess> seen;
    ULONG visited = 0;
};

// Adds an object before its members, so the result is in depth-first order, which SettingsObjectOf
// relies on. The seen IDs end cycles and keep an object reached by two paths from being listed
// twice.
void Collect(IobsObject* object, int level, Walk& walk) {
    if (level > kDeepestLevel || walk.visited >= kMostSettingsObjects ||
        !walk.seen.insert(IdOf(object)).second)
        return;
    ++walk.visited;
    if (ClassOf(object) == walk.cls)
        walk.found.push_back(object);
    ULONG count = 0;
    if (FAILED(object->GetReferenceArray(kContains, 0, nullptr, &count)) || count == 0)
        return;
    count = std::min(count, kMostSettingsObjects);
    std::vector<IobsObject*> members(count, nullptr);
    if (FAILED(object->GetReferenceArray(kContains, count, members.data(), &count)))
        return;
    // The second call may set count again, so it is held to the buffer's size before the loop
    // reads the array.
    count = std::min<ULONG>(count, static_cast<ULONG>(members.size()));
    for (ULONG i = 0; i < count; ++i) {
        CComPtr<IobsObject> member;
        // Attach takes over the reference that came with the array without adding one, and it is
        // released at the end of each pass.
        member.Attach(members[i]);
        if (member)
            Collect(member, level + 1, walk);
    }
}

// The data dictionary in the driver software's folder, the one above the library's own.
std::string DictionaryPath() {
    const std::string library = standin::ModulePathOf(reinterpret_cast<const void*>(&DictionaryPath));
    if (library.empty())
        return {};
    // The first parent_path drops the file name and the second the library's own folder:
    // "/drv/bin/x.dll" leads to "/drv".
    const std::filesystem::path driverFolder =
        std::filesystem::path(standin::ToPosixPath(library)).parent_path().parent_path();
    return standin::ToWindowsPath((driverFolder / kDictionary).string());
}

std::optional<std::string> DefaultIn(const OBS_COMPONENT& component, const GUID& cls, ULONG attribute) {
    for (ULONG i = 0; i < component.templateCount && component.templates; ++i) {
        const OBS_OBJECT_TEMPLATE& contents = component.templates[i];
        if (contents.cls != cls)
            continue;
        for (ULONG j = 0; j < contents.valueCount && contents.values; ++j)
            if (contents.values[j].attribute == attribute && contents.values[j].text)
                return std::string(contents.values[j].text);
    }
    return std::nullopt;
}

} // namespace

std::vector<CComPtr<IobsObject>> SettingsObjects(ULONG board, const GUID& cls) {
    std::vector<CComPtr<IobsObject>> found;
    Controller controller = FindController(board);
    CComPtr<IobsObject> set = controller.object ? CurrentSet(controller.object) : nullptr;
    if (!set)
        return found;
    Walk walk{cls, found, {}, 0};
    Collect(set, 0, walk);
    return found;
}

CComPtr<IobsObject> SettingsObjectOf(ULONG board, ULONG axis, const GUID& cls) {
    std::vector<CComPtr<IobsObject>> objects = SettingsObjects(board, cls);
    // Axis 1 takes the first object found and axis 2 the second; axis 0 also takes the first. An
    // axis beyond the list gives null.
    const size_t index = axis == 0 ? 0 : axis - 1;
    return index < objects.size() ? objects[index] : nullptr;
}

CComPtr<IobsConfiguration> BoardConfiguration(ULONG board) {
    return FindController(board).configuration;
}

HRESULT ReadValue(IobsObject* object, ULONG attribute, std::string& text) {
    char buffer[64] = {};
    HRESULT hr = E_INVALIDARG;
    if (TypeOf(attribute) == kUnsigned) {
        ULONG value = 0;
        if (SUCCEEDED(hr = object->GetU32(attribute, &value)))
            std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(value));
    } else if (TypeOf(attribute) == kFloatingPoint) {
        double value = 0;
        // Fifteen significant digits keep decimal input readable: 0.1 is shown as "0.1", not as
        // "0.10000000000000001".
        if (SUCCEEDED(hr = object->GetF64(attribute, &value)))
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
    }
    if (SUCCEEDED(hr))
        text = buffer;
    return hr;
}

HRESULT WriteValue(IobsObject* object, ULONG attribute, const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    if (TypeOf(attribute) == kUnsigned) {
        const unsigned long long value = std::strtoull(start, &end, 10);
        // The minus sign is tested because strtoull accepts it and wraps the number around.
        // "4294967295" is stored; "4294967296", "12x" and an empty text are refused.
        if (text.empty() || *end || errno || text[0] == '-' || value > 0xFFFFFFFFull)
            return E_INVALIDARG;
        return object->SetU32(attribute, static_cast<ULONG>(value));
    }
    if (TypeOf(attribute) == kFloatingPoint) {
        const double value = std::strtod(start, &end);
        // The check for finite values is needed because strtod also accepts "inf" and "nan".
        if (text.empty() || *end || errno || !std::isfinite(value))
            return E_INVALIDARG;
        return object->SetF64(attribute, value);
    }
    return E_INVALIDARG;
}

std::optional<std::string> DefaultValue(const GUID& cls, ULONG attribute) {
    const std::string path = DictionaryPath();
    HMODULE dictionary = path.empty() ? nullptr : LoadLibraryA(path.c_str());
    if (!dictionary)
        return std::nullopt;
    std::optional<std::string> value;
    if (auto describe =
            reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(dictionary, "obsGetAsComponent"))) {
        OBS_COMPONENT component{};
        describe(&component);
        // The text is copied into a string of its own while the library is still loaded, as the
        // templates it came from may go away with FreeLibrary.
        value = DefaultIn(component, cls, attribute);
    }
    FreeLibrary(dictionary);
    return value;
}

std::string ErrorDescription(HRESULT hr) {
    CComPtr<IErrorInfo> info;
    BSTR description = nullptr;
    std::string text;
    // GetErrorInfo also clears the thread's error object, so a second call for the same failure
    // would get only the code, such as "0x80004005".
    if (GetErrorInfo(0, &info) == S_OK && info && SUCCEEDED(info->GetDescription(&description)) &&
        description)
        text = Narrow(description);
    SysFreeString(description);
    if (text.empty()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        text = code;
    }
    return text;
}

} // namespace axivaneconfig
