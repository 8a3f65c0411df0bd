// The store's COM objects: the configuration, the handle of a stored object, and the class, definition,
// query and enumerator objects they hand out.
#pragma once

#include "store_state.h"
#include "xml_file.h"

#include <obs.h>
#include <oleauto.h>
#include <standin/held_file.h>

#include <functional>
#include <new>
#include <optional>

namespace obs {

class StoredObject;

// One configuration. The store owns it for the life of the process; references are counted for the
// test interface only.
class ConfigurationObject final : public IobsConfigurationEx,
                                  public IobsFileExport,
                                  public ISupportErrorInfo {
public:
    ConfigurationObject(std::wstring system, bool local);
    ~ConfigurationObject();

    ConfigurationData data;
    std::string file; // the backing file (a POSIX path); empty for none
    // Makes the file the backing file and holds it open while it is, as Ombrio holds its configuration:
    // nobody else writes or replaces it.
    void BackWith(const std::string& posixPath);
    const std::wstring& Name() const { return name_; }
    LONG References() const { return references_; }
    bool IsLocal() const { return local_; }

    // The one handle of a live object, with a new reference; null when there is no such object.
    StoredObject* Handle(const GUID& id);
    StoredObject* Handle(ObjectRecord& record);
    void Forget(const StoredObject* handle);
    LONG HandleReferences(const GUID& id) const;

    // A new object of the class: the class's default contents (bases first) when `defaults` is set.
    HRESULT NewObject(const GUID& cls, const GUID& id, bool defaults, std::wstring& message,
                      ObjectRecord** out);
    // Makes every change durable: writes the backing file first, then forgets the journal and
    // notifies the listeners. A failure changes nothing.
    HRESULT CommitChanges(std::wstring& message);
    // The data components its files name: those of the catalogue first, in its order.
    std::vector<Component> Components() const;
    // Adds the objects of the configuration's file to the writer.
    void Write(ObjectFileWriter& writer) const;
    // Adds the objects and everything they reference to the writer, as exporting them writes them:
    // those that are not in the configuration are left out.
    void Write(const std::vector<GUID>& roots, ObjectFileWriter& writer) const;
    HRESULT Export(const std::vector<GUID>& roots, LPCWSTR path, std::wstring& message);
    // The objects of a file as new objects with new ids, in the file's order.
    void Import(FileContents&& contents, std::vector<GUID>& created);
    // Copies the roots and every object reached from them through the attributes `followed` takes,
    // in the order reached, as new objects of the target with new ids; a reference to an object not
    // copied is dropped. The ids copied go to `copied` (unless null), those of their copies to
    // `created`. A root that is not in the configuration copies nothing: its id is the answer. With
    // `reachesMost`, room for all this configuration's objects is made in the target at once when
    // the walk reaches past its roots.
    std::optional<GUID> CopyInto(ConfigurationObject& target, const std::vector<GUID>& roots,
                                 const std::function<bool(ULONG)>& followed, std::vector<GUID>* copied,
                                 std::vector<GUID>& created, bool reachesMost = false) const;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IobsStorage / IobsConfiguration
    STDMETHODIMP GetMachineName(LPWSTR* name) override;
    STDMETHODIMP CreateObjectQuery(GUID cls, ULONG flag, ULONG word, IobsQuery** query) override;
    STDMETHODIMP Commit(ULONG word, IUnknown** result) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP ExportToFile(ULONG count, const GUID* objectIds, LPCWSTR path) override;
    STDMETHODIMP CreateInstance(GUID cls, ULONG flag, IobsObject** object) override;
    STDMETHODIMP RemoveObject(GUID id, IUnknown** result) override;
    STDMETHODIMP GetObject(GUID id, IobsObject** object) override;
    STDMETHODIMP EnumObjects(IobsQuery* query, IobsEnumID** ids) override;
    // IobsConfigurationEx
    STDMETHODIMP GetComponentVersion(GUID component, ULONG* version) override;
    STDMETHODIMP ImportFromFile(LPCWSTR path, IobsEnumID** objects) override;
    // IobsFileExport
    STDMETHODIMP ExportToFile(LPCWSTR path, ULONG count, const GUID* objectIds) override;
    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    HRESULT AddMembers(ObjectRecord& owner, const ObjectTemplate& contents, int depth, std::wstring& message);
    HRESULT ApplyDefaults(ObjectRecord& object, int depth, std::wstring& message);
    ObjectRecord* Created(const GUID& cls, const GUID& id, int depth, std::wstring& message);
    HRESULT ExportFrom(const char* method, REFIID iid, ULONG count, const GUID* objectIds, LPCWSTR path);

    std::wstring name_;
    standin::HeldFile heldFile_;
    bool local_;
    LONG references_ = 0;
};

// The handle of one stored object. Calls on the handle of a removed object fail. It lies in one cache
// line (its fields ordered so on either build's layout), which is counted alive as a base of no size.
class StoredObject final : public IobsObject, public ISupportErrorInfo, private LiveHandle {
public:
    // Made for every object fetched while none is out, so defined where it is made.
    StoredObject(ConfigurationObject& configuration, ObjectRecord& record)
        : configuration_(configuration), id_(record.id), record_(&record),
          erasuresSeen_(configuration.data.Erasures()) {}
    ~StoredObject();
    // Handles come and go with every object fetched and released: their memory is kept for the next,
    // taken and given back where the handle is made and released.
    static void* operator new(size_t size) {
        KeptHandle* kept = keptHandles_;
        if (size != sizeof(StoredObject) || !kept)
            return NewMemory(size);
        keptHandles_ = kept->next;
        --keptCount_;
        return kept;
    }
    static void operator delete(void* memory, size_t size) {
        if (keptCount_ == kKeptHandles)
            return FreeMemory(memory, size);
        keptHandles_ = new (memory) KeptHandle{keptHandles_};
        ++keptCount_;
    }
    const GUID& Id() const { return id_; }
    ConfigurationObject& Configuration() const { return configuration_; }
    LONG References() const { return references_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetID(GUID* id) override;
    STDMETHODIMP GetClass(IobsClass** cls) override;
    STDMETHODIMP Commit(IUnknown** result) override;
    STDMETHODIMP SetI32(ULONG attribute, LONG value) override;
    STDMETHODIMP SetU32(ULONG attribute, ULONG value) override;
    STDMETHODIMP SetF64(ULONG attribute, double value) override;
    STDMETHODIMP SetGuid(ULONG attribute, GUID value) override;
    STDMETHODIMP SetString(ULONG attribute, LPCWSTR value) override;
    STDMETHODIMP SetReference(ULONG attribute, IobsObject* target) override;
    STDMETHODIMP SetU32Array(ULONG attribute, ULONG count, const ULONG* values) override;
    STDMETHODIMP SetReferenceArray(ULONG attribute, ULONG count, IobsObject** objects) override;
    STDMETHODIMP GetI32(ULONG attribute, LONG* value) override;
    STDMETHODIMP GetU32(ULONG attribute, ULONG* value) override;
    STDMETHODIMP GetF64(ULONG attribute, double* value) override;
    STDMETHODIMP GetGuid(ULONG attribute, GUID* value) override;
    STDMETHODIMP GetString(ULONG attribute, LPWSTR* value) override;
    STDMETHODIMP GetReference(ULONG attribute, IobsObject** target) override;
    STDMETHODIMP GetU32Array(ULONG attribute, ULONG capacity, ULONG* values, ULONG* count) override;
    STDMETHODIMP GetReferenceArray(ULONG attribute, ULONG capacity, IobsObject** objects,
                                   ULONG* count) override;
    STDMETHODIMP AddToReferenceArray(ULONG attribute, IobsObject* object) override;
    STDMETHODIMP RemoveFromReferenceArray(ULONG attribute, IobsObject* object) override;
    STDMETHODIMP GetConfiguration(IobsConfiguration** configuration) override;
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    // The memory of released handles, up to a bound, each place holding the next; the store runs on
    // one thread. Never given back: handles may outlive static destruction.
    struct KeptHandle {
        KeptHandle* next;
    };
    static constexpr size_t kKeptHandles = 4096;
    static inline KeptHandle* keptHandles_ = nullptr;
    static inline size_t keptCount_ = 0;
    static void* NewMemory(size_t size);
    static void FreeMemory(void* memory, size_t size);

    // The object's record, found once and kept while no record is erased; null once removed. Every
    // call asks for it: what it kept is taken inline, the search made apart.
    ObjectRecord* Record() {
        return record_ && erasuresSeen_ == configuration_.data.Erasures() ? record_ : FindRecord();
    }
    ObjectRecord* FindRecord();
    // The record's attributes, as the handle last saw them while no list moved since.
    AttributeView Attributes(ObjectRecord& record);
    // The class of the object; GUID_NULL once it was removed.
    const GUID& ClassId();
    static const GUID& ClassOf(const ObjectRecord* record) { return record ? record->cls : GUID_NULL; }
    // Whether a call may go on with the record found: a failure when the object was removed (no
    // record), or the id names another type.
    HRESULT Prepare(CallScope& call, const ObjectRecord* record, ULONG attribute, ValueType accessor);
    // The failure of a call for which Prepare found no record, or the attribute of another type.
    HRESULT Refuse(CallScope& call, const ObjectRecord* record, ULONG attribute);
    // Hands the attribute's value to take, called as take(const Value&); only this object's methods
    // read, so the template is defined where they are.
    template <class Take>
    HRESULT Read(const char* method, ULONG attribute, ValueType accessor, const Take& take,
                 bool pointerGiven);
    // Writes a Value, or a 32-bit number (uint32_t), which makes no Value when the attribute holds it
    // already; only this object's methods write, so the template is defined where they are, and
    // inlined into each, where the accessor's type check folds.
    template <class Held>
    [[gnu::always_inline]] HRESULT Write(const char* method, ULONG attribute, ValueType accessor, Held value);
    // The id of one of this configuration's live objects, or a failure.
    HRESULT Member(CallScope& call, IobsObject* object, GUID& id);

    ConfigurationObject& configuration_;
    GUID id_;
    ObjectRecord* record_ = nullptr;
    uint64_t erasuresSeen_ = 0;
    LONG references_ = 0;
    // The generation in which a write through the handle marked the record written, since the
    // object's last Commit (0: none): a write in it again need not read the record to mark it. Only
    // the handle's Commit takes an object's mark off within a generation.
    uint32_t markedIn_ = 0;
    // A call reads its value through the view, without reading the record: the view is taken anew
    // whenever a list has moved, or the record was looked up again.
    AttributeView attributes_;
    uint64_t movesSeen_ = 0;
};

// Every object fetched passes here, so it is defined where it is called.
inline StoredObject* ConfigurationObject::Handle(ObjectRecord& record) {
    if (!record.handle)
        record.handle = new StoredObject(*this, record);
    record.handle->AddRef();
    return record.handle;
}

// A class of the catalogue.
HRESULT NewClassObject(const GUID& cls, IobsClass** out);
// An enumerator over a fixed list of ids.
HRESULT NewEnumerator(const std::wstring& system, const std::vector<GUID>& ids, IobsEnumID** out);
// An enumerator over a listing of the configuration's objects, made since its last erasure.
HRESULT NewEnumerator(const ConfigurationData& data, std::vector<ListedObject> objects, IobsEnumID** out);
// A query over the objects of a class (and its derived classes) in the configuration.
HRESULT NewQuery(ConfigurationObject& configuration, const GUID& cls, IobsQuery** out);
// The objects the query selects; E_INVALIDARG for a query of another configuration or another store.
HRESULT RunQuery(ConfigurationObject& configuration, IobsQuery* query, std::vector<ListedObject>& objects);

} // namespace obs
