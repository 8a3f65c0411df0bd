/*
 * Implements the handle through which callers read and write one object of a configuration. The
 * values live in an ObjectRecord of configuration_.data; the handle keeps the object's id and
 * caches of the record, its attribute view and its write mark, checked against counters of the
 * data. Plain values go through the templates Read and Write, while the setters of references
 * follow the same steps themselves, since Member must first turn handles into ids. The usual order
 * is to find the record, open a CallScope, let an injected fault answer, check the arguments, then
 * touch the data and report through Done or Fail.
 */
#include "objects.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace obs {

namespace {

using standin::store::kForeignObject;
using standin::store::kLongestText;
using standin::store::kNoValue;
using standin::store::kRemoved;
using standin::store::kTextTooLong;
using standin::store::kTypeMismatch;

} // namespace

// The handle leaves its record, which it knows while no record was erased.
StoredObject::~StoredObject() {
    // The back pointer is cleared only if it names this very handle. If the object was removed or
    // its record names another handle, the configuration is told to forget this one instead.
    if (ObjectRecord* record = Record(); record && record->handle == this)
        record->handle = nullptr;
    else
        configuration_.Forget(this);
}

namespace {

// A handle lies in one cache line of the store's memory: a call reads the handle, then its record.
using HandleMemory = StoreAllocator<char, true>;
// A member that makes the class outgrow the line stops the build here.
static_assert(sizeof(StoredObject) <= kCacheLine, "a handle is read as one line");

} // namespace

void* StoredObject::NewMemory(size_t size) {
    return HandleMemory().allocate(size);
}

// The size must be the one given to NewMemory, as the allocator requires of each block it takes
// back.
void StoredObject::FreeMemory(void* memory, size_t size) {
    HandleMemory().deallocate(static_cast<char*>(memory), size);
}

// IUnknown is answered with the IobsObject base, so that a caller asking either way gets the same
// pointer, as COM requires for comparing identities. The casts matter: ISupportErrorInfo is
// another base with its own address.
STDMETHODIMP StoredObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IobsObject)
        *ppv = static_cast<IobsObject*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) StoredObject::Release() {
    // Kept in a local because the members are gone once the object is deleted.
    LONG count = --references_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// Tells COM clients that failures of IobsObject calls may leave a description in the thread's
// error object; S_FALSE says so of no other interface.
STDMETHODIMP StoredObject::InterfaceSupportsErrorInfo(REFIID riid) {
    return riid == IID_IobsObject ? S_OK : S_FALSE;
}

// Looks the record up by id and renews all that was cached with it; the result is null once the
// object is removed. The two zeros keep the former record's view and write mark from being taken
// for the new one's, which needs Moves() and Generation() to be other than zero.
ObjectRecord* StoredObject::FindRecord() {
    record_ = configuration_.data.Find(id_);
    erasuresSeen_ = configuration_.data.Erasures();
    movesSeen_ = 0;
    markedIn_ = 0;
    return record_;
}

// Fetches the view again only when Moves() has changed since the last time. The count belongs to
// AttributeList as a whole, not to this record, so a change elsewhere also renews the view. There
// is one cached view, so the record passed must be the handle's current one.
AttributeView StoredObject::Attributes(ObjectRecord& record) {
    if (movesSeen_ != AttributeList::Moves()) {
        attributes_ = record.attributes.View();
        movesSeen_ = AttributeList::Moves();
    }
    return attributes_;
}

const GUID& StoredObject::ClassId() {
    return ClassOf(Record());
}

// Names the reason Prepare failed. A missing record is told first; kTypeMismatch then covers both
// an attribute that has no type and one whose type the accessor does not fit.
HRESULT StoredObject::Refuse(CallScope& call, const ObjectRecord* record, ULONG attribute) {
    if (!record)
        return call.Fail(kRemoved, L"The object " + *Wide(GuidText(id_)) + L" was removed.");
    return call.Fail(kTypeMismatch,
                     AttributeText{L"The attribute ", attribute, L" does not hold values of this type."});
}

// After success the record is not null and TypeOf(attribute) has a value, so the callers
// dereference both without another test.
inline HRESULT StoredObject::Prepare(CallScope& call, const ObjectRecord* record, ULONG attribute,
                                     ValueType accessor) {
    auto type = TypeOf(attribute);
    if (!record || !type || !Accepts(*type, accessor))
        return Refuse(call, record, attribute);
    return S_OK;
}

// The common path of the getters. `take` gets the stored value and copies it out; it runs only
// when all checks have passed, so it may write through the caller's pointer without testing it. An
// attribute without a value ends in kNoValue and leaves the caller's place as it was.
template <class Take>
HRESULT StoredObject::Read(const char* method, ULONG attribute, ValueType accessor, const Take& take,
                           bool pointerGiven) {
    ObjectRecord* record = Record();
    CallScope call(method, IID_IobsObject, configuration_.Name(), id_, ClassOf(record), attribute);
    if (auto hr = call.Injected())
        return *hr;
    // Judged after the faults, so that an injected fault answers even a call without a place for
    // the value.
    if (!pointerGiven)
        return call.Fail(E_POINTER, L"No place for the value.");
    if (HRESULT hr = Prepare(call, record, attribute, accessor); FAILED(hr))
        return hr;
    const Attribute* found = Attributes(*record).Find(attribute);
    if (!found)
        return call.Fail(kNoValue,
                         AttributeText{L"The object holds no value of the attribute ", attribute, L"."});
    take(found->value);
    return call.Done(S_OK,
                     CallScope::Logging() ? FormatValue(*TypeOf(attribute), found->value) : std::string());
}

// The common path of the setters for plain values. Held is uint32_t for the 32-bit accessors and
// Value for the others, which selects the branch below. `current` is the attribute as it stands,
// null if the object has none yet.
template <class Held>
HRESULT StoredObject::Write(const char* method, ULONG attribute, ValueType accessor, Held value) {
    ObjectRecord* record = Record();
    CallScope call(method, IID_IobsObject, configuration_.Name(), id_, ClassOf(record), attribute);
    if (auto hr = call.Injected())
        return *hr;
    if (HRESULT hr = Prepare(call, record, attribute, accessor); FAILED(hr))
        return hr;
    Attribute* current = Attributes(*record).Find(attribute);
    const uint32_t generation = configuration_.data.Generation();
    if constexpr (std::is_same_v<Held, uint32_t>) {
        // A value that Holds finds in place is not written again, yet the call still succeeds and
        // is logged. markedIn_ remembers the generation in which a write by this handle last
        // returned true, so that later writes of the same generation can tell the data so.
        if (!Holds(current, value) &&
            configuration_.data.Write(*record, current, attribute, value, markedIn_ == generation))
            markedIn_ = generation;
        return call.DoneWith(S_OK, [&] { return FormatValue(*TypeOf(attribute), value); });
    } else {
        // Checked before anything is changed: a text that is too long leaves the old value in
        // place.
        if (!FitsStore(value))
            return call.Fail(kTextTooLong, L"The text is longer than the " + std::to_wstring(kLongestText) +
                                               L" characters a value holds.");
        // The text has to be made here, since the write below moves the value away.
        std::string text = CallScope::Logging() ? FormatValue(*TypeOf(attribute), value) : std::string();
        if (configuration_.data.Write(*record, current, attribute, std::move(value), markedIn_ == generation))
            markedIn_ = generation;
        return call.Done(S_OK, std::move(text));
    }
}

// Turns a handle given by the caller into the id that is stored. It must be a StoredObject of this
// same configuration, and its record must still exist. A null pointer fails the cast and so counts
// as foreign; callers that treat null otherwise test it before. `id` is set only on success.
HRESULT StoredObject::Member(CallScope& call, IobsObject* object, GUID& id) {
    auto* handle = dynamic_cast<StoredObject*>(object);
    if (!handle || &handle->configuration_ != &configuration_)
        return call.Fail(kForeignObject, L"The object does not belong to this configuration.");
    if (!configuration_.data.Find(handle->id_))
        return call.Fail(kRemoved, L"The object " + *Wide(GuidText(handle->id_)) + L" was removed.");
    id = handle->id_;
    return S_OK;
}

STDMETHODIMP StoredObject::GetID(GUID* id) {
    CallScope call("IobsObject::GetID", IID_IobsObject, configuration_.Name(), id_, ClassId());
    if (auto hr = call.Injected())
        return *hr;
    if (!id)
        return call.Fail(E_POINTER, L"No place for the id.");
    *id = id_;
    return call.Done(S_OK, CallScope::Logging() ? GuidText(id_) : std::string());
}

// Clears the result before the faults are asked, so that the caller finds null after a failure,
// injected or not.
STDMETHODIMP StoredObject::GetClass(IobsClass** cls) {
    // A reference rather than a copy is enough, but it has to stay valid until the call is logged.
    const GUID& classId = ClassId();
    CallScope call("IobsObject::GetClass", IID_IobsObject, configuration_.Name(), id_, classId);
    if (cls)
        *cls = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!cls)
        return call.Fail(E_POINTER, L"No place for the class.");
    // GUID_NULL stands for the class of an object whose record is gone.
    if (classId == GUID_NULL)
        return call.Fail(kRemoved, L"The object " + *Wide(GuidText(id_)) + L" was removed.");
    if (HRESULT hr = NewClassObject(classId, cls); FAILED(hr))
        return call.Fail(hr, L"The class of the object is not in the catalogue.");
    return call.Done(S_OK, CallScope::Logging() ? GuidText(classId) : std::string());
}

// Checkpoints this one record and no other object. `result` is optional and receives null.
STDMETHODIMP StoredObject::Commit(IUnknown** result) {
    ObjectRecord* record = Record();
    CallScope call("IobsObject::Commit", IID_IobsObject, configuration_.Name(), id_,
                   record ? record->cls : GUID_NULL);
    if (result)
        *result = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!record)
        return call.Fail(kRemoved, L"The object " + *Wide(GuidText(id_)) + L" was removed.");
    configuration_.data.Checkpoint(*record);
    // Forgets the write mark, so that the next write through this handle does not pass for one
    // already marked, even within the same generation.
    markedIn_ = 0;
    return call.Done();
}

// Signed values share the unsigned 32-bit storage: -1 is kept as 4294967295, and the cast in
// GetI32 turns it back into -1.
STDMETHODIMP StoredObject::SetI32(ULONG attribute, LONG value) {
    return Write("IobsObject::SetI32", attribute, ValueType::I32, static_cast<uint32_t>(value));
}

STDMETHODIMP StoredObject::SetU32(ULONG attribute, ULONG value) {
    return Write("IobsObject::SetU32", attribute, ValueType::U32, static_cast<uint32_t>(value));
}

STDMETHODIMP StoredObject::SetF64(ULONG attribute, double value) {
    return Write("IobsObject::SetF64", attribute, ValueType::F64, Value(value));
}

STDMETHODIMP StoredObject::SetGuid(ULONG attribute, GUID value) {
    return Write("IobsObject::SetGuid", attribute, ValueType::Guid, Value(value));
}

// A null pointer is stored as the empty text, which is a value: GetString then returns "" rather
// than kNoValue.
STDMETHODIMP StoredObject::SetString(ULONG attribute, LPCWSTR value) {
    return Write("IobsObject::SetString", attribute, ValueType::String,
                 Value(std::wstring(value ? value : L"")));
}

STDMETHODIMP StoredObject::SetU32Array(ULONG attribute, ULONG count, const ULONG* values) {
    // Tested here because the copy below reads the values before Write is entered. A null pointer
    // with a count of 0 is allowed and stores an empty list.
    if (count && !values)
        return E_POINTER;
    std::vector<uint32_t> array(values, values + count);
    return Write("IobsObject::SetU32Array", attribute, ValueType::U32Array, Value(std::move(array)));
}

STDMETHODIMP StoredObject::SetReference(ULONG attribute, IobsObject* target) {
    ObjectRecord* record = Record();
    CallScope call("IobsObject::SetReference", IID_IobsObject, configuration_.Name(), id_, ClassOf(record),
                   attribute);
    if (auto hr = call.Injected())
        return *hr;
    if (HRESULT hr = Prepare(call, record, attribute, ValueType::Reference); FAILED(hr))
        return hr;
    GUID targetId = GUID_NULL;
    // A null target skips Member and stores GUID_NULL, which is how a reference is emptied.
    if (target)
        if (HRESULT hr = Member(call, target, targetId); FAILED(hr))
            return hr;
    configuration_.data.Write(*record, attribute, targetId);
    return call.Done(S_OK, CallScope::Logging() ? GuidText(targetId) : std::string());
}

STDMETHODIMP StoredObject::SetReferenceArray(ULONG attribute, ULONG count, IobsObject** objects) {
    ObjectRecord* record = Record();
    CallScope call("IobsObject::SetReferenceArray", IID_IobsObject, configuration_.Name(), id_,
                   ClassOf(record), attribute);
    if (auto hr = call.Injected())
        return *hr;
    if (count && !objects)
        return call.Fail(E_POINTER, L"No objects for the list.");
    if (HRESULT hr = Prepare(call, record, attribute, ValueType::ReferenceArray); FAILED(hr))
        return hr;
    // All entries are checked before the write, so one null, foreign or removed object leaves the
    // old list whole. Order and duplicates are kept as given.
    std::vector<GUID> targets(count);
    for (ULONG i = 0; i < count; ++i)
        if (HRESULT hr = Member(call, objects[i], targets[i]); FAILED(hr))
            return hr;
    // Made before the list is moved into the data.
    std::string text = CallScope::Logging() ? FormatValue(ValueType::ReferenceArray, targets) : std::string();
    configuration_.data.Write(*record, attribute, std::move(targets));
    return call.Done(S_OK, std::move(text));
}

STDMETHODIMP StoredObject::GetI32(ULONG attribute, LONG* value) {
    return Read(
        "IobsObject::GetI32", attribute, ValueType::I32,
        [&](const Value& v) { *value = static_cast<LONG>(std::get<uint32_t>(v)); }, value != nullptr);
}

STDMETHODIMP StoredObject::GetU32(ULONG attribute, ULONG* value) {
    return Read(
        "IobsObject::GetU32", attribute, ValueType::U32,
        [&](const Value& v) { *value = std::get<uint32_t>(v); }, value != nullptr);
}

STDMETHODIMP StoredObject::GetF64(ULONG attribute, double* value) {
    return Read(
        "IobsObject::GetF64", attribute, ValueType::F64,
        [&](const Value& v) { *value = std::get<double>(v); }, value != nullptr);
}

STDMETHODIMP StoredObject::GetGuid(ULONG attribute, GUID* value) {
    return Read(
        "IobsObject::GetGuid", attribute, ValueType::Guid,
        [&](const Value& v) { *value = std::get<GUID>(v); }, value != nullptr);
}

// Returns a copy of the text made with CoTaskMemAlloc, which the caller releases with
// CoTaskMemFree. `take` has no result of its own, so `allocated` carries a failed allocation out
// of Read.
STDMETHODIMP StoredObject::GetString(ULONG attribute, LPWSTR* value) {
    bool allocated = true;
    HRESULT hr = Read(
        "IobsObject::GetString", attribute, ValueType::String,
        [&](const Value& v) {
            const std::wstring& text = std::get<std::wstring>(v);
            // One more character for the terminator: "abc" takes 4 * sizeof(wchar_t) bytes.
            size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
            allocated = copy != nullptr;
            if (copy) {
                std::memcpy(copy, text.c_str(), bytes);
                *value = copy;
            }
        },
        value != nullptr);
    return SUCCEEDED(hr) && !allocated ? E_OUTOFMEMORY : hr;
}

STDMETHODIMP StoredObject::GetReference(ULONG attribute, IobsObject** target) {
    IobsObject* found = nullptr;
    HRESULT hr = Read(
        "IobsObject::GetReference", attribute, ValueType::Reference,
        [&](const Value& v) { found = configuration_.Handle(std::get<GUID>(v)); }, target != nullptr);
    // Written only on success, which also proves that `target` is not null. The pointer is handed
    // on as Handle returned it, with no AddRef here.
    if (SUCCEEDED(hr))
        *target = found; // an empty reference, or one to a removed object, reads as none
    return hr;
}

STDMETHODIMP StoredObject::GetU32Array(ULONG attribute, ULONG capacity, ULONG* values, ULONG* count) {
    return Read(
        "IobsObject::GetU32Array", attribute, ValueType::U32Array,
        [&](const Value& v) {
            const auto& array = std::get<std::vector<uint32_t>>(v);
            // With no room given, the call only asks for the size; callers can use it to allocate
            // the array for a second call.
            if (capacity == 0 || !values) {
                *count = static_cast<ULONG>(array.size());
                return;
            }
            // A short array is filled as far as it goes: of 5 values with a capacity of 3, the
            // first 3 are copied, `count` becomes 3 and the call still succeeds.
            ULONG n = std::min<ULONG>(capacity, static_cast<ULONG>(array.size()));
            std::copy(array.begin(), array.begin() + n, values);
            *count = n;
        },
        count != nullptr);
}

STDMETHODIMP StoredObject::GetReferenceArray(ULONG attribute, ULONG capacity, IobsObject** objects,
                                             ULONG* count) {
    return Read(
        "IobsObject::GetReferenceArray", attribute, ValueType::ReferenceArray,
        [&](const Value& v) {
            // Entries naming removed objects read as absent.
            const std::vector<GUID>& ids = std::get<std::vector<GUID>>(v);
            if (capacity == 0 || !objects) {
                *count = static_cast<ULONG>(std::count_if(ids.begin(), ids.end(), [&](const GUID& id) {
                    // Looks only for the record, so that counting asks the configuration for no
                    // handles.
                    return configuration_.data.Find(id) != nullptr;
                }));
                return;
            }
            // `n` advances only for objects that still exist, so the result has no gaps. With ids
            // A, B, C, of which B was removed, the size query gives 2, and a capacity of 2
            // receives A and C.
            ULONG n = 0;
            for (auto id = ids.begin(); id != ids.end() && n < capacity; ++id)
                if (StoredObject* handle = configuration_.Handle(*id))
                    objects[n++] = handle;
            *count = n;
        },
        count != nullptr);
}

STDMETHODIMP StoredObject::AddToReferenceArray(ULONG attribute, IobsObject* object) {
    ObjectRecord* record = Record();
    CallScope call("IobsObject::AddToReferenceArray", IID_IobsObject, configuration_.Name(), id_,
                   ClassOf(record), attribute);
    if (auto hr = call.Injected())
        return *hr;
    if (HRESULT hr = Prepare(call, record, attribute, ValueType::ReferenceArray); FAILED(hr))
        return hr;
    GUID memberId;
    // Tested before Member, which would report null as a foreign object.
    if (!object)
        return call.Fail(E_POINTER, L"No object to add.");
    if (HRESULT hr = Member(call, object, memberId); FAILED(hr))
        return hr;
    // Appends without looking for the id first, so this method does not itself refuse an object
    // already in the list.
    configuration_.data.Append(*record, attribute, memberId);
    return call.Done(S_OK, CallScope::Logging() ? GuidText(memberId) : std::string());
}

STDMETHODIMP StoredObject::RemoveFromReferenceArray(ULONG attribute, IobsObject* object) {
    ObjectRecord* record = Record();
    CallScope call("IobsObject::RemoveFromReferenceArray", IID_IobsObject, configuration_.Name(), id_,
                   ClassOf(record), attribute);
    if (auto hr = call.Injected())
        return *hr;
    if (HRESULT hr = Prepare(call, record, attribute, ValueType::ReferenceArray); FAILED(hr))
        return hr;
    // Does not use Member, since that refuses removed objects: the id of one may still stand in
    // the list, and its handle can be used to take it out.
    auto* handle = dynamic_cast<StoredObject*>(object);
    if (!handle || &handle->configuration_ != &configuration_)
        return call.Fail(kForeignObject, L"The object does not belong to this configuration.");
    // Neither a missing list nor an object that is not in it is an error: both give S_FALSE and
    // write nothing.
    const Attribute* found = record->attributes.Find(attribute);
    if (!found)
        return call.Done(S_FALSE);
    // Works on a copy, so that the stored list changes only through the data's Write.
    std::vector<GUID> list = std::get<std::vector<GUID>>(found->value);
    // Takes out every occurrence: A, B, A without A becomes B. If nothing remains, an empty list
    // is written and the attribute still has a value.
    auto end = std::remove(list.begin(), list.end(), handle->id_);
    if (end == list.end())
        return call.Done(S_FALSE, GuidText(handle->id_));
    list.erase(end, list.end());
    configuration_.data.Write(*record, attribute, std::move(list));
    return call.Done(S_OK, GuidText(handle->id_));
}

// Needs no record, so it also answers for an object that was removed.
STDMETHODIMP StoredObject::GetConfiguration(IobsConfiguration** configuration) {
    CallScope call("IobsObject::GetConfiguration", IID_IobsObject, configuration_.Name(), id_, ClassId());
    if (configuration)
        *configuration = nullptr;
    if (auto hr = call.Injected())
        return *hr;
    if (!configuration)
        return call.Fail(E_POINTER, L"No place for the configuration.");
    // The reference belongs to the caller, who has to release it.
    configuration_.AddRef();
    *configuration = &configuration_;
    return call.Done();
}

} // namespace obs
