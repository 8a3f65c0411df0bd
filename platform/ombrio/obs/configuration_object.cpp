#include "objects.h"

#include "id_table.h"
#include "prefetch.h"

#include <standin/kernel32.h>

#include <cstring>
#include <set>

namespace obs {

namespace {

using standin::store::kForeignObject;
using standin::store::kNotFound;
using standin::store::kUnknownClass;

constexpr int kDeepestDefaults = 16;

std::wstring Describe(const GUID& id) {
    return *Wide(GuidText(id));
}

std::string PosixPath(LPCWSTR path) {
    return standin::ToPosixPath(Utf8(path));
}

} // namespace

ConfigurationObject::ConfigurationObject(std::wstring system, bool local)
    : data(system), name_(std::move(system)), local_(local) {}

ConfigurationObject::~ConfigurationObject() = default;

StoredObject* ConfigurationObject::Handle(const GUID& id) {
    ObjectRecord* record = data.Find(id);
    return record ? Handle(*record) : nullptr;
}

void ConfigurationObject::Forget(const StoredObject* handle) {
    data.Forget(handle->Id(), handle);
}

LONG ConfigurationObject::HandleReferences(const GUID& id) const {
    const StoredObject* handle = data.Handle(id);
    return handle ? handle->References() : 0;
}

ObjectRecord* ConfigurationObject::Created(const GUID& cls, const GUID& id, int depth,
                                           std::wstring& message) {
    GUID newId = id;
    while (newId == GUID_NULL || data.Find(newId))
        CoCreateGuid(&newId);
    ObjectRecord& object = data.Create(newId, cls);
    if (depth >= 0 && FAILED(ApplyDefaults(object, depth, message)))
        return nullptr;
    return &object;
}

HRESULT ConfigurationObject::ApplyDefaults(ObjectRecord& object, int depth, std::wstring& message) {
    if (depth > kDeepestDefaults) {
        message = L"The default contents of the class " + Describe(object.cls) + L" nest too deep.";
        return E_UNEXPECTED;
    }
    const Catalogue& catalogue = Store::Get().Classes();
    std::vector<const ObjectTemplate*> templates{catalogue.Template(GUID_NULL)};
    for (const ClassInfo* info : catalogue.Chain(object.cls))
        templates.push_back(catalogue.Template(info->id));
    for (const ObjectTemplate* contents : templates) {
        if (!contents)
            continue;
        for (const auto& [attribute, value] : contents->values)
            data.Write(object, attribute, value);
        if (HRESULT hr = AddMembers(object, *contents, depth, message); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ConfigurationObject::AddMembers(ObjectRecord& owner, const ObjectTemplate& contents, int depth,
                                        std::wstring& message) {
    for (const DefaultMember& member : contents.members)
        for (ULONG i = 0; i < member.count; ++i) {
            ObjectRecord* child = Created(member.cls, GUID_NULL, depth + 1, message);
            if (!child)
                return E_UNEXPECTED;
            if (member.contents) {
                for (const auto& [attribute, value] : member.contents->values)
                    data.Write(*child, attribute, value);
                if (HRESULT hr = AddMembers(*child, *member.contents, depth + 1, message); FAILED(hr))
                    return hr;
            }
            if (TypeOf(member.attribute) == ValueType::ReferenceArray)
                data.Append(owner, member.attribute, child->id);
            else if (i == 0)
                data.Write(owner, member.attribute, child->id);
            if (member.ownerList)
                data.Append(owner, member.ownerList, child->id);
            if (member.backList)
                data.Append(*child, member.backList, owner.id);
        }
    return S_OK;
}

HRESULT ConfigurationObject::NewObject(const GUID& cls, const GUID& id, bool defaults, std::wstring& message,
                                       ObjectRecord** out) {
    if (!Store::Get().Classes().Find(cls)) {
        message = L"The class " + Describe(cls) + L" is not in the store's catalogue" +
                  Store::Get().Classes().ProblemNote() + L".";
        return kUnknownClass;
    }
    size_t before = data.Size();
    ObjectRecord* object = Created(cls, id, defaults ? 0 : -1, message);
    if (!object) {
        // Take back every object the failed creation made.
        std::vector<GUID> made;
        for (const ObjectRecord* record : data.AllObjects())
            made.push_back(record->id);
        for (size_t i = before; i < made.size(); ++i)
            data.Remove(made[i]);
        return E_UNEXPECTED;
    }
    *out = object;
    return S_OK;
}

void ConfigurationObject::BackWith(const std::string& posixPath) {
    file = posixPath;
    heldFile_.Hold(standin::ToWindowsPath(posixPath));
}

std::vector<Component> ConfigurationObject::Components() const {
    std::vector<Component> components;
    std::set<GUID, GuidLess> written;
    for (const Component& known : Store::Get().Classes().Components())
        if (auto found = data.components.find(known.id); found != data.components.end()) {
            components.push_back({known.id, found->second});
            written.insert(known.id);
        }
    for (const auto& [id, version] : data.components)
        if (!written.count(id))
            components.push_back({id, version});
    return components;
}

HRESULT ConfigurationObject::CommitChanges(std::wstring& message) {
    if (!data.HasChanges())
        return S_OK;
    if (!file.empty()) {
        // The store lets go of its file only to replace it.
        heldFile_.Release();
        const HRESULT hr = WriteObjectFile(
            file, Components(), [&](ObjectFileWriter& writer) { Write(writer); }, message);
        heldFile_.Hold(standin::ToWindowsPath(file));
        if (FAILED(hr))
            return hr;
    }
    // Only listeners are told what changed.
    std::vector<Change> changes = Store::Get().listeners.empty() ? std::vector<Change>() : data.Changes();
    data.MarkDurable();
    Store::Get().Notify(name_, changes);
    return S_OK;
}

namespace {

// The targets of a reference attribute's value, in order; none for other attributes.
template <class Visit> void ForEachTarget(const Attribute& attribute, const Visit& visit) {
    if (const auto* target = std::get_if<GUID>(&attribute.value);
        target && *TypeOf(attribute.id) == ValueType::Reference) {
        if (*target != GUID_NULL)
            visit(*target);
    } else if (const auto* targets = std::get_if<std::vector<GUID>>(&attribute.value)) {
        for (const GUID& each : *targets)
            visit(each);
    }
}

} // namespace

// References to objects that no longer exist are left out, as they read as empty.
void ConfigurationObject::Write(ObjectFileWriter& writer) const {
    const std::function<bool(const GUID&)> exists = [&](const GUID& id) { return data.Find(id) != nullptr; };
    for (const ObjectRecord* object : data.AllObjects())
        writer.Add(object->id, object->cls, object->attributes, exists);
}

namespace {

// A breadth-first walk from roots: the existing objects among the roots, then those reached from them
// through the attributes `followed` takes, each once (marked with the walk's visit and its place in the
// order). Each object is taken in turn as soon as its references are looked up, so that one pass over
// the objects serves the walk and whoever reads them.
class ObjectWalk {
public:
    // Looks up and marks the roots.
    ObjectWalk(const ConfigurationData& data, const std::vector<GUID>& roots)
        : data_(data), visit_(data.NewVisit()) {
        reached_.reserve(roots.size());
        for (size_t i = 0; i < roots.size(); ++i) {
            const GUID& root = roots[i];
            const ObjectRecord* object = data_.Find(root);
            if (i + kFetchAhead < roots.size())
                data_.Prefetch(roots[i + kFetchAhead]);
            if (!object && !missingRoot_)
                missingRoot_ = root;
            Reach(object);
        }
    }

    // The first root that is not in the configuration.
    const std::optional<GUID>& MissingRoot() const { return missingRoot_; }
    // The objects reached so far.
    size_t Count() const { return reached_.size(); }
    // The object reached at the place.
    const ObjectRecord* At(size_t place) const { return reached_[place]; }
    // Whether the walk has reached the object so far.
    bool Reached(const ObjectRecord* object) const { return object && object->visit == visit_; }

    // Calls each(object, targets) for every object reached, in the order reached; `targets` holds the
    // record of each reference's target (null: not in the configuration) in the order of the object's
    // attributes and a list's entries.
    template <class Each> void Run(const std::function<bool(ULONG)>& followed, const Each& each) {
        std::vector<const ObjectRecord*> targets;
        for (size_t next = 0; next < reached_.size(); ++next) {
            FetchAhead(next);
            const ObjectRecord& object = *reached_[next];
            targets.clear();
            for (const Attribute& attribute : object.attributes) {
                const bool follow = followed(attribute.id);
                ForEachTarget(attribute, [&](const GUID& id) {
                    const ObjectRecord* target = data_.Find(id);
                    targets.push_back(target);
                    if (follow)
                        Reach(target);
                });
            }
            each(object, targets);
        }
    }

private:
    // The walk takes its objects in the order reached, which strides across a large configuration's
    // memory: the records queued further ahead are brought into the cache, and then the attributes of
    // those nearer, whose records came in a turn before.
    void FetchAhead(size_t next) const {
        if (next + 2 * kFetchAhead < reached_.size())
            obs::Prefetch(reached_[next + 2 * kFetchAhead]);
        if (next + kFetchAhead < reached_.size())
            reached_[next + kFetchAhead]->attributes.Prefetch();
    }

    void Reach(const ObjectRecord* object) {
        if (!object || object->visit == visit_)
            return;
        object->visit = visit_;
        object->place = static_cast<uint32_t>(reached_.size());
        reached_.push_back(object);
    }

    const ConfigurationData& data_;
    uint32_t visit_;
    std::vector<const ObjectRecord*> reached_;
    std::optional<GUID> missingRoot_;
};

} // namespace

void ConfigurationObject::Write(const std::vector<GUID>& roots, ObjectFileWriter& writer) const {
    ObjectWalk walk(data, roots);
    // The writer asks for the references in the walk's order; every target found was reached.
    const std::vector<const ObjectRecord*>* targets = nullptr;
    size_t next = 0;
    const std::function<bool(const GUID&)> exists = [&](const GUID&) {
        return (*targets)[next++] != nullptr;
    };
    walk.Run([](ULONG) { return true; },
             [&](const ObjectRecord& object, const std::vector<const ObjectRecord*>& found) {
                 targets = &found;
                 next = 0;
                 writer.Add(object.id, object.cls, object.attributes, exists);
             });
}

HRESULT ConfigurationObject::Export(const std::vector<GUID>& roots, LPCWSTR path, std::wstring& message) {
    for (const GUID& id : roots)
        if (!data.Find(id)) {
            message = L"The object " + Describe(id) + L" to export is not in the configuration.";
            return kNotFound;
        }
    return WriteObjectFile(
        PosixPath(path), Components(), [&](ObjectFileWriter& writer) { Write(roots, writer); }, message);
}

namespace {

// A new id for an object of another configuration, not an id of the objects this one held before the
// new ones came (none when it held none: then there is nothing to look up).
GUID NewId(const ConfigurationData* held) {
    GUID id;
    do
        CoCreateGuid(&id);
    while (held && held->Find(id));
    return id;
}

const ConfigurationData* HeldObjects(const ConfigurationData& data) {
    return data.Size() ? &data : nullptr;
}

std::vector<GUID> NewIds(const ConfigurationData& data, size_t count) {
    std::vector<GUID> ids(count);
    for (GUID& id : ids)
        id = NewId(HeldObjects(data));
    return ids;
}

// A value of another configuration's object taken by a new one: its references renamed (to GUID_NULL
// when `renamed` answers so: dropped), and journaled in none of this configuration's generations.
template <class Renamed> void Adopt(Attribute& attribute, const Renamed& renamed) {
    attribute.journaled = 0;
    if (auto* target = std::get_if<GUID>(&attribute.value);
        target && *TypeOf(attribute.id) == ValueType::Reference) {
        *target = *target == GUID_NULL ? GUID_NULL : renamed(*target);
    } else if (auto* targets = std::get_if<std::vector<GUID>>(&attribute.value)) {
        size_t kept = 0;
        for (const GUID& each : *targets)
            if (GUID renamedId = renamed(each); renamedId != GUID_NULL)
                (*targets)[kept++] = renamedId;
        targets->resize(kept);
    }
}

} // namespace

void ConfigurationObject::Import(FileContents&& contents, std::vector<GUID>& created) {
    const std::vector<GUID> ids = NewIds(data, contents.objects.size());
    const auto& objects = contents.objects;
    // The file's objects by their ids. A reference mostly names an object written near its own, so
    // that the object a probe compares is in the cache already.
    RecordIndex<const FileObject> places;
    places.Reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i + kFetchAhead < ids.size())
            places.Prefetch(objects[i + kFetchAhead].id);
        places.Insert(&objects[i]);
    }
    // The reader refused a file whose references name objects it does not hold.
    auto rename = [&](const GUID& id) { return ids[places.Find(id) - objects.data()]; };
    data.Reserve(ids.size());
    created.reserve(created.size() + contents.objects.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i + kFetchAhead < ids.size()) {
            for (const Attribute& attribute : objects[i + kFetchAhead].attributes)
                ForEachTarget(attribute, [&](const GUID& id) { places.Prefetch(id); });
            data.Prefetch(ids[i + kFetchAhead]);
        }
        FileObject& source = contents.objects[i];
        for (Attribute& attribute : source.attributes)
            Adopt(attribute, rename);
        source.attributes.Fit();
        data.Create(ids[i], source.cls, std::move(source.attributes));
        created.push_back(ids[i]);
    }
}

// Each object is copied as the walk takes it. A reference to an object of the walk is renamed to its
// copy's id by the object's place; the copies' ids are made in the order of the places. A reference
// that the walk does not follow may name an object that it reaches only later: such a copy takes its
// references again once the walk is done.
std::optional<GUID> ConfigurationObject::CopyInto(ConfigurationObject& target, const std::vector<GUID>& roots,
                                                  const std::function<bool(ULONG)>& followed,
                                                  std::vector<GUID>* copied, std::vector<GUID>& created,
                                                  bool reachesMost) const {
    ObjectWalk walk(data, roots);
    if (walk.MissingRoot())
        return walk.MissingRoot();
    ConfigurationData& copies = target.data;
    const ConfigurationData* held = HeldObjects(copies);
    // The copies' ids follow what `created` held, in the order of their objects' places: an id is made
    // as soon as its object or a reference to it is taken, and every object reached is copied, so that
    // `created` lists the copies in the order made once the walk is done.
    const size_t first = created.size();
    auto idOf = [&](const ObjectRecord& object) {
        while (created.size() - first <= object.place)
            created.push_back(NewId(held));
        return created[first + object.place];
    };
    // The copies whose references wait for the walk's end, with their targets.
    struct Waiting {
        const ObjectRecord* source;
        ObjectRecord* copy;
        std::vector<const ObjectRecord*> targets;
    };
    std::vector<Waiting> waiting;
    auto copyOf = [&](const ObjectRecord& source, const std::vector<const ObjectRecord*>& targets,
                      bool& later) {
        AttributeList attributes = source.attributes;
        size_t next = 0;
        auto rename = [&](const GUID&) {
            const ObjectRecord* object = targets[next++];
            if (walk.Reached(object))
                return idOf(*object);
            later = later || object;
            return GUID_NULL;
        };
        for (Attribute& attribute : attributes)
            Adopt(attribute, rename);
        return attributes;
    };
    // Room is made for the objects reached so far, and at least doubled; past the roots, for every
    // object there is when the walk reaches most of them, so that the target's index is built once.
    size_t made = 0, room = 0;
    walk.Run(followed, [&](const ObjectRecord& source, const std::vector<const ObjectRecord*>& targets) {
        if (made == room) {
            const size_t more = made && reachesMost ? std::max(data.Size() - made, made)
                                                    : std::max(walk.Count() - made, made);
            copies.Reserve(more);
            if (copied)
                copied->reserve(copied->size() + more);
            created.reserve(first + room + more);
            room += more;
        }
        ++made;
        // The id of a copy a few places ahead is made now, in the order of the places all the same, so
        // that where its record goes in the target's index is fetched ahead of its creation.
        if (source.place + kFetchAhead < walk.Count())
            copies.Prefetch(idOf(*walk.At(source.place + kFetchAhead)));
        const GUID id = idOf(source);
        bool later = false;
        ObjectRecord& copy = copies.Create(id, source.cls, copyOf(source, targets, later));
        if (later)
            waiting.push_back({&source, &copy, targets});
        if (copied)
            copied->push_back(source.id);
    });
    for (Waiting& each : waiting) {
        bool later = false;
        each.copy->attributes = copyOf(*each.source, each.targets, later);
    }
    return std::nullopt;
}

// ---- COM ----

STDMETHODIMP ConfigurationObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IobsStorage || riid == IID_IobsConfiguration ||
        riid == IID_IobsConfigurationEx)
        *ppv = static_cast<IobsConfigurationEx*>(this);
    else if (riid == IID_IobsFileExport)
        *ppv = static_cast<IobsFileExport*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ConfigurationObject::AddRef() {
    return static_cast<ULONG>(++references_);
}

STDMETHODIMP_(ULONG) ConfigurationObject::Release() {
    return static_cast<ULONG>(references_ > 0 ? --references_ : 0);
}

STDMETHODIMP ConfigurationObject::InterfaceSupportsErrorInfo(REFIID riid) {
    bool own = riid == IID_IobsStorage || riid == IID_IobsConfiguration || riid == IID_IobsConfigurationEx ||
               riid == IID_IobsFileExport;
    return own ? S_OK : S_FALSE;
}

STDMETHODIMP ConfigurationObject::GetMachineName(LPWSTR* name) {
    CallScope call("IobsConfiguration::GetMachineName", IID_IobsConfiguration, name_);
    if (auto hr = call.Injected())
        return *hr;
    if (!name)
        return call.Fail(E_POINTER, L"No place for the machine name.");
    *name = nullptr;
    if (!local_) {
        size_t bytes = (name_.size() + 1) * sizeof(wchar_t);
        *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (!*name)
            return call.Fail(E_OUTOFMEMORY, L"Out of memory.");
        std::memcpy(*name, name_.c_str(), bytes);
    }
    return call.Done(S_OK, Utf8(local_ ? L"" : name_));
}

STDMETHODIMP ConfigurationObject::CreateObjectQuery(GUID cls, ULONG, ULONG, IobsQuery** query) {
    CallScope call("IobsConfiguration::CreateObjectQuery", IID_IobsConfiguration, name_, GUID_NULL, cls);
    if (auto hr = call.Injected())
        return *hr;
    if (!query)
        return call.Fail(E_POINTER, L"No place for the query.");
    return call.DoneWith(NewQuery(*this, cls, query), [&] { return GuidText(cls); });
}

STDMETHODIMP ConfigurationObject::Commit(ULONG, IUnknown** result) {
    CallScope call("IobsConfiguration::Commit", IID_IobsConfiguration, name_);
    if (result)
        *result = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    std::wstring message;
    if (HRESULT hr = CommitChanges(message); FAILED(hr))
        return call.Fail(hr, message);
    return call.Done();
}

STDMETHODIMP ConfigurationObject::Revert() {
    CallScope call("IobsConfiguration::Revert", IID_IobsConfiguration, name_);
    if (auto hr = call.Injected())
        return *hr;
    data.Revert();
    return call.Done();
}

HRESULT ConfigurationObject::ExportFrom(const char* method, REFIID iid, ULONG count, const GUID* objectIds,
                                        LPCWSTR path) {
    CallScope call(method, iid, name_, count && objectIds ? objectIds[0] : GUID_NULL);
    if (auto hr = call.Injected())
        return *hr;
    if ((count && !objectIds) || !path)
        return call.Fail(E_POINTER, L"No objects or no file to export to.");
    std::wstring message;
    if (HRESULT hr = Export(std::vector<GUID>(objectIds, objectIds + count), path, message); FAILED(hr))
        return call.Fail(hr, message);
    return call.Done(S_OK, Utf8(path));
}

STDMETHODIMP ConfigurationObject::ExportToFile(ULONG count, const GUID* objectIds, LPCWSTR path) {
    return ExportFrom("IobsConfiguration::ExportToFile", IID_IobsConfiguration, count, objectIds, path);
}

STDMETHODIMP ConfigurationObject::ExportToFile(LPCWSTR path, ULONG count, const GUID* objectIds) {
    return ExportFrom("IobsFileExport::ExportToFile", IID_IobsFileExport, count, objectIds, path);
}

STDMETHODIMP ConfigurationObject::CreateInstance(GUID cls, ULONG, IobsObject** object) {
    CallScope call("IobsConfiguration::CreateInstance", IID_IobsConfiguration, name_, GUID_NULL, cls);
    if (object)
        *object = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!object)
        return call.Fail(E_POINTER, L"No place for the new object.");
    std::wstring message;
    ObjectRecord* record = nullptr;
    if (HRESULT hr = NewObject(cls, GUID_NULL, true, message, &record); FAILED(hr))
        return call.Fail(hr, message);
    *object = Handle(*record);
    return call.DoneWith(S_OK, [&] { return GuidText(record->id); });
}

STDMETHODIMP ConfigurationObject::RemoveObject(GUID id, IUnknown** result) {
    const ObjectRecord* record = data.Find(id);
    const GUID cls = record ? record->cls : GUID_NULL; // the record goes
    CallScope call("IobsConfiguration::RemoveObject", IID_IobsConfiguration, name_, id, cls);
    if (result)
        *result = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!record)
        return call.Fail(kNotFound,
                         L"The object " + Describe(id) + L" to remove is not in the configuration.");
    data.Remove(id);
    return call.Done();
}

STDMETHODIMP ConfigurationObject::GetObject(GUID id, IobsObject** object) {
    ObjectRecord* record = data.Find(id);
    CallScope call("IobsConfiguration::GetObject", IID_IobsConfiguration, name_, id,
                   record ? record->cls : GUID_NULL);
    if (object)
        *object = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!object)
        return call.Fail(E_POINTER, L"No place for the object.");
    if (!record)
        return call.Fail(kNotFound, L"The object " + Describe(id) + L" is not in the configuration.");
    *object = Handle(*record);
    return call.Done();
}

STDMETHODIMP ConfigurationObject::EnumObjects(IobsQuery* query, IobsEnumID** ids) {
    CallScope call("IobsConfiguration::EnumObjects", IID_IobsConfiguration, name_);
    if (ids)
        *ids = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!ids || !query)
        return call.Fail(E_POINTER, L"No query or no place for the enumerator.");
    std::vector<ListedObject> found;
    if (HRESULT hr = RunQuery(*this, query, found); FAILED(hr))
        return call.Fail(hr, L"The query does not belong to this configuration.");
    size_t count = found.size();
    if (HRESULT hr = NewEnumerator(data, std::move(found), ids); FAILED(hr))
        return call.Fail(hr, L"Out of memory.");
    return call.DoneWith(S_OK, [count] { return std::to_string(count); });
}

STDMETHODIMP ConfigurationObject::GetComponentVersion(GUID component, ULONG* version) {
    CallScope call("IobsConfigurationEx::GetComponentVersion", IID_IobsConfigurationEx, name_, GUID_NULL,
                   component);
    if (auto hr = call.Injected())
        return *hr;
    if (!version)
        return call.Fail(E_POINTER, L"No place for the version.");
    auto found = data.components.find(component);
    if (found == data.components.end())
        return call.Fail(kNotFound,
                         L"The configuration holds no data component " + Describe(component) + L".");
    *version = found->second;
    return call.DoneWith(S_OK, [&] { return std::to_string(*version); });
}

STDMETHODIMP ConfigurationObject::ImportFromFile(LPCWSTR path, IobsEnumID** objects) {
    CallScope call("IobsConfigurationEx::ImportFromFile", IID_IobsConfigurationEx, name_);
    if (objects)
        *objects = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!path || !objects)
        return call.Fail(E_POINTER, L"No file or no place for the enumerator.");
    FileContents contents;
    std::wstring message;
    if (HRESULT hr = ReadObjectFile(PosixPath(path), Store::Get().Classes(), contents, message); FAILED(hr))
        return call.Fail(hr, message);
    std::vector<GUID> created;
    Import(std::move(contents), created);
    size_t count = created.size();
    NewEnumerator(name_, created, objects);
    return call.Done(S_OK, Utf8(path) + ": " + std::to_string(count));
}

} // namespace obs
