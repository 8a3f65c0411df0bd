#include "upgrade/unique_name.h"

#include "upgrade/logical_device_layouts.h"

#include <memory>

namespace {

struct TaskMemoryFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using TaskText = std::unique_ptr<wchar_t, TaskMemoryFree>;

std::wstring NameOf(const IobsObjectPtr& object) {
    const TaskText text(object.GetString(LayoutAttribute::Name));
    return text ? text.get() : L"";
}

// Whether an object that the query selects, other than the object itself, bears the name.
bool NameTaken(const IobsStoragePtr& storage, const GUID& cls, const std::wstring& name,
               const IobsObjectPtr& object) {
    IobsQueryPtr query = storage.CreateObjectQuery(cls, 1, 0);
    query.AddStringTerm(LayoutAttribute::Name, name.c_str());
    IobsEnumIDPtr ids = storage.EnumObjects(query);
    GUID id;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        if (id != object.GetID())
            return true;
    return false;
}

// The Part's first pass: a search of the class (and, for a two-axis object, of the Q62x class).
bool FirstPassTaken(const IobsObjectPtr& object, const IobsStoragePtr& storage) {
    const GUID cls = object.GetClass().GetID();
    const std::wstring name = NameOf(object);
    return NameTaken(storage, cls, name, object) ||
           (cls == CLASSID_TwoAxisLogicalDevice &&
            NameTaken(storage, CLASSID_Q62xLogicalDevice, name, object));
}

IobsConfigurationPtr ConfigurationOf(IobsObject* object) {
    IobsConfiguration* raw = nullptr;
    IobsConfigurationPtr configuration;
    if (SUCCEEDED(object->GetConfiguration(&raw)))
        configuration.Attach(raw);
    return configuration;
}

} // namespace

std::wstring NumberedName(const std::wstring& name, int counter) {
    size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= L'0' && name[digitsStart - 1] <= L'9')
        --digitsStart;
    const std::wstring number = std::to_wstring(counter);
    if (digitsStart == 0)
        return number;
    const bool numbered = name[digitsStart - 1] == L' ';
    std::wstring next;
    next.reserve((numbered ? digitsStart : name.size() + 1) + number.size());
    next.append(name, 0, numbered ? digitsStart : name.size());
    if (!numbered)
        next += L' ';
    return next += number;
}

CNameIndex::CNameIndex(IobsConfiguration* configuration) : m_configuration(configuration) {}

CNameIndex::Names& CNameIndex::NamesOf(const GUID& cls) {
    auto found = m_names.find(cls);
    if (found != m_names.end())
        return found->second;
    Names names;
    IobsEnumIDPtr ids = m_configuration.EnumObjects(m_configuration.CreateObjectQuery(cls, 1, 0));
    GUID id;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        ++names[NameOf(m_configuration.GetObject(id))];
    return m_names.emplace(cls, std::move(names)).first->second;
}

// Taken when more objects bear the name than the object itself.
bool CNameIndex::Taken(const GUID& cls, const std::wstring& name, const std::wstring& own) {
    auto bearers = [&](const GUID& searched) {
        const Names& names = NamesOf(searched);
        auto found = names.find(name);
        return found == names.end() ? 0 : found->second;
    };
    if (bearers(cls) > (name == own ? 1 : 0))
        return true;
    return cls == CLASSID_TwoAxisLogicalDevice && bearers(CLASSID_Q62xLogicalDevice) > 0;
}

int CNameIndex::EnsureUnique(IobsObject* object, int counter) {
    const IobsObjectPtr target(object);
    try {
        const GUID cls = target.GetClass().GetID();
        const std::wstring own = NameOf(target);
        std::wstring name = own;
        while (Taken(cls, name, own))
            name = NumberedName(name, ++counter);
        if (name == own)
            return 1;
        target.SetString(LayoutAttribute::Name, name.c_str());
        Names& names = NamesOf(cls);
        if (auto bearers = names.find(own); bearers != names.end() && --bearers->second == 0)
            names.erase(bearers);
        ++names[std::move(name)];
        return 1;
    } catch (const CobsException&) {
        return 0;
    }
}

int MakeNameUnique(IobsObject* object, IobsStorage* storage, int counter) {
    const IobsObjectPtr target(object);
    try {
        if (!FirstPassTaken(target, IobsStoragePtr(storage)))
            return 1;
    } catch (const CobsException&) {
        return 0;
    }
    const IobsConfigurationPtr configuration = ConfigurationOf(object);
    return configuration ? CNameIndex(configuration).EnsureUnique(object, counter) : 0;
}

int EnsureUniqueName(IobsObject* object) {
    IobsConfiguration* configuration = nullptr;
    if (FAILED(object->GetConfiguration(&configuration)) || !configuration)
        return 0;
    const int unique = MakeNameUnique(object, configuration, 0);
    configuration->Release();
    return unique;
}

void EnsureUniqueNames(std::span<IobsObject* const> objects) {
    std::unique_ptr<CNameIndex> index;
    for (IobsObject* object : objects) {
        if (!object)
            continue;
        if (!index) {
            const IobsConfigurationPtr configuration = ConfigurationOf(object);
            if (!configuration)
                continue;
            index = std::make_unique<CNameIndex>(configuration);
        }
        index->EnsureUnique(object);
    }
}
