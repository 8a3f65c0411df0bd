// ATL COM objects: the object root, interface maps, CComObject and the aggregatable CComPolyObject.
#pragma once

#include <atlbase.h>

// One row of an interface map. `resolve` answers the interface pointer for the object `self`
// (the map's class); a simple row adds no reference, the map walk adds it.
struct _ATL_INTMAP_ENTRY {
    // Null matches any IID, which is how a chain row gets to see each request that reaches it.
    const IID* piid;
    HRESULT (*resolve)(void* self, REFIID riid, void** ppv);
    bool simple;
};

class CComObjectRootBase {
public:
    CComObjectRootBase() : m_dwRef(0) {}
    // These hooks are not virtual. CreateInstance calls them through the concrete object type, so
    // a class replaces one by declaring its own method of the same name. FinalConstruct can report
    // failure, which a constructor can't do through a return value.
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    void SetVoid(void*) {}
    void InternalFinalConstructAddRef() {}
    void InternalFinalConstructRelease() {}
    // The three Outer methods read m_pOuterUnknown, so they are valid only on an object whose
    // union holds the outer pointer, as CComContainedObject sets it up.
    ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
    ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
    HRESULT OuterQueryInterface(REFIID iid, void** ppvObject) {
        return m_pOuterUnknown->QueryInterface(iid, ppvObject);
    }

    // Walks the map in order; IUnknown is answered from the first row.
    static HRESULT WINAPI InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* entries, REFIID iid,
                                                 void** ppvObject) {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        // COM identity requires the same IUnknown pointer for each query, so this request bypasses
        // the search and uses row 0. That row must be a simple one: its resolve result is used
        // unchecked, and the reference is added here.
        if (iid == IID_IUnknown) {
            entries[0].resolve(pThis, iid, ppvObject);
            static_cast<IUnknown*>(*ppvObject)->AddRef();
            return S_OK;
        }
        for (const _ATL_INTMAP_ENTRY* entry = entries; entry->resolve; ++entry) {
            // Rows are tried from the top, so when two rows carry the same IID the earlier one
            // wins.
            if (entry->piid && *entry->piid != iid)
                continue;
            HRESULT hr = entry->resolve(pThis, iid, ppvObject);
            // A function or chain row that fails or yields null does not end the search; later
            // rows still get a chance. Its error code is dropped, and if nothing else matches the
            // caller gets E_NOINTERFACE.
            if (!entry->simple && (FAILED(hr) || !*ppvObject))
                continue;
            // Simple rows merely cast, so the reference is added here. The other rows have already
            // added theirs, and a second AddRef would leak the object. The cast from void* relies
            // on the interface pointer being usable as an IUnknown pointer at the same address.
            if (entry->simple)
                static_cast<IUnknown*>(*ppvObject)->AddRef();
            return hr;
        }
        return E_NOINTERFACE;
    }

    // The count and the outer pointer share storage because an object needs just one of them: a
    // contained object leaves counting to its outer unknown. Calling InternalAddRef on such an
    // object would alter the pointer.
    union {
        LONG m_dwRef;
        IUnknown* m_pOuterUnknown;
    };
};

// Takes the counting method and the lock type from the same thread model, so a class can't combine
// a multithreaded count with a lock meant for one thread.
template <class ThreadModel> class CComObjectRootEx : public CComObjectRootBase {
public:
    typedef ThreadModel _ThreadModel;
    typedef typename ThreadModel::AutoCriticalSection _CritSec;

    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
    void Lock() { m_critsec.Lock(); }
    void Unlock() { m_critsec.Unlock(); }

    _CritSec m_critsec;
};

// Opens the map and defines the functions that use it. _ComMapClass records the class so that each
// row can cast its untyped self back; the pointer passed in must therefore be exactly of that
// class, which is why a chain row converts to the base class first. GetUnknown returns row 0
// without adding a reference.
#define BEGIN_COM_MAP(x)                                                                                     \
public:                                                                                                      \
    typedef x _ComMapClass;                                                                                  \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppvObject) {                                          \
        return InternalQueryInterface(this, _GetEntries(), iid, ppvObject);                                  \
    }                                                                                                        \
    IUnknown* GetUnknown() {                                                                                 \
        void* unknown = nullptr;                                                                             \
        _GetEntries()[0].resolve(this, IID_IUnknown, &unknown);                                              \
        return static_cast<IUnknown*>(unknown);                                                              \
    }                                                                                                        \
    static const _ATL_INTMAP_ENTRY* WINAPI _GetEntries() {                                                   \
        static const _ATL_INTMAP_ENTRY _entries[] = {
// The static_cast adjusts the address when x is not the first base. With two interface bases, the
// second one's pointer differs from the object's own, so a plain reinterpretation of self would
// give the wrong vtable.
#define COM_INTERFACE_ENTRY_IID(iid, x)                                                                      \
    {&iid,                                                                                                   \
     [](void* self, REFIID, void** ppv) -> HRESULT {                                                         \
         *ppv = static_cast<x*>(static_cast<_ComMapClass*>(self));                                           \
         return S_OK;                                                                                        \
     },                                                                                                      \
     true},
#define COM_INTERFACE_ENTRY(x) COM_INTERFACE_ENTRY_IID(__uuidof(x), x)
// Answers `x` through the base `x2` (for an interface reachable along several bases).
#define COM_INTERFACE_ENTRY2_IID(iid, x, x2)                                                                 \
    {&iid,                                                                                                   \
     [](void* self, REFIID, void** ppv) -> HRESULT {                                                         \
         *ppv = static_cast<x*>(static_cast<x2*>(static_cast<_ComMapClass*>(self)));                         \
         return S_OK;                                                                                        \
     },                                                                                                      \
     true},
#define COM_INTERFACE_ENTRY2(x, x2) COM_INTERFACE_ENTRY2_IID(__uuidof(x), x, x2)
// A row answered by a function of the class: HRESULT f(REFIID, void**) that adds its own reference.
#define COM_INTERFACE_ENTRY_FUNC(iid, member)                                                                \
    {&iid,                                                                                                   \
     [](void* self, REFIID riid, void** ppv) -> HRESULT {                                                    \
         return static_cast<_ComMapClass*>(self)->member(riid, ppv);                                         \
     },                                                                                                      \
     false},
// Hands every request not answered so far to the base class's map.
#define COM_INTERFACE_ENTRY_CHAIN(classname)                                                                 \
    {nullptr,                                                                                                \
     [](void* self, REFIID riid, void** ppv) -> HRESULT {                                                    \
         return InternalQueryInterface(static_cast<classname*>(static_cast<_ComMapClass*>(self)),            \
                                       classname::_GetEntries(), riid, ppv);                                 \
     },                                                                                                      \
     false},
// Ends the table with a null resolve, the mark that stops the map walk. The pure virtual
// declarations give the class a single AddRef, Release and QueryInterface even when it inherits
// several interfaces, and leave their bodies to a wrapper such as CComObject or
// CComContainedObject.
#define END_COM_MAP()                                                                                        \
    { nullptr, nullptr, false }                                                                              \
    }                                                                                                        \
    ;                                                                                                        \
    return _entries;                                                                                         \
    }                                                                                                        \
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;                                                            \
    virtual ULONG STDMETHODCALLTYPE Release() = 0;                                                           \
    STDMETHOD(QueryInterface)(REFIID, void**) = 0;

// These macros expand to nothing, so they state a class's intent without changing how it is built
// or counted.
#define DECLARE_PROTECT_FINAL_CONSTRUCT()
#define DECLARE_AGGREGATABLE(x)
#define DECLARE_NOT_AGGREGATABLE(x)
#define DECLARE_POLY_AGGREGATABLE(x)
#define DECLARE_NO_REGISTRY()

// A non-aggregated object; it counts as a live object of the module.
template <class Base> class CComObject : public Base {
public:
    typedef Base _BaseClass;
    CComObject(void* = nullptr) { _Module.Lock(); }
    virtual ~CComObject() {
        // Moves the count far from 0 while FinalRelease runs. An AddRef and Release pair there
        // goes from -1073741823 to -1073741822 and back, so it can't reach 0 and delete the object
        // a second time.
        this->m_dwRef = -(LONG_MAX / 2);
        this->FinalRelease();
        _Module.Unlock();
    }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override {
        // The count is kept in a local because the object's members no longer exist after the
        // delete.
        ULONG count = this->InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override {
        return this->_InternalQueryInterface(iid, ppvObject);
    }
    // The new object has reference count 0.
    static HRESULT WINAPI CreateInstance(CComObject<Base>** pp) {
        if (!pp)
            return E_POINTER;
        *pp = nullptr;
        auto* object = new (std::nothrow) CComObject<Base>();
        if (!object)
            return E_OUTOFMEMORY;
        object->SetVoid(nullptr);
        object->InternalFinalConstructAddRef();
        HRESULT hr = object->FinalConstruct();
        object->InternalFinalConstructRelease();
        // Deletes directly, since the count is still 0 and there is no reference to release. The
        // destructor also runs FinalRelease, so that method must cope with a partly constructed
        // object, and it returns the module lock taken in the constructor.
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *pp = object;
        return S_OK;
    }
};

// The object inside an aggregate: its IUnknown calls go to the controlling (outer) unknown.
template <class Base> class CComContainedObject : public Base {
public:
    typedef Base _BaseClass;
    // Replaces the zero count that the base constructor wrote to the union. The void pointer must
    // have been made from an IUnknown pointer, because it is cast straight back. No reference is
    // added to the outer object, as that would form a cycle.
    CComContainedObject(void* pv) { this->m_pOuterUnknown = static_cast<IUnknown*>(pv); }
    STDMETHOD_(ULONG, AddRef)() override { return this->OuterAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return this->OuterRelease(); }
    STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override {
        return this->OuterQueryInterface(iid, ppvObject);
    }
    IUnknown* GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// An object that can be aggregated or stand alone: the inner unknown of the aggregate.
template <class contained>
class CComPolyObject : public IUnknown,
                       public CComObjectRootEx<typename contained::_ThreadModel::ThreadModelNoCS> {
public:
    // Without an outer object, this object's own IUnknown becomes the controlling one, so the
    // contained object delegates to the outer pointer in both cases. Standing alone, an AddRef on
    // a contained interface therefore raises this object's count; aggregated, it raises the outer
    // object's count.
    CComPolyObject(void* pv) : m_contained(pv ? pv : static_cast<IUnknown*>(this)) { _Module.Lock(); }
    virtual ~CComPolyObject() {
        // Guards against a second delete in the same way as in CComObject, for FinalRelease code
        // whose AddRef and Release come back here when the object stands alone.
        this->m_dwRef = -(LONG_MAX / 2);
        m_contained.FinalRelease();
        _Module.Unlock();
    }
    HRESULT FinalConstruct() { return m_contained.FinalConstruct(); }
    void FinalRelease() { m_contained.FinalRelease(); }

    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override {
        ULONG count = this->InternalRelease();
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** ppvObject) override {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        // IUnknown must be answered here and not by the contained map. The outer object keeps this
        // pointer to control the inner one's lifetime; the map's IUnknown would delegate back to
        // the outer object.
        if (iid == IID_IUnknown) {
            *ppvObject = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        // An interface found here belongs to the contained object, so the reference it adds is
        // counted by the controlling unknown.
        return m_contained._InternalQueryInterface(iid, ppvObject);
    }
    // The new object has reference count 0; `outer` is the controlling unknown or null.
    static HRESULT WINAPI CreateInstance(IUnknown* outer, CComPolyObject<contained>** pp) {
        if (!pp)
            return E_POINTER;
        *pp = nullptr;
        auto* object = new (std::nothrow) CComPolyObject<contained>(outer);
        if (!object)
            return E_OUTOFMEMORY;
        HRESULT hr = object->FinalConstruct();
        // A failed object still has count 0, so it is deleted directly, which also gives back the
        // module lock. On success the caller must take the first reference itself.
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        *pp = object;
        return S_OK;
    }

    CComContainedObject<contained> m_contained;
};
