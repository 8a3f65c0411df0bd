// The class, attribute-definition, query and enumerator objects.
#include "objects.h"
#include "store_memory.h"

#include <algorithm>
#include <new>

namespace obs {

namespace {

using standin::store::kNotFound;
using standin::store::kTypeMismatch;

// Classes belong to the catalogue, not to one configuration.
const std::wstring kNoSystem;

// Reference counting and QueryInterface for an object of one interface (and ISupportErrorInfo).
template <class Interface, bool SupportsErrors = true>
class Single : public Interface, public ISupportErrorInfo {
public:
    // Release deletes through a Single pointer, so without a virtual destructor the derived
    // members would not be destroyed and ClassObject's own operator delete would not be found.
    virtual ~Single() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        // IUnknown is reached through Interface: the object has a second IUnknown under
        // ISupportErrorInfo, and COM identity needs the same address from each query.
        if (riid == IID_IUnknown || riid == __uuidof(Interface))
            *ppv = static_cast<Interface*>(this);
        else if (SupportsErrors && riid == IID_ISupportErrorInfo)
            *ppv = static_cast<ISupportErrorInfo*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        static_cast<Interface*>(this)->AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override {
        // A copy of the count, since references_ must not be read once the object has deleted
        // itself.
        LONG count = --references_;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override {
        return riid == __uuidof(Interface) ? S_OK : S_FALSE;
    }

private:
    // The first reference belongs to whoever receives the new object, so the New functions hand it
    // out without an AddRef.
    LONG references_ = 1;
    LiveHandle live_;
};

// With false as the second argument a query for ISupportErrorInfo gets E_NOINTERFACE; GetType
// accordingly opens no CallScope and fails with a bare code.
class AttributeDefinition final : public Single<IobsAttributeDefinition, false> {
public:
    explicit AttributeDefinition(ULONG typeCode) : typeCode_(typeCode) {}
    STDMETHODIMP GetType(ULONG* typeCode) override {
        if (!typeCode)
            return E_POINTER;
        *typeCode = typeCode_;
        return S_OK;
    }

private:
    ULONG typeCode_;
};

class ClassObject final : public Single<IobsClass> {
public:
    // Keeps the class's id and base, not its declarations: the catalogue is asked for those.
    explicit ClassObject(const ClassInfo& info) : id_(info.id), base_(info.base) {}
    // Every look at an object's class makes one, and most are released at once: the store's memory
    // hands the block just given back to the next.
    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
        // new (std::nothrow) takes a null from here as failure and skips the constructor, so that
        // NewClassObject can answer E_OUTOFMEMORY; the exception may not leave a noexcept
        // function.
        try {
            return AllocateStoreBlock(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    static void operator delete(void* block, size_t bytes) noexcept { FreeStoreBlock(block, bytes); }

    STDMETHODIMP GetID(GUID* id) override {
        CallScope call("IobsClass::GetID", IID_IobsClass, kNoSystem, GUID_NULL, id_);
        // An injected fault wins over the argument check: a null id then gets the injected result
        // too.
        if (auto hr = call.Injected())
            return *hr;
        if (!id)
            return call.Fail(E_POINTER, L"No place for the class id.");
        *id = id_;
        return call.Done(S_OK, CallScope::Logging() ? GuidText(id_) : std::string());
    }

    STDMETHODIMP GetBaseClass(IobsClass** base) override {
        CallScope call("IobsClass::GetBaseClass", IID_IobsClass, kNoSystem, GUID_NULL, id_);
        // Cleared before the first way out, so that an injected fault or a missing base leaves
        // null behind and not the caller's old pointer.
        if (base)
            *base = nullptr;
        if (auto hr = call.Injected())
            return *hr;
        if (!base)
            return call.Fail(E_POINTER, L"No place for the base class.");
        // Having no base is a success with a null pointer: SUCCEEDED alone does not tell the
        // caller that there is an object to use.
        if (base_ == GUID_NULL)
            return call.Done(S_FALSE);
        return call.Done(NewClassObject(base_, base), CallScope::Logging() ? GuidText(base_) : std::string());
    }

    STDMETHODIMP GetAttributeDefinition(ULONG attribute, IobsAttributeDefinition** definition) override {
        CallScope call("IobsClass::GetAttributeDefinition", IID_IobsClass, kNoSystem, GUID_NULL, id_,
                       attribute);
        if (definition)
            *definition = nullptr;
        if (auto hr = call.Injected())
            return *hr;
        if (!definition)
            return call.Fail(E_POINTER, L"No place for the definition.");
        if (!Store::Get().Classes().Declares(id_, attribute))
            return call.Fail(kNotFound, L"The class declares no such attribute.");
        // TypeOf yields an optional type, and the dereference counts on a declared attribute
        // having one; the Declares test must therefore stay ahead of it.
        auto* made = new (std::nothrow) AttributeDefinition(TypeCode(*TypeOf(attribute)));
        if (!made)
            return call.Fail(E_OUTOFMEMORY, L"Out of memory.");
        *definition = made;
        return call.Done();
    }

private:
    GUID id_;
    GUID base_;
};

// Hands out the ids of a list. Over a listing of the configuration's objects it also tells the
// configuration the record it handed out last, so that opening that object takes no search, and
// brings the records of the ids to come into the cache while no record is erased.
class EnumId final : public Single<IobsEnumID> {
public:
    // The erasure count is taken here, so the objects must come from a listing with no erase in
    // between; a plain list of ids passes a null configuration and null records.
    EnumId(std::wstring system, std::vector<ListedObject> objects, const ConfigurationData* listedFrom)
        : system_(std::move(system)), objects_(std::move(objects)), listedFrom_(listedFrom),
          erasures_(listedFrom ? listedFrom->Erasures() : 0) {}

    STDMETHODIMP Next(ULONG count, GUID* ids, ULONG* fetched) override {
        CallScope call("IobsEnumID::Next", IID_IobsEnumID, system_);
        if (auto hr = call.Injected())
            return *hr;
        // The count fetched may go unasked for a single id, where the result code tells whether it
        // came; asking for no ids needs no array.
        if ((count && !ids) || (count > 1 && !fetched))
            return call.Fail(E_POINTER, L"No place for the ids.");
        const size_t left = objects_.size() - next_;
        // With 5 ids left and a count of 8, n is 5 and the result S_FALSE. The cast loses nothing,
        // as it is reached only when left is no larger than count.
        const ULONG n = count < left ? count : static_cast<ULONG>(left);
        const ListedObject* const first = objects_.data() + next_;
        for (ULONG i = 0; i < n; ++i)
            ids[i] = first[i].id;
        next_ += n;
        // An empty batch has no last object to point at.
        if (n)
            HandedOut(first + n - 1, left - n);
        if (fetched)
            *fetched = n;
        return call.DoneWith(n == count ? S_OK : S_FALSE, [n] { return std::to_string(n); });
    }

private:
    // How far ahead the records are fetched (the line of their start: more only crowds the memory's
    // queue); their attributes are fetched at half that distance, from records fetched before.
    static constexpr size_t kAhead = 16;

    // `last` was handed out last, with `left` objects after it.
    void HandedOut(const ListedObject* last, size_t left) const {
        // An erase since the listing may have freed a record the list points to, so from then on
        // no record is touched and the ids alone go out.
        if (!listedFrom_ || listedFrom_->Erasures() != erasures_)
            return;
        listedFrom_->Enumerated(last->record);
        // last[16] exists when at least 16 objects follow. Read one id at a time, an object's
        // record is thus fetched 16 calls ahead of its own and its attributes 8 calls ahead.
        if (left >= kAhead)
            Prefetch(last[kAhead].record);
        if (left >= kAhead / 2)
            last[kAhead / 2].record->attributes.Prefetch();
    }

    std::wstring system_;
    std::vector<ListedObject> objects_;
    const ConfigurationData* listedFrom_;
    uint64_t erasures_;
    size_t next_ = 0;
};

struct Term {
    ULONG attribute;
    Value value;
};

// The terms are joined by "and". The configuration is held by reference and has to outlive the
// query.
class Query final : public Single<IobsQuery> {
public:
    Query(ConfigurationObject& configuration, const GUID& cls) : configuration_(configuration), cls_(cls) {}

    STDMETHODIMP AddU32Term(ULONG attribute, ULONG value) override {
        return Add("IobsQuery::AddU32Term", attribute, ValueType::U32, static_cast<uint32_t>(value));
    }
    STDMETHODIMP AddStringTerm(ULONG attribute, LPCWSTR value) override {
        // A null text counts as the empty one; objects without the attribute still do not match,
        // because Run wants a value to be present.
        return Add("IobsQuery::AddStringTerm", attribute, ValueType::String,
                   std::wstring(value ? value : L""));
    }
    STDMETHODIMP AddGuidTerm(ULONG attribute, GUID value) override {
        // Both kinds carry a GUID, so the attribute's own type picks the accessor; an unknown
        // attribute goes on as Guid for Add to refuse.
        bool reference = TypeOf(attribute) == ValueType::Reference;
        return Add("IobsQuery::AddGuidTerm", attribute, reference ? ValueType::Reference : ValueType::Guid,
                   value);
    }

    ConfigurationObject& Configuration() const { return configuration_; }

    // A term on a text takes the objects holding it from the configuration's index of texts.
    std::vector<ListedObject> Run() const {
        ConfigurationData& data = configuration_.data;
        const std::vector<GUID> classes = Store::Get().Classes().WithDerived(cls_);
        // The index serves the first text term; a second one is left to the filter below, which
        // tests every term, the indexed one included.
        auto text = std::find_if(terms_.begin(), terms_.end(), [](const Term& term) {
            return std::holds_alternative<std::wstring>(term.value);
        });
        std::vector<ListedObject> objects =
            text == terms_.end()
                ? data.ObjectsOf(classes)
                : data.ObjectsWithText(classes, text->attribute, std::get<std::wstring>(text->value));
        if (terms_.empty())
            return objects;
        std::erase_if(objects, [&](const ListedObject& object) {
            return !std::all_of(terms_.begin(), terms_.end(), [&](const Term& term) {
                const Attribute* found = object.record->attributes.Find(term.attribute);
                return found && found->value == term.value;
            });
        });
        return objects;
    }

private:
    HRESULT Add(const char* method, ULONG attribute, ValueType accessor, Value value) {
        CallScope call(method, IID_IobsQuery, configuration_.Name(), GUID_NULL, cls_, attribute);
        if (auto hr = call.Injected())
            return *hr;
        auto type = TypeOf(attribute);
        if (!type || !Accepts(*type, accessor))
            return call.Fail(kTypeMismatch, L"The attribute of the term does not hold values of this type.");
        // Must come before the push_back, which moves the value away.
        std::string text = FormatValue(*type, value);
        terms_.push_back({attribute, std::move(value)});
        return call.Done(S_OK, std::move(text));
    }

    ConfigurationObject& configuration_;
    GUID cls_;
    std::vector<Term> terms_;
};

} // namespace

HRESULT NewClassObject(const GUID& cls, IobsClass** out) {
    const ClassInfo* info = Store::Get().Classes().Find(cls);
    if (!info)
        return kNotFound;
    *out = new (std::nothrow) ClassObject(*info);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT NewEnumerator(const std::wstring& system, const std::vector<GUID>& ids, IobsEnumID** out) {
    std::vector<ListedObject> objects;
    objects.reserve(ids.size());
    // These null records are not read, because HandedOut returns first when there is no
    // configuration.
    for (const GUID& id : ids)
        objects.push_back({id, nullptr});
    *out = new (std::nothrow) EnumId(system, std::move(objects), nullptr);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT NewEnumerator(const ConfigurationData& data, std::vector<ListedObject> objects, IobsEnumID** out) {
    *out = new (std::nothrow) EnumId(data.System(), std::move(objects), &data);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT NewQuery(ConfigurationObject& configuration, const GUID& cls, IobsQuery** out) {
    *out = new (std::nothrow) Query(configuration, cls);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT RunQuery(ConfigurationObject& configuration, IobsQuery* query, std::vector<ListedObject>& objects) {
    // A null query, another implementation of the interface and a query made for another
    // configuration are refused before objects is changed.
    auto* own = dynamic_cast<Query*>(query);
    if (!own || &own->Configuration() != &configuration)
        return E_INVALIDARG;
    objects = own->Run();
    return S_OK;
}

} // namespace obs
