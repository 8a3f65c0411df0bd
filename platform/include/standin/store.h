// Test and host interface of the configuration store stand-in (obs.dll): the store's own failure
// codes, the class catalogue, configurations by system name and file, a builder for test
// configurations, change listeners, fault injection, the call log and reference counts.
#pragma once

#include <obs.h>
#include <obscomponent.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin::store {

// Failure codes of the store. Every failing call also sets the thread's error object.
inline constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80041001);      // no object of that id
inline constexpr HRESULT kNoValue = static_cast<HRESULT>(0x80041002);       // attribute never written
inline constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x80041003);  // accessor and id type differ
inline constexpr HRESULT kUnknownClass = static_cast<HRESULT>(0x80041004);  // class not in the catalogue
inline constexpr HRESULT kBadFile = static_cast<HRESULT>(0x80041005);       // not a well-formed store file
inline constexpr HRESULT kFileTooLarge = static_cast<HRESULT>(0x80041006);  // larger than the store reads
inline constexpr HRESULT kInconsistent = static_cast<HRESULT>(0x80041007);  // well-formed, but wrong contents
inline constexpr HRESULT kForeignObject = static_cast<HRESULT>(0x80041008); // of another configuration
inline constexpr HRESULT kUnknownSystem = static_cast<HRESULT>(0x80041009); // no such system
inline constexpr HRESULT kRemoved = static_cast<HRESULT>(0x8004100A);       // the object was removed
inline constexpr HRESULT kTextTooLong = static_cast<HRESULT>(0x8004100B);   // longer than kLongestText

// The most characters a string value holds, stored or read from a file; a store file can carry
// that many in any form.
inline constexpr size_t kLongestText = 1000000;

// ---- Class catalogue -------------------------------------------------------------------------
// The data dictionary the catalogue is read from, as a Windows path. Without this setting the store
// reads "Path" of HKLM "SOFTWARE\Brevantis\Axivane\CurrentVersion" followed by
// "Data Dictionaries\AXVDD.dll". Takes effect when the catalogue is next loaded (see Reset).
void SetDataDictionaryPath(const std::string& windowsPath);
// Adds a class (for classes the data dictionary does not ship).
HRESULT DefineClass(const GUID& id, const GUID& base, const std::wstring& name = L"",
                    const std::vector<ULONG>& attributes = {});
// Adds default contents to a class: values in their text form and member objects.
HRESULT DefineDefaults(const GUID& cls, const std::vector<std::pair<ULONG, std::string>>& values,
                       const std::vector<OBS_DEFAULT_MEMBER>& members = {});

// ---- Configurations --------------------------------------------------------------------------
// "local" (also the null and empty name) always exists; a remote system exists once added.
void AddSystem(const std::wstring& system);
// Loads the system's configuration from the file (a Windows path; its objects become the durable
// state and the file's component versions the configuration's) and makes every later commit write the
// file. A missing or empty (0-byte) file starts an empty configuration. Fails, changing nothing, on an
// unreadable file.
HRESULT BackWithFile(const std::wstring& system, const std::string& windowsPath);
void SetComponentVersion(const std::wstring& system, const GUID& component, ULONG version);
// Forgets every configuration, listener, fault, log entry and setting. No store object may be alive.
void Reset();

// ---- Copies for Ombrio's package ------------------------------------------------------------
// Copies objects from one configuration of the store into another, in memory, as new uncommitted
// objects of the target with new ids: the roots and, with `follow`, every object reached from them
// through references whose attribute is not `excluded`, in the order reached (the roots first).
// References to objects that are not copied are dropped. `copied` receives the ids copied and
// `created` the ids of their copies, in the same order. A root that is not in the source fails with
// kNotFound, copying nothing.
HRESULT CopyObjects(IobsConfiguration* source, const std::vector<GUID>& roots, bool follow,
                    const std::vector<ULONG>& excluded, IobsConfiguration* target, std::vector<GUID>& copied,
                    std::vector<GUID>& created);
// The same, for a caller that needs only the copies' ids: no list of the ids copied is kept beside them.
// With `reachesMost` (a copy out of a configuration that holds little beyond what is copied, such as a
// package's), room in the target for every object of the source is made at once as soon as the copy
// reaches past its roots, rather than grown by doubling as the walk goes.
HRESULT CopyObjects(IobsConfiguration* source, const std::vector<GUID>& roots, bool follow,
                    const std::vector<ULONG>& excluded, IobsConfiguration* target, std::vector<GUID>& created,
                    bool reachesMost = false);
// The text of the store file that exporting the objects writes (with everything they reference);
// those that are not in the configuration are left out.
HRESULT ObjectFileText(IobsConfiguration* configuration, const std::vector<GUID>& roots, std::string& text);
// The same text handed to `piece` in pieces as it is made, in order.
HRESULT ObjectFileText(IobsConfiguration* configuration, const std::vector<GUID>& roots,
                       const std::function<void(std::string_view)>& piece);
// Brings the objects of a store file's text, of any size, into the configuration as new uncommitted
// objects with new ids, as importing the file does; `shown` names the text in the reason of a failure,
// which the thread's error object gives. `created` receives the new ids in the order of the text.
HRESULT ImportObjectText(IobsConfiguration* configuration, std::string_view text, const std::wstring& shown,
                         std::vector<GUID>& created);
// Frees every object of the system's configuration, with its pending changes, when its user is done
// with it; handles still out answer as for removed objects.
void EmptyConfiguration(const std::wstring& system);
// Gives back to the system the memory the store keeps for reuse, so that what the process holds is
// what its configurations hold: before a measure of it.
void GiveBackKeptMemory();

// ---- Building a configuration in a test ------------------------------------------------------
// Writes straight into a configuration (creating the system when it is new), without faults or log
// entries; a value that does not fit its attribute throws std::invalid_argument:
//   standin::store::Builder local;
//   GUID device = local.Add(kMotionController, {{0x58C00015, "3"}, {0xB8C0000B, "Board 3"}});
//   GUID set = local.Add(kQ62xSettings, {{0xB8C0000B, "Default"}});
//   local.Reference(device, 0x20C00014, set);
//   local.Link(device, set);
//   local.Commit();
class Builder {
public:
    explicit Builder(std::wstring system = L"local");
    // A new object of the class with the given values (text forms); with `defaults` it first receives
    // the class's default contents. The id is new unless given.
    GUID Add(const GUID& cls, const std::vector<std::pair<ULONG, std::string>>& values = {},
             bool defaults = true, const GUID& id = GUID_NULL);
    Builder& Set(const GUID& object, ULONG attribute, const std::string& text);
    Builder& Reference(const GUID& object, ULONG attribute, const GUID& target);
    Builder& References(const GUID& object, ULONG attribute, const std::vector<GUID>& targets);
    // The owner's list 0xEEC0000C gains the member, the member's list 0xEEC001A4 gains the owner.
    Builder& Link(const GUID& owner, const GUID& member);
    Builder& Remove(const GUID& object);
    // Makes everything durable (writing the file of a file-backed configuration) and notifies.
    HRESULT Commit();

private:
    std::wstring system_;
};

// ---- Change listeners ------------------------------------------------------------------------
enum ChangeKind : DWORD { ChangeModified = 1, ChangeCreated = 2, ChangeRemoved = 4 };
struct Change {
    GUID object;
    DWORD kind;                    // one ChangeKind
    std::vector<ULONG> attributes; // changed; of a created or removed object: all it holds
};
// Called after every successful configuration commit that changed something, once per commit, with
// the system name ("local" for the local system) and the changes in the order they were first made.
using ChangeListener = std::function<void(const std::wstring& system, const std::vector<Change>& changes)>;
ULONG AddChangeListener(ChangeListener listener);
void RemoveChangeListener(ULONG cookie);

// ---- Fault injection -------------------------------------------------------------------------
// A call fails with `result` when it matches every filter set. Methods are named like
// "IobsObject::GetU32", "IobsConfiguration::Commit", "IobsConfigurationEx::ImportFromFile",
// "IobsClass::GetID", "IobsQuery::AddStringTerm", "IobsEnumID::Next", "obsGetConfiguration".
// `object` is the object called (or the id passed to GetObject/RemoveObject), `cls` its class (or
// the class passed to CreateInstance/CreateObjectQuery). Of the matching calls, the `nth` (1 = the
// first) fails, and the `count` - 1 after it (0: every one from the nth on).
struct Fault {
    std::string method = {};
    std::optional<std::wstring> system = {};
    std::optional<GUID> object = {};
    std::optional<GUID> cls = {};
    std::optional<ULONG> attribute = {};
    ULONG nth = 1;
    ULONG count = 1;
    HRESULT result = E_FAIL;
    bool errorInfo = true; // set the thread's error object; else clear it
    std::wstring description = L"Injected failure";
};
ULONG InjectFault(const Fault& fault);
void RemoveFault(ULONG cookie);
void ClearFaults();
// How many calls the fault has failed so far.
ULONG FaultHits(ULONG cookie);

// Whether the name is one of the store's methods, as faults and the call log name them.
bool IsMethod(const std::string& name);

// ---- Call log --------------------------------------------------------------------------------
struct Call {
    std::string method;
    std::wstring system;
    GUID object;       // GUID_NULL where no object is concerned
    GUID cls;          // the object's class, or the class argument
    ULONG attribute;   // 0 where none
    std::string value; // the value written or read, in text form
    HRESULT result;
    bool injected = false; // failed by an injected fault
};
void StartCallLog(); // empties the log and records every interface call from now on
void StopCallLog();
std::vector<Call> CallLog();
// Called with every interface call as it returns, from now on; an empty observer stops the calls.
using CallObserver = std::function<void(const Call& call)>;
void SetCallObserver(CallObserver observer);

// ---- Reference counts and state --------------------------------------------------------------
// References to the one handle of a stored object (0: no handle is out).
LONG ObjectReferences(const std::wstring& system, const GUID& id);
// References handed out to the configuration object.
LONG ConfigurationReferences(const std::wstring& system);
// Store objects (objects, classes, queries, enumerators, definitions) alive; configurations excluded.
LONG LiveHandles();

bool Exists(const std::wstring& system, const GUID& id);    // in the current (pending) state
bool IsDurable(const std::wstring& system, const GUID& id); // as of the last configuration commit
// The value as of the last configuration commit, in text form; none when it had none.
std::optional<std::string> DurableValue(const std::wstring& system, const GUID& id, ULONG attribute);
// The current value, in text form.
std::optional<std::string> CurrentValue(const std::wstring& system, const GUID& id, ULONG attribute);
bool HasPendingChanges(const std::wstring& system);
// No write since the object's last Commit (or the configuration's last Commit or Revert).
bool IsCheckpointed(const std::wstring& system, const GUID& id);
size_t ObjectCount(const std::wstring& system);

} // namespace standin::store
