/*
 * Keeps a package as a COM object made of named byte streams and a private store configuration,
 * and moves it to and from one file. Objects enter through AddObjects, or through Fill when a file
 * is loaded; both finish in CommitOrTakeBack, which records the new ids in objects_. Write later
 * asks the store for the text of those ids and puts it behind the streams. CopyObjects goes the
 * other way, from the private configuration into a target whose commit is left to the caller. Open
 * has to succeed before the other methods are used, which NewPackage sees to.
 */
#include "ombrio_package.h"

#include "package_file.h"
#include "package_stream.h"

#include <standin/kernel32.h>
#include <standin/store.h>
#include <standin/whole_files.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

// Compares raw memory, so on a little-endian machine the order differs from that of the GUIDs'
// text. It is still one consistent total order, which is what the map, the sorts and the binary
// search below need.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Sets the thread's error object for a failure of a package file.
void SetPackageError(const std::string& description) {
    ICreateErrorInfo* create = nullptr;
    // Without an error object the caller still has its HRESULT, so a failure here ends quietly.
    if (FAILED(CreateErrorInfo(&create)))
        return;
    const std::wstring text(description.begin(), description.end());
    create->SetGUID(IID_IobpcPackage);
    create->SetSource(const_cast<LPOLESTR>(L"Ombrio"));
    create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
    IErrorInfo* error = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)))) {
        // SetErrorInfo takes a reference of its own, so both local references are given up
        // afterwards.
        SetErrorInfo(0, error);
        error->Release();
    }
    create->Release();
}

// The description of the thread's error object, which stays set.
std::string CurrentErrorText() {
    IErrorInfo* error = nullptr;
    // GetErrorInfo takes the object off the thread, which is why it has to be set again below.
    if (GetErrorInfo(0, &error) != S_OK || !error)
        return "no reason was given";
    BSTR description = nullptr;
    error->GetDescription(&description);
    std::string text;
    // The result is a byte string that SetPackageError widens byte by byte, so characters from 128
    // up become '?'. A null description gives an empty text.
    for (const wchar_t* c = description; c && *c; ++c)
        text += static_cast<char>(*c < 128 ? *c : '?');
    SysFreeString(description);
    SetErrorInfo(0, error);
    error->Release();
    return text;
}

// A status without a case of its own comes out as STG_E_ACCESSDENIED, so that code alone does not
// prove a permission problem.
HRESULT FileFailure(const standin::FileResult& result) {
    switch (result.status) {
    case standin::FileStatus::Missing:
        return STG_E_FILENOTFOUND;
    case standin::FileStatus::TooLarge:
    case standin::FileStatus::DiskFull:
        return STG_E_MEDIUMFULL;
    default:
        return STG_E_ACCESSDENIED;
    }
}

// A whole-file failure of the package's file, with the error object naming it.
HRESULT PackageFileFailure(const std::string& windowsPath, const standin::FileResult& result) {
    SetPackageError("The package " + windowsPath + " " + result.reason + ".");
    return FileFailure(result);
}

// Sets each released pointer to null, so a failed CopyObjects leaves no stale pointers in the
// caller's array and a second call on the same array does nothing.
template <class T> void ReleaseAll(T** items, ULONG count) {
    for (ULONG i = 0; i < count; ++i)
        if (items[i]) {
            items[i]->Release();
            items[i] = nullptr;
        }
}

// COM promises a stable pointer per object only for IUnknown, so two interface pointers are
// compared through it. A null argument or a failed query counts as different. Both identities
// start as null, so whichever was obtained is released.
bool SameObject(IUnknown* a, IUnknown* b) {
    IUnknown* identityA = nullptr;
    IUnknown* identityB = nullptr;
    bool same = a && b && SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityA))) &&
                SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityB))) &&
                identityA == identityB;
    if (identityA)
        identityA->Release();
    if (identityB)
        identityB->Release();
    return same;
}

// The ids in their order, each at its first place only. Sorted in one array rather than looked up in a
// tree, as the ids of a large package are many.
std::vector<GUID> FirstOfEach(const std::vector<GUID>& ids) {
    // Sorts positions instead of the ids, so the original order is still there for the last loop.
    // For ids B, A, B the sorted positions are 1, 0, 2.
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return GuidLess()(ids[a], ids[b]); });
    std::vector<bool> first(ids.size(), false);
    // The stable sort keeps equal ids in input order, so the first of a run is the earliest. With
    // positions 1, 0, 2 for B, A, B, places 1 and 0 are marked and place 2 is not, which gives B,
    // A.
    for (size_t k = 0; k < order.size(); ++k)
        first[order[k]] = k == 0 || ids[order[k - 1]] != ids[order[k]];
    std::vector<GUID> kept;
    kept.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        if (first[i])
            kept.push_back(ids[i]);
    return kept;
}

// The ids of the objects and their one configuration; null entries are skipped. E_INVALIDARG when
// the objects live in more than one configuration.
HRESULT IdsAndConfiguration(ULONG count, IobsObject** objects, std::vector<GUID>& ids,
                            IobsConfiguration** configuration) {
    *configuration = nullptr;
    // On success the caller owns one reference to the configuration, or gets null when there was
    // no object at all. On failure it gets null and `ids` is left alone.
    std::vector<GUID> all;
    all.reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        if (!objects[i])
            continue;
        GUID id;
        IobsConfiguration* own = nullptr;
        HRESULT hr = objects[i]->GetID(&id);
        if (SUCCEEDED(hr))
            hr = objects[i]->GetConfiguration(&own);
        // A success without a configuration is turned into a failure, as the code below releases
        // and compares `own`.
        if (SUCCEEDED(hr) && !own)
            hr = E_FAIL;
        if (SUCCEEDED(hr) && *configuration && !SameObject(own, *configuration))
            hr = E_INVALIDARG;
        if (FAILED(hr)) {
            if (own)
                own->Release();
            if (*configuration)
                (*configuration)->Release();
            *configuration = nullptr;
            return hr;
        }
        // The first object's reference becomes the one handed to the caller; those of later
        // objects are surplus and released.
        if (*configuration)
            own->Release();
        else
            *configuration = own;
        all.push_back(id);
    }
    // An object given twice is copied once: for a, null, a, b the ids are a, b. HandOutCopies
    // later serves both places of a.
    ids = FirstOfEach(all);
    return S_OK;
}

// The streams live in memory as shared byte vectors and the objects in the store, under system_.
// The two are brought together only when Write makes the file.
class Package final : public IobpcPackage {
public:
    // The objects go with the package.
    ~Package() {
        // Null when Open did not get that far. Otherwise the package's own reference is given up
        // before the store empties the system.
        if (!configuration_)
            return;
        configuration_->Release();
        standin::store::EmptyConfiguration(system_);
    }

    // The system has to be added to the store before its configuration is asked for by name. The
    // text from StringFromCLSID is allocated for the caller, so it is freed once copied into
    // system_.
    HRESULT Open() {
        GUID id;
        LPOLESTR text = nullptr;
        if (FAILED(CoCreateGuid(&id)) || FAILED(StringFromCLSID(id, &text)))
            return E_FAIL;
        system_ = std::wstring(L"package:") + text;
        CoTaskMemFree(text);
        standin::store::AddSystem(system_);
        HRESULT hr = obsGetConfiguration(system_.c_str(), 0, &configuration_);
        // A success that gave no configuration becomes E_FAIL, since GetConfiguration and
        // CommitOrTakeBack use the pointer unchecked.
        return SUCCEEDED(hr) && !configuration_ ? E_FAIL : hr;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IobpcPackage) {
            *ppv = static_cast<IobpcPackage*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    // The count is kept in a local because the members are gone after the delete.
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IobpcPackage
    STDMETHODIMP CreateStream(GUID name, IStream** stream) override {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        try {
            // The stream is made over the same vector that the map keeps, which is how Write finds
            // what was put into it.
            auto bytes = std::make_shared<std::vector<BYTE>>();
            *stream = NewPackageStream(bytes);
            if (!*stream)
                return E_OUTOFMEMORY;
            // Entered last, so a failure before it leaves the package as it was. A name already in
            // use gets the new empty vector in place of its old one.
            streams_[name] = std::move(bytes);
        } catch (const std::bad_alloc&) {
            if (*stream)
                (*stream)->Release();
            *stream = nullptr;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    STDMETHODIMP OpenStream(GUID name, IStream** stream) override {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        // Only names from CreateStream or from a loaded file are found; opening does not create.
        auto found = streams_.find(name);
        if (found == streams_.end())
            return STG_E_FILENOTFOUND;
        *stream = NewPackageStream(found->second);
        return *stream ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP AddObjects(ULONG count, IobsObject** objects, ULONG flags, ULONG excludedCount,
                            const ULONG* excludedAttributes) override {
        if ((count && !objects) || (excludedCount && !excludedAttributes))
            return E_POINTER;
        try {
            std::vector<GUID> roots;
            IobsConfiguration* source = nullptr;
            HRESULT hr = IdsAndConfiguration(count, objects, roots, &source);
            // With a count of zero or nothing but null entries this returns S_OK. `source` is null
            // then, so there is nothing to release.
            if (FAILED(hr) || roots.empty())
                return hr;
            const std::vector<ULONG> excluded(excludedAttributes, excludedAttributes + excludedCount);
            std::vector<GUID> created;
            hr = standin::store::CopyObjects(source, roots, flags & OBPC_WITH_REFERENCED, excluded,
                                             configuration_, created);
            source->Release();
            // The copies reach objects_ only through the commit, so a package file lists them only
            // after the store has accepted them.
            if (SUCCEEDED(hr))
                hr = CommitOrTakeBack(created);
            return hr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

    STDMETHODIMP GetConfiguration(IobsConfiguration** configuration) override {
        if (!configuration)
            return E_POINTER;
        *configuration = configuration_;
        configuration_->AddRef();
        return S_OK;
    }

    STDMETHODIMP CopyObjects(ULONG count, IobsObject** objects, ULONG flags, IobsConfiguration* target,
                             IobsObject** copies) override {
        if (!target || (count && (!objects || !copies)))
            return E_POINTER;
        // Cleared before the first step that can fail, so ReleaseAll never meets an uninitialised
        // pointer.
        std::fill(copies, copies + count, nullptr);
        try {
            std::vector<GUID> roots;
            IobsConfiguration* own = nullptr;
            HRESULT hr = IdsAndConfiguration(count, objects, roots, &own);
            // The objects must come from this package's own configuration; others give
            // E_INVALIDARG. `own` is null when all entries were null.
            if (SUCCEEDED(hr) && own && !SameObject(own, configuration_))
                hr = E_INVALIDARG;
            if (own)
                own->Release();
            if (FAILED(hr) || roots.empty())
                return hr;
            std::vector<GUID> created;
            hr = standin::store::CopyObjects(configuration_, roots, flags & OBPC_WITH_REFERENCED, {}, target,
                                             created, true);
            if (SUCCEEDED(hr))
                hr = HandOutCopies(count, objects, target, roots, created, copies);
            // Either all copies are handed out or none: the references are released first, then
            // what was created is removed from the target by id, including objects brought along
            // by reference.
            if (FAILED(hr)) {
                ReleaseAll(copies, count);
                for (const GUID& id : created)
                    target->RemoveObject(id, nullptr);
            }
            return hr;
        } catch (const std::bad_alloc&) {
            ReleaseAll(copies, count);
            return E_OUTOFMEMORY;
        }
    }

    // Writes the package file: its streams, then the objects brought in that are still there, with what
    // they reference, as their text is made. False when a write failed, or when `hr` tells another
    // failure.
    bool Write(standin::ReplacementBytes& file, HRESULT& hr) {
        // The map gives the streams in GuidLess order, not in the order they were created, and
        // each name once, as ParsePackageFile demands.
        PackageStreams streams;
        for (const auto& [name, bytes] : streams_)
            streams.emplace_back(name, *bytes);
        // The length of the objects is unknown until their text has been made, so the head carries
        // 0 for now.
        const std::string head = PackageFileHead(streams, 0);
        bool written = file.Append(head);
        size_t length = 0;
        if (!objects_.empty())
            hr = standin::store::ObjectFileText(configuration_, objects_, [&](std::string_view piece) {
                // After a failed append nothing more is written, though the store may go on
                // delivering pieces.
                written = written && file.Append(piece);
                length += piece.size();
            });
        if (FAILED(hr))
            return false;
        // The length is the last four bytes of the head. Without streams the head is 8 + 4 + 4 =
        // 16 bytes, so the length is put at offset 12.
        return written &&
               file.Overwrite(head.size() - 4, PackageObjectFileLength(static_cast<ULONG>(length)));
    }

    // The objects come from the file's own bytes; `windowsPath` names the file in a failure's reason.
    HRESULT Fill(PackageFileContents&& contents, const std::string& windowsPath) {
        for (auto& [name, bytes] : contents.streams)
            streams_[name] = std::make_shared<std::vector<BYTE>>(std::move(bytes));
        // A package may hold streams alone; then there is nothing to import or commit.
        if (contents.ObjectFile().empty())
            return S_OK;
        std::vector<GUID> created;
        HRESULT hr =
            standin::store::ImportObjectText(configuration_, contents.ObjectFile(),
                                             std::wstring(windowsPath.begin(), windowsPath.end()), created);
        contents = PackageFileContents(); // the file's bytes are freed before the commit
        if (SUCCEEDED(hr))
            hr = CommitOrTakeBack(created);
        return hr;
    }

private:
    // Shared by AddObjects and Fill. A failed commit is reverted, so the pending objects do not
    // slip into the next commit, and objects_ stays unchanged.
    HRESULT CommitOrTakeBack(const std::vector<GUID>& created) {
        HRESULT hr = configuration_->Commit(0, nullptr);
        if (FAILED(hr)) {
            configuration_->Revert();
            return hr;
        }
        objects_.insert(objects_.end(), created.begin(), created.end());
        return S_OK;
    }

    // The copies come first in the order of the roots.
    static HRESULT HandOutCopies(ULONG count, IobsObject** objects, IobsConfiguration* target,
                                 const std::vector<GUID>& roots, const std::vector<GUID>& created,
                                 IobsObject** copies) {
        // Pairs each root with the copy at the same position; `created` may be longer, its tail
        // being referenced objects. For roots B, A and created b, a, c the pairs are B-b and A-a,
        // sorted by root for the search.
        std::vector<std::pair<GUID, GUID>> copyOf; // by the root's id
        copyOf.reserve(roots.size());
        for (size_t i = 0; i < roots.size(); ++i)
            copyOf.emplace_back(roots[i], created[i]);
        auto byRoot = [](const auto& a, const auto& b) { return GuidLess()(a.first, b.first); };
        std::sort(copyOf.begin(), copyOf.end(), byRoot);
        for (ULONG i = 0; i < count; ++i) {
            GUID id;
            // A null entry keeps its null copy.
            if (!objects[i] || FAILED(objects[i]->GetID(&id)))
                continue;
            // Every object given is one of the roots.
            auto copy = std::lower_bound(copyOf.begin(), copyOf.end(), std::pair{id, GUID_NULL}, byRoot);
            // The search compares only the first of each pair, so GUID_NULL is mere filler. An
            // object given twice gets the same copy in both places, each with its own reference.
            HRESULT hr = target->GetObject(copy->second, &copies[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    LONG references_ = 1;
    std::wstring system_;
    IobsConfiguration* configuration_ = nullptr;
    std::map<GUID, StreamBytes, GuidLess> streams_;
    std::vector<GUID> objects_; // every object brought into the configuration
};

// Gives a package that is ready for use or null, never one whose Open failed. The initial count of
// 1 is the caller's reference.
HRESULT NewPackage(Package** package) {
    *package = new (std::nothrow) Package;
    if (!*package)
        return E_OUTOFMEMORY;
    HRESULT hr = (*package)->Open();
    if (FAILED(hr)) {
        (*package)->Release();
        *package = nullptr;
    }
    return hr;
}

} // namespace

HRESULT CreatePackage(IobpcPackage** package) {
    if (!package)
        return E_POINTER;
    Package* created = nullptr;
    HRESULT hr = NewPackage(&created);
    *package = created;
    return hr;
}

HRESULT SavePackage(IobpcPackage* package, const std::string& windowsPath) {
    // Write belongs to the class above and not to the interface, so another implementation of
    // IobpcPackage, or null, is refused.
    auto* own = dynamic_cast<Package*>(package);
    if (!own)
        return E_INVALIDARG;
    try {
        HRESULT hr = S_OK;
        const standin::FileResult written =
            standin::ReplaceWholeFile(standin::ToPosixPath(windowsPath),
                                      [&](standin::ReplacementBytes& file) { return own->Write(file, hr); });
        // Checked before the file result: Write also returns false when the store fails, and that
        // must not be reported as a failure of the file.
        if (FAILED(hr))
            return hr;
        return written.Ok() ? S_OK : PackageFileFailure(windowsPath, written);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT LoadPackage(const std::string& windowsPath, IobpcPackage** package) {
    if (!package)
        return E_POINTER;
    *package = nullptr;
    try {
        std::string bytes;
        const standin::FileResult read =
            standin::ReadWholeFile(standin::ToPosixPath(windowsPath), kLargestPackageFile, bytes);
        if (!read.Ok())
            return PackageFileFailure(windowsPath, read);
        PackageFileContents contents;
        std::string reason;
        // The bytes are parsed before a package is made, so a malformed file never touches the
        // store.
        if (!ParsePackageFile(std::move(bytes), contents, reason)) {
            SetPackageError("The file " + windowsPath + " is not a package: " + reason + ".");
            return kNotAPackage;
        }
        Package* created = nullptr;
        HRESULT hr = NewPackage(&created);
        if (SUCCEEDED(hr))
            hr = created->Fill(std::move(contents), windowsPath);
        if (FAILED(hr)) {
            // The store's reason is read first and then built into the new error text, which
            // replaces it on the thread.
            SetPackageError("The package " + windowsPath + " cannot be opened: " + CurrentErrorText());
            if (created)
                created->Release();
            return hr;
        }
        *package = created;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace ombrio
