// The test and host interface (standin/store.h).
#include "objects.h"
#include "prefetch.h"

#include <standin/kernel32.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace standin::store {

using namespace obs;

namespace {

// The functions here that take a system name reach its configuration through this one call, so
// they all act on the same ConfigurationObject that Ensure answers for that name.
ConfigurationObject& Of(const std::wstring& system) {
    return Store::Get().Ensure(system);
}

// Null when the id is not in the current data. Exists turns that into its answer, and CurrentValue
// and IsCheckpointed test it before they touch the record.
const ObjectRecord* Record(const std::wstring& system, const GUID& id) {
    return Of(system).data.Find(id);
}

// The null test comes first because TypeOf's answer is used without a check below. An attribute id
// that has no type therefore does no harm here as long as no value is stored under it.
std::optional<std::string> Text(ULONG attribute, const Value* value) {
    if (!value)
        return std::nullopt;
    return FormatValue(*TypeOf(attribute), *value);
}

// Throws where Record answers null, because the Builder methods return the builder itself and have
// no result code to report a missing object with.
ObjectRecord& Existing(const std::wstring& system, const GUID& id) {
    ObjectRecord* record = Of(system).data.Find(id);
    if (!record)
        throw std::invalid_argument("no object " + GuidText(id) + " in the configuration");
    return *record;
}

// Appends one entry to the list the object already has, where Builder::References hands over a
// whole list. Throws through Existing when the object is missing.
void WriteList(const std::wstring& system, const GUID& object, ULONG attribute, const GUID& entry) {
    Of(system).data.Append(Existing(system, object), attribute, entry);
}

} // namespace

// Only keeps the path; nothing is opened or checked here. StoreTest::SetUp calls it before it asks
// for a configuration.
void SetDataDictionaryPath(const std::string& windowsPath) {
    Store::Get().dataDictionaryPath = windowsPath;
}

// Callers name attributes by id alone, so each is paired with an empty text to fit AddClass. The
// message AddClass may fill is dropped, and the caller learns of a refusal from the HRESULT only.
HRESULT DefineClass(const GUID& id, const GUID& base, const std::wstring& name,
                    const std::vector<ULONG>& attributes) {
    std::vector<std::pair<ULONG, std::wstring>> declared;
    for (ULONG attribute : attributes)
        declared.emplace_back(attribute, L"");
    std::wstring message;
    return Store::Get().Classes().AddClass(id, base, name, declared, message);
}

// Builds the whole template first and hands it over in the last statement, so a value or member
// that is refused leaves the class without any part of it.
HRESULT DefineDefaults(const GUID& cls, const std::vector<std::pair<ULONG, std::string>>& values,
                       const std::vector<OBS_DEFAULT_MEMBER>& members) {
    ObjectTemplate contents;
    for (const auto& [attribute, text] : values) {
        auto type = TypeOf(attribute);
        // An attribute id without a type and a text that does not parse end in the same
        // E_INVALIDARG. For an unsigned attribute, "-1" is such a text.
        auto value = type ? ParseValue(*type, text) : std::nullopt;
        if (!value)
            return E_INVALIDARG;
        contents.values.emplace_back(attribute, std::move(*value));
    }
    std::wstring message;
    // The members are read into the same contents as the values above, so both reach the class in
    // one AddTemplate call.
    if (HRESULT hr = ReadMembers(static_cast<ULONG>(members.size()), members.data(), contents, message);
        FAILED(hr))
        return hr;
    return Store::Get().Classes().AddTemplate(cls, contents, message);
}

void AddSystem(const std::wstring& system) {
    Store::Get().AddSystem(system);
}

// Replaces the system's objects with those of the file and ties the configuration to that path.
// The file is read completely into contents before the data is touched, so a file that cannot be
// read leaves the present objects in place and reports through the error object.
HRESULT BackWithFile(const std::wstring& system, const std::string& windowsPath) {
    ConfigurationObject& configuration = Of(system);
    std::string path = ToPosixPath(windowsPath);
    // An empty file holds no configuration yet, as a missing one.
    std::error_code error;
    // The regular-file test guards file_size, which has no size to give for a missing path or a
    // directory. The overloads with an error code are used so that neither call throws.
    const bool empty =
        std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0;
    FileContents contents;
    std::wstring message;
    HRESULT hr = empty ? STG_E_FILENOTFOUND : ReadObjectFile(path, Store::Get().Classes(), contents, message);
    // A missing or empty file counts as success. This branch removes nothing: whatever the
    // configuration holds stays, and only the path is attached.
    if (hr == STG_E_FILENOTFOUND) {
        configuration.BackWith(path);
        return S_OK;
    }
    if (FAILED(hr)) {
        SetStoreError(IID_IobsConfiguration, message);
        return hr;
    }
    ConfigurationData& data = configuration.data;
    // The old content goes first: uncommitted changes are reverted, then each object that is left
    // is removed, so the objects of the file are not created among earlier ones.
    data.Revert();
    for (const ObjectRecord* object : data.AllObjects())
        data.Remove(object->id);
    // Room for the file's objects is made at once, and where each goes in the index is fetched a few
    // objects ahead of its creation.
    data.Reserve(contents.objects.size());
    for (size_t i = 0; i < contents.objects.size(); ++i) {
        // The test keeps the look-ahead inside the list. If the distance were 4 and the file held
        // 10 objects, i = 0 would fetch for object 4 and i = 5 for object 9, and from i = 6 on
        // there would be nothing left to fetch.
        if (i + kFetchAhead < contents.objects.size())
            data.Prefetch(contents.objects[i + kFetchAhead].id);
        FileObject& source = contents.objects[i];
        source.attributes.Fit();
        // The attributes are moved out of contents, so this entry must not be read again
        // afterwards, and Fit has to run before the move.
        data.Create(source.id, source.cls, std::move(source.attributes));
    }
    for (const Component& component : contents.components)
        data.components[component.id] = component.version;
    // Comes after the last object and component version, so that everything loaded counts as the
    // durable state and not as changes waiting for a commit.
    data.MarkDurable();
    configuration.BackWith(path);
    return S_OK;
}

// ---- Copies for Ombrio's package ----

namespace {

// Gives null for a null pointer and for an implementation of the interface other than
// ConfigurationObject. The callers below answer both with E_INVALIDARG.
ConfigurationObject* Own(IobsConfiguration* configuration) {
    return dynamic_cast<ConfigurationObject*>(configuration);
}

// The common body of both CopyObjects overloads. The pointer copied may be null, for a caller that
// does not want that list, while created is required.
HRESULT CopyWithCopied(IobsConfiguration* source, const std::vector<GUID>& roots, bool follow,
                       const std::vector<ULONG>& excluded, IobsConfiguration* target,
                       std::vector<GUID>* copied, std::vector<GUID>& created, bool reachesMost) {
    ConfigurationObject* from = Own(source);
    ConfigurationObject* to = Own(target);
    if (!from || !to)
        return E_INVALIDARG;
    // Decides for each reference attribute whether the copy goes on to its targets. With follow
    // false the answer is no for every attribute and excluded is not looked at; with follow true
    // it is yes except for the ids in excluded.
    const std::function<bool(ULONG)> followed = [&](ULONG attribute) {
        return follow && std::find(excluded.begin(), excluded.end(), attribute) == excluded.end();
    };
    // CopyInto answers the id of an object it could not find, or nothing when the copy succeeded.
    if (const std::optional<GUID> missing =
            from->CopyInto(*to, roots, followed, copied, created, reachesMost)) {
        // Wide answers an optional, which is used unchecked here because the text of a GUID is
        // plain ASCII and so converts.
        SetStoreError(IID_IobsConfiguration, L"The object " + *Wide(GuidText(*missing)) +
                                                 L" to export is not in the configuration.");
        return kNotFound;
    }
    return S_OK;
}

} // namespace

// This overload also reports the copied objects, and passes false for reachesMost.
HRESULT CopyObjects(IobsConfiguration* source, const std::vector<GUID>& roots, bool follow,
                    const std::vector<ULONG>& excluded, IobsConfiguration* target, std::vector<GUID>& copied,
                    std::vector<GUID>& created) {
    return CopyWithCopied(source, roots, follow, excluded, target, &copied, created, false);
}

// Passes null for the copied list, so the caller gets only the created ids, and lets the caller
// choose reachesMost.
HRESULT CopyObjects(IobsConfiguration* source, const std::vector<GUID>& roots, bool follow,
                    const std::vector<ULONG>& excluded, IobsConfiguration* target, std::vector<GUID>& created,
                    bool reachesMost) {
    return CopyWithCopied(source, roots, follow, excluded, target, nullptr, created, reachesMost);
}

void EmptyConfiguration(const std::wstring& system) {
    Of(system).data.Clear();
}

void GiveBackKeptMemory() {
    GiveBackKeptStoreMemory();
}

// Hands the text to piece in parts while the objects are written. Finish has to follow Write, as
// the last step that completes the text.
HRESULT ObjectFileText(IobsConfiguration* configuration, const std::vector<GUID>& roots,
                       const std::function<void(std::string_view)>& piece) {
    ConfigurationObject* own = Own(configuration);
    if (!own)
        return E_INVALIDARG;
    ObjectFileWriter writer(own->Components(), piece);
    own->Write(roots, writer);
    writer.Finish();
    return S_OK;
}

// The pieces are gathered in a local string that moves to the caller only on success, so text
// keeps its old content when the configuration is refused.
HRESULT ObjectFileText(IobsConfiguration* configuration, const std::vector<GUID>& roots, std::string& text) {
    std::string whole;
    const HRESULT hr = ObjectFileText(configuration, roots, [&](std::string_view piece) { whole += piece; });
    if (SUCCEEDED(hr))
        text = std::move(whole);
    return hr;
}

// The text is parsed in full before Import sees it, so a text that does not parse changes neither
// the configuration nor created. The error object names IobsConfigurationEx as its interface,
// where BackWithFile names IobsConfiguration.
HRESULT ImportObjectText(IobsConfiguration* configuration, std::string_view text, const std::wstring& shown,
                         std::vector<GUID>& created) {
    ConfigurationObject* own = Own(configuration);
    if (!own)
        return E_INVALIDARG;
    FileContents contents;
    std::wstring message;
    if (HRESULT hr = ReadObjectText(text, shown, Store::Get().Classes(), contents, message); FAILED(hr)) {
        SetStoreError(IID_IobsConfigurationEx, message);
        return hr;
    }
    own->Import(std::move(contents), created);
    return S_OK;
}

// Writes straight into the map that BackWithFile fills from a file, so a second call for the same
// component replaces the first version.
void SetComponentVersion(const std::wstring& system, const GUID& component, ULONG version) {
    Of(system).data.components[component] = version;
}

void Reset() {
    Store::Get().Reset();
}

// ---- Builder ----

Builder::Builder(std::wstring system) : system_(std::move(system)) {
    // Called for its effect on the store alone, so that the system is there before the first Add.
    // It must name the member, because the parameter has been moved from.
    Of(system_);
}

// Creates the object and then gives it its values one by one through Set. A value that Set refuses
// throws out of here after the object was created, and nothing in this method takes the object
// back.
GUID Builder::Add(const GUID& cls, const std::vector<std::pair<ULONG, std::string>>& values, bool defaults,
                  const GUID& id) {
    std::wstring message;
    ObjectRecord* record = nullptr;
    if (FAILED(Of(system_).NewObject(cls, id, defaults, message, &record))) {
        // The reason also stays in the error object, for a caller that only learns of the failure.
        SetStoreError(IID_IobsConfiguration, message);
        throw std::invalid_argument(Utf8(message));
    }
    // The id is copied out of the record because each Set looks the object up again by id, as does
    // the caller with the id it gets back.
    GUID created = record->id;
    for (const auto& [attribute, text] : values)
        Set(created, attribute, text);
    return created;
}

// Checks in order that the attribute has a type, that the text parses as that type and that it is
// not too long, and writes only then. A refused text leaves the object as it was.
Builder& Builder::Set(const GUID& object, ULONG attribute, const std::string& text) {
    auto type = TypeOf(attribute);
    auto value = type ? ParseValue(*type, text) : std::nullopt;
    if (!value)
        throw std::invalid_argument("no value of the attribute's type: " + text);
    if (!FitsStore(*value))
        throw std::invalid_argument("a text longer than the store holds");
    Of(system_).data.Write(Existing(system_, object), attribute, std::move(*value));
    return *this;
}

// An attribute id without any type also compares unequal and is refused. The target is not looked
// up here, so a reference may be set before its target exists.
Builder& Builder::Reference(const GUID& object, ULONG attribute, const GUID& target) {
    if (TypeOf(attribute) != ValueType::Reference)
        throw std::invalid_argument("not a reference attribute");
    Of(system_).data.Write(Existing(system_, object), attribute, target);
    return *this;
}

// Writes the complete list in one go. To add a single entry to a list that exists already, Link
// goes through WriteList.
Builder& Builder::References(const GUID& object, ULONG attribute, const std::vector<GUID>& targets) {
    if (TypeOf(attribute) != ValueType::ReferenceArray)
        throw std::invalid_argument("not a reference-array attribute");
    Of(system_).data.Write(Existing(system_, object), attribute, targets);
    return *this;
}

// Records the relation on both sides: the member in the owner's 0xEEC0000C list and the owner in
// the member's 0xEEC001A4 list. Both objects must exist. The owner's side is written first, so a
// missing member throws when that entry has already been made.
Builder& Builder::Link(const GUID& owner, const GUID& member) {
    WriteList(system_, owner, 0xEEC0000C, member);
    WriteList(system_, member, 0xEEC001A4, owner);
    return *this;
}

Builder& Builder::Remove(const GUID& object) {
    Of(system_).data.Remove(object);
    return *this;
}

// The message is dropped, so a failed commit shows in the HRESULT, which the tests compare with
// S_OK.
HRESULT Builder::Commit() {
    std::wstring message;
    return Of(system_).CommitChanges(message);
}

// ---- Listeners, faults, log ----

ULONG AddChangeListener(ChangeListener listener) {
    Store& store = Store::Get();
    // Listeners and faults draw their cookies from this one counter, so a cookie handed out for
    // one is not handed out again for the other as the counter goes up.
    ULONG cookie = store.nextCookie++;
    store.listeners[cookie] = std::move(listener);
    return cookie;
}

// A cookie that is unknown or already removed is ignored, since erasing an absent key does
// nothing.
void RemoveChangeListener(ULONG cookie) {
    Store::Get().listeners.erase(cookie);
}

ULONG InjectFault(const Fault& fault) {
    Store& store = Store::Get();
    ULONG cookie = store.nextCookie++;
    // The counts of a new fault start at zero, so its nth and count are measured from the
    // injection and not from calls made earlier.
    store.faults[cookie] = {fault, 0, 0};
    return cookie;
}

void RemoveFault(ULONG cookie) {
    Store::Get().faults.erase(cookie);
}
void ClearFaults() {
    Store::Get().faults.clear();
}

// Answers 0 for a cookie that is not registered, so the hits have to be read before RemoveFault
// drops the entry.
ULONG FaultHits(ULONG cookie) {
    auto& faults = Store::Get().faults;
    auto found = faults.find(cookie);
    return found == faults.end() ? 0 : found->second.hits;
}

// Clears the entries of an earlier recording before logging is switched on, so a log covers one
// recording only.
void StartCallLog() {
    Store::Get().log.clear();
    Store::Get().logging = true;
}
// Leaves the entries in place, so CallLog can be read after the recording has ended.
void StopCallLog() {
    Store::Get().logging = false;
}
std::vector<Call> CallLog() {
    return Store::Get().log;
}

// There is room for one observer; a new one replaces the one before.
void SetCallObserver(CallObserver observer) {
    Store::Get().observer = std::move(observer);
}

// Every method a call of the store names, as CallScope checks.
bool IsMethod(const std::string& name) {
    // Names are compared in full and with case: "IobsObject::GetU32" is found, "GetU32" alone is
    // not. A method that CallScope is to accept needs its row here.
    static const char* const kMethods[] = {
        "obsGetConfiguration",
        "IobsConfiguration::GetMachineName",
        "IobsConfiguration::CreateObjectQuery",
        "IobsConfiguration::Commit",
        "IobsConfiguration::Revert",
        "IobsConfiguration::ExportToFile",
        "IobsConfiguration::CreateInstance",
        "IobsConfiguration::RemoveObject",
        "IobsConfiguration::GetObject",
        "IobsConfiguration::EnumObjects",
        "IobsConfigurationEx::GetComponentVersion",
        "IobsConfigurationEx::ImportFromFile",
        "IobsFileExport::ExportToFile",
        "IobsClass::GetID",
        "IobsClass::GetBaseClass",
        "IobsClass::GetAttributeDefinition",
        "IobsEnumID::Next",
        "IobsQuery::AddU32Term",
        "IobsQuery::AddStringTerm",
        "IobsQuery::AddGuidTerm",
        "IobsObject::GetID",
        "IobsObject::GetClass",
        "IobsObject::GetConfiguration",
        "IobsObject::Commit",
        "IobsObject::GetI32",
        "IobsObject::GetU32",
        "IobsObject::GetF64",
        "IobsObject::GetGuid",
        "IobsObject::GetString",
        "IobsObject::GetU32Array",
        "IobsObject::GetReference",
        "IobsObject::GetReferenceArray",
        "IobsObject::SetI32",
        "IobsObject::SetU32",
        "IobsObject::SetF64",
        "IobsObject::SetGuid",
        "IobsObject::SetString",
        "IobsObject::SetU32Array",
        "IobsObject::SetReference",
        "IobsObject::SetReferenceArray",
        "IobsObject::AddToReferenceArray",
        "IobsObject::RemoveFromReferenceArray",
    };
    return std::any_of(std::begin(kMethods), std::end(kMethods),
                       [&](const char* method) { return name == method; });
}

// ---- State ----

LONG ObjectReferences(const std::wstring& system, const GUID& id) {
    return Of(system).HandleReferences(id);
}
LONG ConfigurationReferences(const std::wstring& system) {
    return Of(system).References();
}
// Counts for the whole store, not for one system as the two functions above do.
LONG LiveHandles() {
    return Store::Get().liveHandles;
}

bool Exists(const std::wstring& system, const GUID& id) {
    return Record(system, id) != nullptr;
}
// Asks about the committed state, where Exists asks about the current one. The two can differ
// while changes wait for a commit.
bool IsDurable(const std::wstring& system, const GUID& id) {
    return Of(system).data.DurablyExists(id);
}

std::optional<std::string> DurableValue(const std::wstring& system, const GUID& id, ULONG attribute) {
    return Text(attribute, Of(system).data.DurableValue(id, attribute));
}

// Nothing comes back both for a missing object and for an object without the attribute; Exists
// tells the two apart.
std::optional<std::string> CurrentValue(const std::wstring& system, const GUID& id, ULONG attribute) {
    const ObjectRecord* record = Record(system, id);
    if (!record)
        return std::nullopt;
    const Attribute* found = record->attributes.Find(attribute);
    return Text(attribute, found ? &found->value : nullptr);
}

bool HasPendingChanges(const std::wstring& system) {
    return Of(system).data.HasChanges();
}

// A missing object answers false, just as one that is present and not checkpointed.
bool IsCheckpointed(const std::wstring& system, const GUID& id) {
    const ObjectRecord* record = Record(system, id);
    return record && Of(system).data.Checkpointed(*record);
}

size_t ObjectCount(const std::wstring& system) {
    return Of(system).data.Size();
}

} // namespace standin::store
