// ATL base: locks, threading models, smart pointers, BSTR wrapper and the COM module.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <climits>
#include <memory>
#include <new>

// Provides the building blocks for COM code: locks, reference-count policies, owning pointers, an
// owning string and the module's global state. Each thread model pairs counting methods with lock
// types, so a class that takes one as a template parameter picks both at compile time. CComPtr
// holds one counted reference, and CComQIPtr adds a query for the wanted interface when it is
// given an IUnknown. CComModule needs Init before its critical section can be used and Term
// afterwards, and its lock count decides whether the DLL may unload.
class CComCriticalSection {
public:
    void Init() { InitializeCriticalSection(&m_sec); }
    void Term() { DeleteCriticalSection(&m_sec); }
    void Lock() { EnterCriticalSection(&m_sec); }
    void Unlock() { LeaveCriticalSection(&m_sec); }
    CRITICAL_SECTION m_sec;
};

class CComAutoCriticalSection : public CComCriticalSection {
public:
    CComAutoCriticalSection() { Init(); }
    ~CComAutoCriticalSection() { Term(); }
    CComAutoCriticalSection(const CComAutoCriticalSection&) = delete;
    CComAutoCriticalSection& operator=(const CComAutoCriticalSection&) = delete;
};

// Offers the same methods as the real lock with empty bodies, so template code can call Lock and
// Unlock without knowing its thread model.
class CComFakeCriticalSection {
public:
    void Init() {}
    void Term() {}
    void Lock() {}
    void Unlock() {}
};

class CComMultiThreadModelNoCS {
public:
    static ULONG Increment(LONG* p) { return static_cast<ULONG>(InterlockedIncrement(p)); }
    static ULONG Decrement(LONG* p) { return static_cast<ULONG>(InterlockedDecrement(p)); }
    typedef CComFakeCriticalSection AutoCriticalSection;
    typedef CComFakeCriticalSection CriticalSection;
    typedef CComMultiThreadModelNoCS ThreadModelNoCS;
};

class CComMultiThreadModel {
public:
    // The interlocked call returns the new value, so when two threads drop a count of 2, exactly
    // one of them sees 0 and destroys the object.
    static ULONG Increment(LONG* p) { return static_cast<ULONG>(InterlockedIncrement(p)); }
    static ULONG Decrement(LONG* p) { return static_cast<ULONG>(InterlockedDecrement(p)); }
    typedef CComAutoCriticalSection AutoCriticalSection;
    typedef CComCriticalSection CriticalSection;
    typedef CComMultiThreadModelNoCS ThreadModelNoCS;
};

class CComSingleThreadModel {
public:
    // Plain arithmetic is enough as long as a single thread touches the count.
    static ULONG Increment(LONG* p) { return static_cast<ULONG>(++(*p)); }
    static ULONG Decrement(LONG* p) { return static_cast<ULONG>(--(*p)); }
    typedef CComFakeCriticalSection AutoCriticalSection;
    typedef CComFakeCriticalSection CriticalSection;
    typedef CComSingleThreadModel ThreadModelNoCS;
};

typedef CComMultiThreadModel CComObjectThreadModel;
typedef CComMultiThreadModel CComGlobalsThreadModel;

template <class T> class CComPtr {
public:
    CComPtr() : p(nullptr) {}
    CComPtr(T* lp) : p(lp) {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
    ~CComPtr() {
        if (p)
            p->Release();
    }
    CComPtr& operator=(T* lp) {
        // The new reference is taken before the old one is dropped. Reassigning the pointer
        // already held at count 1 goes 1, 2, 1; the reverse order would reach 0 and destroy the
        // object.
        if (lp)
            lp->AddRef();
        T* old = p;
        p = lp;
        if (old)
            old->Release();
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept {
        // The overloaded operator& returns T**, so std::addressof is needed to compare the smart
        // pointers themselves.
        if (this != std::addressof(other)) {
            Release();
            p = other.p;
            other.p = nullptr;
        }
        return *this;
    }
    operator T*() const { return p; }
    T& operator*() const { return *p; }
    // Gives a callee a slot to write a counted pointer into. Nothing is released here, so p must
    // be null beforehand or its reference is lost.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    bool operator!() const { return p == nullptr; }
    // Clears p before the call, so code that runs during the object's destruction and reaches this
    // pointer finds null.
    void Release() {
        T* old = p;
        if (old) {
            p = nullptr;
            old->Release();
        }
    }
    // Takes over the caller's reference without AddRef. Detach is the reverse and leaves the
    // caller to release.
    void Attach(T* lp) {
        if (p)
            p->Release();
        p = lp;
    }
    T* Detach() {
        T* old = p;
        p = nullptr;
        return old;
    }
    HRESULT CopyTo(T** out) const {
        if (!out)
            return E_POINTER;
        *out = p;
        if (p)
            p->AddRef();
        return S_OK;
    }
    template <class Q> HRESULT QueryInterface(Q** out) const {
        return p->QueryInterface(__uuidof(Q), (void**)out);
    }
    // COM promises one fixed pointer per object for IUnknown alone, so two different interface
    // pointers are compared through it. Two nulls are equal; one null is not.
    bool IsEqualObject(IUnknown* other) const {
        if (!p && !other)
            return true;
        if (!p || !other)
            return false;
        CComPtr<IUnknown> a, b;
        p->QueryInterface(IID_IUnknown, (void**)&a);
        other->QueryInterface(IID_IUnknown, (void**)&b);
        return a.p == b.p;
    }

    T* p;
};

template <class T, const IID* piid = &__uuidof(T)> class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() {}
    CComQIPtr(T* lp) : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& other) : CComPtr<T>(other.p) {}
    CComQIPtr(IUnknown* lp) {
        if (lp)
            lp->QueryInterface(*piid, (void**)&this->p);
    }
    CComQIPtr& operator=(T* lp) {
        CComPtr<T>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& other) {
        CComPtr<T>::operator=(other.p);
        return *this;
    }
    CComQIPtr& operator=(IUnknown* lp) {
        // The query runs before Attach drops the old reference, which may be what keeps lp alive.
        // A successful query has already added a reference, so Attach takes it as it is. A null lp
        // leaves this pointer null.
        T* found = nullptr;
        if (lp)
            lp->QueryInterface(*piid, (void**)&found);
        this->Attach(found);
        return *this;
    }
};

// For IUnknown the general template's two raw-pointer constructors would have the same signature,
// so this specialization has one. It queries although the type already matches, which yields the
// object's identity pointer.
template <> class CComQIPtr<IUnknown, &__uuidof(IUnknown)> : public CComPtr<IUnknown> {
public:
    CComQIPtr() {}
    CComQIPtr(IUnknown* lp) {
        if (lp)
            lp->QueryInterface(IID_IUnknown, (void**)&p);
    }
};

class CComBSTR {
public:
    CComBSTR() : m_str(nullptr) {}
    CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    ~CComBSTR() { SysFreeString(m_str); }
    CComBSTR& operator=(const CComBSTR& other) {
        if (this != std::addressof(other)) {
            SysFreeString(m_str);
            m_str = other.Copy();
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR text) {
        SysFreeString(m_str);
        m_str = SysAllocString(text);
        return *this;
    }
    operator BSTR() const { return m_str; }
    BSTR* operator&() { return &m_str; }
    unsigned int Length() const { return SysStringLen(m_str); }
    // Copies by stored length, so embedded nulls survive: a 5-character string with a null in
    // third place keeps all 5, where SysAllocString would stop at 2. A null string stays null
    // instead of becoming an allocated empty one.
    BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
    BSTR Detach() {
        BSTR s = m_str;
        m_str = nullptr;
        return s;
    }
    void Empty() {
        SysFreeString(m_str);
        m_str = nullptr;
    }

    BSTR m_str;
};

struct _ATL_OBJMAP_ENTRY {
    const CLSID* pclsid;
};
#define BEGIN_OBJECT_MAP(x) static _ATL_OBJMAP_ENTRY x[] = {
#define END_OBJECT_MAP()                                                                                     \
    { nullptr }                                                                                              \
    }                                                                                                        \
    ;

// The COM module: instance handles, the object map and the count of live objects.
class CComModule {
public:
    HRESULT Init(_ATL_OBJMAP_ENTRY* objectMap, HINSTANCE instance, const GUID* = nullptr) {
        m_pObjMap = objectMap;
        m_hInst = m_hInstResource = m_hInstTypeLib = instance;
        m_csObjMap.Init();
        m_nVersion = 0x0300;
        m_bInitialized = true;
        return S_OK;
    }
    void Term() {
        // The flag keeps a second Term, or a Term without Init, from deleting a critical section
        // that is not initialized.
        if (m_bInitialized)
            m_csObjMap.Term();
        m_bInitialized = false;
    }
    LONG Lock() { return InterlockedIncrement(&m_nLockCnt); }
    LONG Unlock() { return InterlockedDecrement(&m_nLockCnt); }
    LONG GetLockCount() const { return m_nLockCnt; }
    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInstResource; }
    HINSTANCE GetTypeLibInstance() const { return m_hInstTypeLib; }
    // CComObject and CComPolyObject raise the count in their constructors and lower it in their
    // destructors, so one live object is enough to answer S_FALSE.
    HRESULT DllCanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }
    HRESULT GetClassObject(REFCLSID, REFIID, void** ppv) {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }

    HINSTANCE m_hInst = nullptr;
    HINSTANCE m_hInstResource = nullptr;
    HINSTANCE m_hInstTypeLib = nullptr;
    _ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
    LONG m_nLockCnt = 0;
    DWORD m_nVersion = 0;
    CComCriticalSection m_csObjMap{};
    bool m_bInitialized = false;
};

// The module defines its one COM module object.
extern CComModule _Module;
