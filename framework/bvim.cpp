/*
 * Manages the memory, order and hash of item records and fills records from stored objects. A
 * record owns its machine name as a BSTR and its type array as COM task memory, so each is freed
 * by its own allocator. Compare, Equal and the hash read the same four fields and leave out the
 * type array; a field added to one must be added to the others. Filling runs from obGetMonikerOf
 * to obMonikerFromObject, which reads the id, walks the class chain and then asks
 * obGetObjectMachineName.
 */
#include "framework/bvim.h"
#include "utility/hresult_error.h"

#include <atlbase.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

// Compares instead of subtracting, so a difference cannot wrap: for unsigned 0 and 1 the result is
// -1.
template <class T> int Order(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareGuids(const GUID& a, const GUID& b) {
    if (int r = Order(a.Data1, b.Data1))
        return r;
    if (int r = Order(a.Data2, b.Data2))
        return r;
    if (int r = Order(a.Data3, b.Data3))
        return r;
    // These bytes are unsigned, so 0x80 sorts after 0x7F.
    for (int i = 0; i < 8; ++i)
        if (int r = Order(a.Data4[i], b.Data4[i]))
            return r;
    return 0;
}

int CompareMachines(BSTR a, BSTR b) {
    if (a && b) {
        int r = std::wcscmp(a, b);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // From here at least one name is null, and SysStringLen gives 0 for null. A non-empty b
    // therefore means that a is the null one and sorts first.
    if (SysStringLen(b) != 0)
        return -1;
    if (SysStringLen(a) != 0)
        return 1;
    return 0;
}

// Overwrites the fields without freeing them, so whatever the record owned must be released
// before. The constructor relies on this, as its fields hold no valid pointers yet.
void Reset(BVIM& record) {
    record.cbSize = CBVIM::kSize;
    record.bstrMachine = nullptr;
    record.guidObject = GUID_NULL;
    record.lKind = 0;
    record.guidType = GUID_NULL;
    record.pTypeGuids = nullptr;
    record.cTypeGuids = 0;
}

std::wstring Widen(const std::string& text) {
    // The length includes the terminator: "rig" gives 4, and the last resize cuts the text to 3. A
    // failed conversion gives 0 and ends as an empty string.
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

// Appends the class and its bases in order; a failure code ends the operation.
HRESULT CollectClassChain(IobsObject* object, std::vector<GUID>& classes) {
    CComPtr<IobsClass> current;
    HRESULT hr = object->GetClass(&current);
    if (FAILED(hr))
        return hr;
    while (current) {
        GUID id{};
        hr = current->GetID(&id);
        if (FAILED(hr))
            return hr;
        classes.push_back(id);
        CComPtr<IobsClass> base;
        hr = current->GetBaseClass(&base);
        if (FAILED(hr))
            return hr;
        // The chain ends at a class without a base, at a success code other than S_OK, or at a
        // class that names itself as its base, which would otherwise loop forever.
        if (hr != S_OK || !base || base.IsEqualObject(current))
            break;
        current = base;
    }
    return S_OK;
}

} // namespace

CBVIM::CBVIM() {
    Reset(*this);
}

// The default constructor runs first because Copy frees what its destination holds and so needs
// valid pointers.
CBVIM::CBVIM(const CBVIM& other) : CBVIM() {
    Copy(*this, other);
}

CBVIM::CBVIM(CBVIM&& other) noexcept : CBVIM() {
    Take(other);
}

CBVIM& CBVIM::operator=(CBVIM&& other) noexcept {
    if (this != &other) {
        Clear();
        Take(other);
    }
    return *this;
}

void CBVIM::Take(CBVIM& other) {
    guidObject = other.guidObject;
    lKind = other.lKind;
    guidType = other.guidType;
    // As Copy does, an empty machine name becomes none.
    if (SysStringLen(other.bstrMachine) != 0)
        std::swap(bstrMachine, other.bstrMachine);
    // Swapping hands null and 0 to the other record, since this one is empty. An array with a
    // count of 0 stays behind for Clear to free.
    if (other.cTypeGuids != 0) {
        std::swap(pTypeGuids, other.pTypeGuids);
        std::swap(cTypeGuids, other.cTypeGuids);
    }
    // Also frees what was not taken, such as an allocated but empty machine name.
    other.Clear();
}

CBVIM& CBVIM::operator=(const CBVIM& other) {
    if (this != &other)
        Copy(*this, other);
    return *this;
}

CBVIM::~CBVIM() {
    Clear();
}

// Freeing nothing is skipped: most records hold no machine name and no further types, and records are
// made, copied and dropped for every item.
void CBVIM::Clear() {
    if (bstrMachine)
        SysFreeString(bstrMachine);
    if (pTypeGuids)
        CoTaskMemFree(pTypeGuids);
    Reset(*this);
}

void CBVIM::Copy(BVIM& destination, const BVIM& source) {
    // Without this check a self-copy would free the name and array before reading them.
    if (&destination == &source)
        return;
    if (destination.bstrMachine)
        SysFreeString(destination.bstrMachine);
    destination.bstrMachine = nullptr;
    destination.guidObject = source.guidObject;
    if (source.bstrMachine && SysStringLen(source.bstrMachine) != 0)
        destination.bstrMachine = SysAllocString(source.bstrMachine);
    destination.lKind = source.lKind;
    destination.guidType = source.guidType;
    if (destination.pTypeGuids)
        CoTaskMemFree(destination.pTypeGuids);
    // The pointer and count go to empty together and are set together only after a successful
    // allocation, so the count never describes an array that is not there.
    destination.pTypeGuids = nullptr;
    destination.cTypeGuids = 0;
    if (source.cTypeGuids != 0) {
        auto* types = static_cast<GUID*>(CoTaskMemAlloc(source.cTypeGuids * sizeof(GUID)));
        if (types) {
            std::memcpy(types, source.pTypeGuids, source.cTypeGuids * sizeof(GUID));
            destination.pTypeGuids = types;
            destination.cTypeGuids = source.cTypeGuids;
        }
    }
}

bool CBVIM::Equal(const BVIM& a, const BVIM& b) {
    if (a.guidObject != b.guidObject || a.guidType != b.guidType || a.lKind != b.lKind)
        return false;
    if (a.bstrMachine && b.bstrMachine)
        return std::wcscmp(a.bstrMachine, b.bstrMachine) == 0;
    // At least one name is null here, so the records match only if the other is null or empty too.
    return SysStringLen(a.bstrMachine) == 0 && SysStringLen(b.bstrMachine) == 0;
}

int CBVIM::Compare(const BVIM& a, const BVIM& b) {
    if (int r = CompareGuids(a.guidType, b.guidType))
        return r;
    if (int r = CompareGuids(a.guidObject, b.guidObject))
        return r;
    if (int r = CompareMachines(a.bstrMachine, b.bstrMachine))
        return r;
    return Order(a.lKind, b.lKind);
}

namespace {

// FNV-1a over 32-bit words.
size_t HashWord(size_t hash, uint32_t word) {
    return static_cast<size_t>((hash ^ word) * 0x01000193u);
}

size_t HashGuid(size_t hash, const GUID& id) {
    // A GUID is 16 bytes, hence four words; memcpy reads them without casting the pointer to
    // another type.
    uint32_t words[4];
    std::memcpy(words, &id, sizeof words);
    for (uint32_t word : words)
        hash = HashWord(hash, word);
    return hash;
}

} // namespace

size_t CBVIMHash::operator()(const BVIM& record) const {
    size_t hash = HashGuid(HashGuid(0x811C9DC5u, record.guidType), record.guidObject);
    // An empty name adds no words, just like a null one, which keeps the hash in step with Equal.
    if (record.bstrMachine)
        for (const wchar_t* c = record.bstrMachine; *c; ++c)
            hash = HashWord(hash, static_cast<uint32_t>(*c));
    return HashWord(hash, static_cast<uint32_t>(record.lKind));
}

HRESULT obMonikerFromObject(BVIM& record, IobsObject* object) {
    // A type GUID marks the record as complete, and it is left untouched.
    if (record.guidType != GUID_NULL)
        return S_OK;
    // Set before any call can fail. After a failure the record therefore counts as complete, and a
    // second call would return S_OK without filling the rest.
    record.guidType = kStoredObjectRecordType;
    if (!object)
        return S_OK;
    HRESULT hr = object->GetID(&record.guidObject);
    if (FAILED(hr))
        return hr;
    std::vector<GUID> classes;
    hr = CollectClassChain(object, classes);
    if (FAILED(hr))
        return hr;
    if (!classes.empty()) {
        auto* types = static_cast<GUID*>(CoTaskMemAlloc(classes.size() * sizeof(GUID)));
        if (!types)
            return E_OUTOFMEMORY;
        std::memcpy(types, classes.data(), classes.size() * sizeof(GUID));
        // The old array is freed only once the new one exists, so a failed allocation leaves the
        // record's array as it was.
        CoTaskMemFree(record.pTypeGuids);
        record.pTypeGuids = types;
        record.cTypeGuids = static_cast<ULONG>(classes.size());
    }
    if (!record.bstrMachine) {
        std::string machine;
        // Callers get failures as return values, so the exception is turned back into its HRESULT.
        try {
            machine = obGetObjectMachineName(object);
        } catch (const CHResultError& failure) {
            return failure.GetHResult();
        }
        bool loopback = machine.find("127.0.0.1") != std::string::npos;
        bool realTimeTarget = machine.find("127.0.0.1::RT::") != std::string::npos;
        if (!machine.empty() && (!loopback || realTimeTarget))
            record.bstrMachine = SysAllocString(Widen(machine).c_str());
    }
    return S_OK;
}

HRESULT obGetMonikerOf(BVIM& record, IobsConfiguration* configuration, const GUID& id) {
    CComPtr<IobsObject> object;
    HRESULT hr = configuration->GetObject(id, &object);
    // A success code without an object is passed on as it is, with the record unchanged.
    if (FAILED(hr) || !object)
        return hr;
    return obMonikerFromObject(record, object);
}

// Throws the HRESULT of a failed configuration request (E_FAIL when the object has none).
std::string obGetObjectMachineName(IobsObject* object) {
    CComPtr<IobsConfiguration> owner;
    HRESULT hr = object->GetConfiguration(&owner);
    if (FAILED(hr))
        throw CHResultError(hr);
    if (!owner)
        throw CHResultError(E_FAIL);
    CComQIPtr<IobsConfiguration> configuration(static_cast<IUnknown*>(owner));
    if (!configuration)
        throw CHResultError(E_NOINTERFACE);
    LPWSTR wide = nullptr;
    hr = configuration->GetMachineName(&wide);
    if (FAILED(hr))
        throw CHResultError(hr);
    if (!wide)
        return {};
    int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, name.data(), length, nullptr, nullptr);
    // The name is the caller's to free, and only after the second conversion has read it.
    CoTaskMemFree(wide);
    name.resize(std::strlen(name.c_str()));
    return name;
}
