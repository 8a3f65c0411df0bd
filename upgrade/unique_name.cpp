#include "upgrade/unique_name.h"

#include "store/obs_pointers.h"
#include "upgrade/logical_device_layouts.h"

#include <memory>

namespace {

struct TaskMemoryFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using TaskText = std::unique_ptr<wchar_t, TaskMemoryFree>;

// Whether an object that the query selects, other than the object itself, bears the name.
bool NameTaken(const IobsStoragePtr& storage, const IobsQueryPtr& query, const std::wstring& name,
               const IobsObjectPtr& object) {
    query.AddStringTerm(LayoutAttribute::Name, name.c_str());
    IobsEnumIDPtr ids = storage.EnumObjects(query);
    GUID id;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        if (id != object.GetID())
            return true;
    return false;
}

enum class PassResult { Unique, Renamed };

PassResult RunPass(const IobsObjectPtr& object, const IobsStoragePtr& storage, int& counter) {
    const GUID cls = object.GetClass().GetID();
    IobsQueryPtr query = storage.CreateObjectQuery(cls, 1, 0);
    const TaskText text(object.GetString(LayoutAttribute::Name));
    const std::wstring name = text ? text.get() : L"";
    bool taken = NameTaken(storage, query, name, object);
    if (!taken && cls == CLASSID_TwoAxisLogicalDevice)
        taken = NameTaken(storage, storage.CreateObjectQuery(CLASSID_Q62xLogicalDevice, 1, 0), name, object);
    if (!taken)
        return PassResult::Unique;
    ++counter;
    object.SetString(LayoutAttribute::Name, NumberedName(name, counter).c_str());
    return PassResult::Renamed;
}

} // namespace

std::wstring NumberedName(const std::wstring& name, int counter) {
    size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= L'0' && name[digitsStart - 1] <= L'9')
        --digitsStart;
    const std::wstring number = std::to_wstring(counter);
    if (digitsStart == 0)
        return number;
    if (name[digitsStart - 1] == L' ')
        return name.substr(0, digitsStart) + number;
    return name + L" " + number;
}

int MakeNameUnique(IobsObject* object, IobsStorage* storage, int counter) {
    const IobsObjectPtr target(object);
    const IobsStoragePtr search(storage);
    try {
        while (RunPass(target, search, counter) == PassResult::Renamed) {
        }
        return 1;
    } catch (const CobsException&) {
        return 0;
    }
}

int EnsureUniqueName(IobsObject* object) {
    IobsConfiguration* configuration = nullptr;
    if (FAILED(object->GetConfiguration(&configuration)) || !configuration)
        return 0;
    const int unique = MakeNameUnique(object, configuration, 0);
    configuration->Release();
    return unique;
}
