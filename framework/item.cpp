/*
 * Stands between a tree item and its store object: it answers for the name, image, state, help,
 * views and record, and writes renames and deletions back through the object and its
 * configuration. Initialize keeps both, then attaches the handlers the object names, whose
 * interfaces join the item's command, menu, toolbar and status bar routers. Key, child-record and
 * keyed-value requests are passed along the IobItemUI routes. The item is also found through two
 * global maps keyed by its record, which Unregister and the destructor clear.
 */
#include "framework/item.h"

#include "framework/exception_result.h"
#include "framework/item_registration.h"
#include "framework/live_items.h"
#include "framework/module_handles.h"
#include "framework/provider.h"
#include "framework/resource_loading.h"
#include "store/object_graph.h"
#include "store/store_ids.h"
#include "utility/hresult_error.h"

#include <atlbase.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The two attribute types that AttachExtensions follows to handler objects; attributes of other
// types are skipped.
constexpr ULONG kReferenceType = 5;
constexpr ULONG kReferenceListType = 12;
// Added to the caller's flags when CollectChildRecords asks the extensions.
constexpr ULONG kChildRecordsFlag = 0x2;
// Only a starting capacity: CreateViews may add more views than this.
constexpr size_t kReservedViews = 10;

// Converted in one pass: a character takes at least one byte, so the text's length and its
// terminator bound the wide text. A text of a path's length is converted on the stack.
BSTR AnsiToBstr(const std::string& text) {
    // Holds 260 characters and the terminator. A text of 260 bytes needs room for 261 and stays
    // here; one of 261 bytes needs 262 and goes to the heap.
    wchar_t onStack[MAX_PATH + 1];
    std::wstring onHeap;
    const size_t room = text.size() + 1;
    wchar_t* wide = onStack;
    if (room > std::size(onStack)) {
        onHeap.resize(room);
        wide = onHeap.data();
    }
    // Should the conversion write nothing, the result is an empty BSTR and not whatever the stack
    // held.
    wide[0] = L'\0';
    // The length of -1 makes the conversion include the terminator, which SysAllocString relies
    // on.
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, static_cast<int>(room));
    return SysAllocString(wide);
}

// The type code of an attribute as the object's class defines it; 0 when it cannot be found.
ULONG AttributeTypeCode(IobsObject* object, ULONG attribute) {
    CComPtr<IobsClass> cls;
    CComPtr<IobsAttributeDefinition> definition;
    ULONG type = 0;
    // Each step needs the pointer from the one before, so a success that delivers null also counts
    // as not found. The 0 then matches no case in AttachExtensions and the attribute is ignored.
    if (FAILED(object->GetClass(&cls)) || !cls ||
        FAILED(cls->GetAttributeDefinition(attribute, &definition)) || !definition ||
        FAILED(definition->GetType(&type)))
        return 0;
    return type;
}

// Appends the handler's interface I to the router when the handler offers it.
template <class I> void AddRouteOf(IUnknown* handler, CobRouter<I>& router) {
    // A handler need not offer each interface; when it refuses one, that router stays as it was.
    CComPtr<I> route;
    if (SUCCEEDED(handler->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&route))) && route)
        router.AddRoute(route);
}

// Turns a failed step into an exception, so that AttachExtensions can give up one entry from any
// depth through a single catch.
void Check(HRESULT hr) {
    if (FAILED(hr))
        throw CHResultError(hr);
}

} // namespace

CobItemUI::CobItemUI() = default;

CobItemUI::~CobItemUI() {
    // An item released without Unregister must not stay reachable through the maps.
    obLeaveLiveItems(m_record, static_cast<IobItemUI3*>(this));
}

// Set the record before the item enters the live maps: Unregister searches by m_record, so a later
// change would leave the entry behind under its old key. Null keeps the present record.
void CobItemUI::SetBoundMoniker(const BVIM* record) {
    if (record)
        CBVIM::Copy(m_record, *record);
}

void CobItemUI::SetBoundObject(IUnknown* owner) {
    if (!owner)
        return;
    // Releases the queried reference on return, which leaves m_ownerItem a plain pointer that is
    // valid only while the owner lives. An owner that is not an IobItemUI sets it to null.
    CComPtr<IobItemUI> item;
    // The owner item is kept without a reference.
    m_ownerItem =
        SUCCEEDED(owner->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) ? item.p : nullptr;
}

HRESULT CobItemUI::Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                              IobHost*, CobProvider*) {
    if (objectId)
        m_objectId = *objectId;
    // The object has to be stored first, since both HasChildren and AttachExtensions read
    // m_object. OnAttached comes last and so finds the state and the handlers in place. An
    // extension that cannot be attached does not make Initialize fail.
    m_object = object;
    m_configuration = configuration;
    if (HasChildren())
        m_state |= kStateHasChildren;
    AttachExtensions();
    OnAttached();
    return S_OK;
}

// Asks with room for no elements, so only the count comes back. A missing object or a failed read
// counts as having no children.
bool CobItemUI::HasChildren() {
    ULONG count = 0;
    return m_object && SUCCEEDED(m_object->GetReferenceArray(StoreAttribute::Contains, 0, nullptr, &count)) &&
           count != 0;
}

// Hands back the failure it was given, so callers can revert and return in one statement; the
// result of the revert never replaces the original cause.
HRESULT CobItemUI::RevertAfter(HRESULT failure) {
    if (m_configuration)
        m_configuration->Revert();
    return failure;
}

STDMETHODIMP CobItemUI::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!m_object)
        return S_FALSE;
    *name = nullptr;
    LPWSTR text = nullptr;
    HRESULT hr = m_object->GetString(StoreAttribute::Name, &text);
    if (FAILED(hr))
        return hr;
    *name = SysAllocString(text);
    // The text came from the store in task memory and is freed once the BSTR holds its own copy.
    CoTaskMemFree(text);
    return *name ? S_OK : E_FAIL;
}

// A failure after the name was written drops the pending change, so that no later commit of the
// shared configuration makes a rename durable that was reported as failed.
STDMETHODIMP CobItemUI::Rename(LPCWSTR name) {
    if (!name)
        return E_POINTER;
    if (!m_object)
        return S_FALSE;
    // The name goes through three steps: set on the object, commit of the object, commit of the
    // configuration. A failure in the first has changed nothing and returns without a revert; a
    // failure in the later two reverts.
    HRESULT hr = m_object->SetString(StoreAttribute::Name, name);
    if (FAILED(hr))
        return hr;
    hr = m_object->Commit(nullptr);
    if (FAILED(hr))
        return RevertAfter(hr);
    // An item without a configuration is done once the object is committed.
    if (!m_configuration)
        return hr;
    hr = m_configuration->Commit(0, nullptr);
    return FAILED(hr) ? RevertAfter(hr) : hr;
}

STDMETHODIMP CobItemUI::GetImage(ULONG kind, HICON* icon) {
    if (!icon)
        return E_POINTER;
    // The range test comes first because kind indexes the array. Kinds 0 to 3 have a slot, and -1
    // marks one without an icon; kind 4 gives a null icon and E_FAIL.
    if (kind <= 3 && m_iconIds[kind] != -1)
        return obLoadItemImage(CobProvider::GetInstance(), m_iconIds[kind], icon);
    *icon = nullptr;
    return E_FAIL;
}

STDMETHODIMP CobItemUI::GetID(GUID* id) {
    if (!id)
        return E_POINTER;
    *id = m_objectId;
    return S_OK;
}

// The extensions' records move into the growing array; their arrays are freed.
STDMETHODIMP CobItemUI::CollectChildRecords(DWORD flags, BVIM** records, ULONG* count) {
    if (!records || !count)
        return E_POINTER;
    *records = nullptr;
    *count = 0;
    for (IobItemUI* extension : CobRouter<IobItemUI>::Routes()) {
        BVIM* more = nullptr;
        ULONG moreCount = 0;
        // An extension that fails, answers S_FALSE or has no records is passed over, and the
        // others still contribute.
        if (extension->CollectChildRecords(flags | kChildRecordsFlag, &more, &moreCount) != S_OK ||
            !moreCount) {
            CoTaskMemFree(more);
            continue;
        }
        // Reallocating null allocates, so the first extension needs no special case: 2 records and
        // then 3 grow the array from 0 to 2 to 5. The result goes to a separate variable because a
        // failed reallocation leaves the old block valid and still owned by *records.
        auto* grown = static_cast<BVIM*>(CoTaskMemRealloc(*records, (*count + moreCount) * sizeof(BVIM)));
        if (!grown) {
            // These records will not be handed out, so their contents are released before the
            // array that holds them.
            for (ULONG i = 0; i < moreCount; ++i)
                static_cast<CBVIM&>(more[i]).Clear();
            CoTaskMemFree(more);
            continue;
        }
        // The bytes are moved, and with them the ownership of what the records hold. Only the old
        // array is freed afterwards; clearing its records would destroy the contents of the moved
        // ones.
        std::memcpy(static_cast<void*>(grown + *count), more, moreCount * sizeof(BVIM));
        CoTaskMemFree(more);
        *records = grown;
        *count += moreCount;
    }
    return *count ? S_OK : S_FALSE;
}

STDMETHODIMP CobItemUI::QueryKeyedValue(OBCOMMANDKEY key, DWORD value, DWORD* result) {
    if (!result)
        return E_POINTER;
    *result = 0;
    // The first extension to answer S_OK decides, so the order of the routes matters.
    for (IobItemUI* extension : CobRouter<IobItemUI>::Routes())
        if (extension->QueryKeyedValue(key, value, result) == S_OK)
            return S_OK;
    return S_FALSE;
}

STDMETHODIMP CobItemUI::GetState(DWORD* state) {
    if (!state)
        return E_POINTER;
    // The child flag is worked out anew on each call, because children may come and go. Without an
    // object the stored flag stands.
    if (m_object) {
        if (HasChildren())
            m_state |= kStateHasChildren;
        else
            m_state &= ~kStateHasChildren;
    }
    *state = m_state;
    return S_OK;
}

STDMETHODIMP CobItemUI::SetState(DWORD state) {
    // Replaces all the bits, including the one that allows the Delete key. For an item with an
    // object, the next GetState corrects the child flag.
    m_state = state;
    return S_OK;
}

STDMETHODIMP CobItemUI::OnNotify(ULONG code, DWORD argument) {
    return DispatchNotify(code, argument);
}

HRESULT CobItemUI::DispatchNotify(ULONG code, DWORD argument) {
    switch (code) {
    case 0:
        SetModified(argument);
        return S_OK;
    case 1:
        OnApply(argument);
        return S_OK;
    case 2:
        OnNotifyCode2(argument);
        return S_OK;
    case 3:
        OnNotifyCode3(argument);
        return S_OK;
    case 4:
        OnNotifyCode4(argument);
        return S_OK;
    case 5:
        OnRefreshItem(argument);
        return S_OK;
    case 6:
        // The one code whose hook decides the answer; the others report S_OK once their hook has
        // run, and an unknown code gives S_FALSE.
        return QueryNotifyCode6(argument) ? S_OK : E_FAIL;
    case 7:
        OnNotifyCode7(argument);
        return S_OK;
    case 8:
        OnNotifyCode8(argument);
        return S_OK;
    default:
        return S_FALSE;
    }
}

STDMETHODIMP CobItemUI::OnKey(UINT message, WPARAM key, LPARAM data) {
    // The Delete key acts only on items whose state allows it. S_FALSE from DeleteItem means not
    // handled, and the key goes on to the steps below.
    if (message == WM_KEYDOWN && key == VK_DELETE && (m_state & kStateDeleteKey)) {
        HRESULT hr = DeleteItem(0);
        if (hr != S_FALSE)
            return hr;
    }
    if (WantsKeys()) {
        // GetKeyState is negative while a key is down. Shift gives 1, Control 2, and both together
        // 3.
        DWORD modifiers = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0);
        HRESULT hr = OnKeyHook(message, key, modifiers);
        if (hr != S_FALSE)
            return hr;
    }
    // Without routes the answer stays S_FALSE. Otherwise it is that of the last extension asked,
    // and S_OK ends the walk.
    HRESULT hr = S_FALSE;
    for (IobItemUI* extension : CobRouter<IobItemUI>::Routes()) {
        hr = extension->OnKey(message, key, data);
        if (hr == S_OK)
            break;
    }
    return hr;
}

STDMETHODIMP CobItemUI::GetHelpInfo(ULONG kind, BSTR* text, DWORD* contextId) {
    if (!text || !contextId)
        return E_POINTER;
    *text = nullptr;
    // Kinds 0 and 1 answer with a help text of the item's own and kind 3 with the module's path;
    // each comes with its help id. Other kinds, 2 among them, are invalid.
    switch (kind) {
    case 0:
    case 1: {
        const std::string& help = kind == 0 ? m_helpText0 : m_helpText1;
        if (help.empty())
            return S_FALSE;
        *text = AnsiToBstr(help);
        *contextId = kind == 0 ? m_helpId0 : m_helpId1;
        return S_OK;
    }
    case 3:
        if (m_helpId3 == 0)
            return S_FALSE;
        // The path is looked up on first use and kept for later calls.
        if (m_modulePath.empty()) {
            char path[MAX_PATH] = {};
            GetModuleFileNameA(obModuleHandles().instance, path, MAX_PATH);
            m_modulePath = path;
        }
        *text = AnsiToBstr(m_modulePath);
        *contextId = m_helpId3;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

STDMETHODIMP CobItemUI::Delete(BOOL flag) {
    // Any nonzero BOOL is passed on as 1.
    return DeleteItem(flag ? 1 : 0);
}

STDMETHODIMP CobItemUI::GetBoundObject(IobsObject** object) {
    if (!object)
        return E_POINTER;
    if (!m_object)
        return E_FAIL;
    // CopyTo adds a reference, which the caller has to release.
    return m_object.CopyTo(object);
}

STDMETHODIMP CobItemUI::ReservedB(DWORD* a, DWORD* b) {
    if (a)
        *a = 0;
    if (b)
        *b = 0;
    return S_FALSE;
}

STDMETHODIMP CobItemUI::GetDriverIdentity(DWORD* a, DWORD* b) {
    return ReservedB(a, b);
}

// The views' references pass to Ombrio with the array; nothing is handed out on a failure.
STDMETHODIMP CobItemUI::GetViews(ULONG kind, IUnknown*** views, ULONG* count) {
    if (!views || !count)
        return E_POINTER;
    // The smart pointers own the views until the hand-over below, so an exception or a failed
    // allocation releases them.
    std::vector<CComPtr<IUnknown>> created;
    HRESULT hr;
    try {
        created.reserve(kReservedViews);
        hr = CreateViews(kind, created);
    } catch (...) {
        hr = obCurrentExceptionResult();
    }
    if (SUCCEEDED(hr)) {
        auto* array = static_cast<IUnknown**>(CoTaskMemAlloc(created.size() * sizeof(IUnknown*)));
        // An allocation of 0 bytes may give null, so an empty list counts as a success whatever
        // the pointer is.
        if (array || created.empty()) {
            // Detach moves each reference into the array without another AddRef.
            for (size_t i = 0; i < created.size(); ++i)
                array[i] = created[i].Detach();
            *views = array;
            *count = static_cast<ULONG>(created.size());
            return hr;
        }
        hr = E_OUTOFMEMORY;
    }
    return hr;
}

STDMETHODIMP CobItemUI::GetMoniker(BVIM* record) {
    if (!record)
        return E_POINTER;
    CBVIM::Copy(*record, m_record);
    return S_OK;
}

STDMETHODIMP CobItemUI::EnumLinked(IEnumBVIM** linked) {
    if (linked)
        *linked = nullptr;
    return S_FALSE;
}

STDMETHODIMP CobItemUI::EnumChildren(IEnumBVIM** children) {
    return EnumLinked(children);
}

STDMETHODIMP CobItemUI::ReservedI(DWORD* out) {
    if (out)
        *out = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CobItemUI::BindableReserved4(IUnknown** out) {
    if (out)
        *out = nullptr;
    return S_FALSE;
}

// Removes only entries that name this item: an equal record may meanwhile belong to a newer item.
STDMETHODIMP CobItemUI::Unregister() {
    // The item has several interface bases. Going through IobItemUI3, as the destructor does,
    // gives one definite address to compare with the pointers in the maps.
    IobItemUI* self = static_cast<IobItemUI3*>(this);
    // Both locks are held until the return, the live-items lock taken first. Code that needs both
    // must take them in this order or risk a deadlock.
    CbvLockGuard liveGuard(&obLiveItemsLock, INFINITE);
    auto live = obLiveItems.find(m_record);
    if (live != obLiveItems.end() && live->second == self)
        obLiveItems.erase(live);
    CbvLockGuard topLevelGuard(&obTopLevelItemsLock, INFINITE);
    auto topLevel = obTopLevelItems.find(m_record);
    if (topLevel != obTopLevelItems.end() && topLevel->second == self)
        obTopLevelItems.erase(topLevel);
    return S_OK;
}

// Every failure after the first store change reverts the configuration, so a half-unlinked or
// half-removed tree is never left pending for the next commit.
HRESULT CobItemUI::DeleteItem(DWORD) {
    HRESULT result = S_OK;
    // Only an owner that has a live item is unlinked here; without one, the deletion goes straight
    // to removing the object.
    if (CComPtr<CobItemUI> parent = GetLinkedItem(0)) {
        if (parent->m_object && m_object) {
            // A failed unlink is answered as E_FAIL, while a failed commit of the parent keeps its
            // own code.
            result = UnlinkObjectFromOwners(parent->m_object.p, m_object.p, FALSE, FALSE);
            result = SUCCEEDED(result) ? parent->m_object->Commit(nullptr) : E_FAIL;
        }
        parent.Release();
        if (FAILED(result))
            return RevertAfter(result);
    }
    if (m_configuration && m_object) {
        // Removes the object with its tree. The commit that follows makes this and the unlinking
        // above durable together.
        HRESULT hr = RemoveObjectTree(m_configuration.p, m_object.p, FALSE);
        if (FAILED(hr))
            return RevertAfter(hr);
        hr = m_configuration->Commit(0, nullptr);
        return FAILED(hr) ? RevertAfter(hr) : hr;
    }
    // With neither object nor configuration there is nothing in the store to change, and the host
    // is asked to remove the node by its record.
    if (!m_configuration && !m_object) {
        if (auto* nodes = static_cast<IobHostNodes*>(obGetProviderSecondHostObject()))
            nodes->RemoveNode(&m_record);
    }
    return result;
}

char* CobItemUI::NewEmptyString() {
    // strdup allocates with malloc, so the string must be released with free.
    return strdup("");
}

HRESULT CobItemUI::OnKeyHook(UINT, WPARAM, DWORD) {
    // For an item that wants keys, S_FALSE lets OnKey go on to the extensions.
    return WantsKeys() ? S_FALSE : E_NOTIMPL;
}

HRESULT CobItemUI::CreateViews(ULONG, std::vector<CComPtr<IUnknown>>&) {
    return S_OK;
}

HRESULT CobItemUI::AttachExtensions() {
    if (!m_object)
        return S_OK;
    ULONG count = 0;
    // The first call asks for the count alone, the second fills an array of that size. An object
    // that names no handlers is an ordinary case and gives S_OK.
    if (FAILED(m_object->GetU32Array(StoreAttribute::ExtensionHandlers, 0, nullptr, &count)) || count == 0)
        return S_OK;
    std::vector<ULONG> attributes(count);
    if (FAILED(m_object->GetU32Array(StoreAttribute::ExtensionHandlers, count, attributes.data(), &count)))
        return S_OK;
    // Cuts the list to the number the second call reports, so that a leftover zero is not taken
    // for an attribute.
    attributes.resize(count);
    // The array holds attribute ids, not handlers. Each id is looked up on the same object, and
    // its type tells whether it leads to one handler object or to a list of them.
    for (ULONG attribute : attributes) {
        try {
            switch (AttributeTypeCode(m_object, attribute)) {
            case kReferenceType: {
                CComPtr<IobsObject> target;
                Check(m_object->GetReference(attribute, &target));
                GUID id{};
                // A reference that reads as null is treated as a failure, and the catch below
                // drops this entry.
                Check(target ? target->GetID(&id) : E_FAIL);
                AddExtensionHandler(id);
                break;
            }
            case kReferenceListType: {
                std::vector<IobsObjectPtr> targets;
                Check(CollectReferenceArray(m_object.p, attribute, &targets, FALSE));
                for (const IobsObjectPtr& target : targets)
                    AddExtensionHandler(target.GetID());
                break;
            }
            default:
                break;
            }
        } catch (...) {
            // One entry that cannot be attached does not keep the others from being attached.
        }
    }
    return S_OK;
}

// Finds the item of the given object through the provider's site, then adds it to each router
// whose interface it offers. Without a provider, a site or an item nothing is added;
// AttachExtensions does not look at the answer and goes on with the next target.
HRESULT CobItemUI::AddExtensionHandler(GUID objectId) {
    CobProvider* provider = CobProvider::GetInstance();
    IobProviderSite* site = provider ? provider->GetSite() : nullptr;
    CComPtr<IUnknown> object;
    if (!site || FAILED(site->GetItemOfObject(objectId, &object)) || !object)
        return E_FAIL;
    CComQIPtr<IobItemUI> item(object);
    if (!item)
        return E_FAIL;
    AddRouteOf<IobCommand>(item, static_cast<CobCommand&>(*this));
    AddRouteOf<IobPopupMenu>(item, static_cast<CobPopupMenu&>(*this));
    AddRouteOf<IobMenu>(item, static_cast<CobMenu&>(*this));
    AddRouteOf<IobToolbar>(item, static_cast<CobToolbar&>(*this));
    AddRouteOf<IobStatusbar>(item, static_cast<CobStatusbar&>(*this));
    return S_OK;
}

CComPtr<CobItemUI> CobItemUI::GetLinkedItem(ULONG index) {
    if (!m_object)
        return nullptr;
    std::vector<IobsObjectPtr> linked;
    try {
        // The index counts within the UsedBy references; with 2 of them, index 2 is already out of
        // range and gives null.
        if (FAILED(CollectReferenceArray(m_object.p, StoreAttribute::UsedBy, &linked, TRUE)) ||
            index >= linked.size() || !linked[index])
            return nullptr;
        CComPtr<IobItemUI> item = CobProvider::FindItemByObjectId(linked[index].GetID());
        // The casts are not checked at run time, so they require that an item found by its object
        // id derives from CobItemUI.
        return item ? static_cast<CobItemUI*>(static_cast<IobItemUI3*>(item.p)) : nullptr;
    } catch (...) {
        // A failed lookup reads as having no linked item, and DeleteItem then goes on as it would
        // without a parent.
        return nullptr;
    }
}
