// ATL's COM objects: the module's lock count, interface maps and aggregation.
#include <atlcom.h>

#include <gtest/gtest.h>

// The ATL objects count themselves in this one module, and the tests compare its absolute lock
// count. An object leaked by one test would therefore break the counts in another.
CComModule _Module;

struct DECLSPEC_UUID("11111111-0000-0000-0000-000000000001") DECLSPEC_NOVTABLE IFirst : IUnknown {
    STDMETHOD_(int, First)() PURE;
};
// Gives the interface its identifier for __uuidof on compilers that take it from this macro; it
// has to match the string in DECLSPEC_UUID above.
__CRT_UUID_DECL(IFirst, 0x11111111, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01)
struct DECLSPEC_UUID("11111111-0000-0000-0000-000000000002") DECLSPEC_NOVTABLE IFirstEx : IFirst {
    STDMETHOD_(int, FirstEx)() PURE;
};
__CRT_UUID_DECL(IFirstEx, 0x11111111, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02)
struct DECLSPEC_UUID("11111111-0000-0000-0000-000000000003") DECLSPEC_NOVTABLE ISecond : IUnknown {
    STDMETHOD_(int, Second)() PURE;
};
__CRT_UUID_DECL(ISecond, 0x11111111, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03)

namespace {

// Still abstract: AddRef, Release and QueryInterface come from CComObject or CComPolyObject, which
// derive from it. IUnknown is a base twice, through IFirstEx and through ISecond, so a cast to it
// has to name a path.
class Sample : public IFirstEx, public ISecond, public CComObjectRootEx<CComMultiThreadModel> {
public:
    // The first row also answers IID_IUnknown, so its order decides which pointer is the object's
    // identity.
    BEGIN_COM_MAP(Sample)
    COM_INTERFACE_ENTRY(IFirst)
    COM_INTERFACE_ENTRY(IFirstEx)
    COM_INTERFACE_ENTRY(ISecond)
    END_COM_MAP()

    virtual ~Sample() = default;
    STDMETHODIMP_(int) First() override { return 1; }
    STDMETHODIMP_(int) FirstEx() override { return 2; }
    STDMETHODIMP_(int) Second() override { return 3; }
};

TEST(ComObject, CreationCountsAsALiveObject) {
    CComObject<Sample>* object = nullptr;
    // The new object has a reference count of 0 but already holds a lock on the module.
    ASSERT_EQ(CComObject<Sample>::CreateInstance(&object), S_OK);
    EXPECT_EQ(_Module.GetLockCount(), 1);
    EXPECT_EQ(object->AddRef(), 1u);
    // The last Release deletes the object and gives up its lock, so the module may unload. The
    // object must not be touched after this.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(_Module.DllCanUnloadNow(), S_OK);
}

TEST(ComObject, InterfaceMapAnswersInOrder) {
    CComObject<Sample>* object = nullptr;
    CComObject<Sample>::CreateInstance(&object);
    CComPtr<IUnknown> unknown;
    // This query takes the first reference. From here the smart pointers own the object and delete
    // it when they go out of scope.
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown.p, static_cast<IUnknown*>(static_cast<IFirst*>(object)));
    CComQIPtr<IFirst> first(unknown);
    CComQIPtr<IFirstEx> firstEx(unknown);
    CComQIPtr<ISecond> second(unknown);
    ASSERT_TRUE(first && firstEx && second);
    EXPECT_EQ(static_cast<IFirst*>(firstEx.p), first.p) << "one row may answer a base interface too";
    EXPECT_EQ(first->First() + firstEx->FirstEx() + second->Second(), 6);
    // Starts as a pointer that is not null, so that the check below proves the failed query wrote
    // null to it.
    IUnknown* none = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(unknown->QueryInterface(GUID{0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
                                      reinterpret_cast<void**>(&none)),
              E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

// A controlling unknown that counts its references and forwards other requests to the inner object.
struct Outer : IUnknown {
    // The test's own reference. The count never deletes anything, since the object lives on the
    // stack.
    LONG references = 1;
    IUnknown* inner = nullptr;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        // Answered here and not forwarded, so that the aggregate has one identity, the outer
        // object's.
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
};

TEST(PolyObject, AggregatedInterfacesDelegateToTheOuterUnknown) {
    Outer outer;
    CComPolyObject<Sample>* inner = nullptr;
    ASSERT_EQ(CComPolyObject<Sample>::CreateInstance(&outer, &inner), S_OK);
    // CreateInstance leaves the inner count at 0; this is the reference the test holds on the
    // inner object itself.
    inner->AddRef();
    outer.inner = inner;

    ISecond* second = nullptr;
    ASSERT_EQ(outer.QueryInterface(__uuidof(ISecond), reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(outer.references, 2) << "the interface's reference is the outer one";
    IUnknown* identity = nullptr;
    // The request goes through the inner object's interface, which passes it to the outer unknown.
    second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, &outer);
    identity->Release();
    second->Release();
    EXPECT_EQ(outer.references, 1);
    // The inner object's own count was not moved by the interface references, so this single
    // Release ends it.
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

// With no outer unknown the object is its own controlling unknown, and its interfaces count on the
// object itself.
TEST(PolyObject, StandsAloneWithoutAnOuterUnknown) {
    CComPolyObject<Sample>* object = nullptr;
    ASSERT_EQ(CComPolyObject<Sample>::CreateInstance(nullptr, &object), S_OK);
    object->AddRef();
    CComQIPtr<ISecond> second(static_cast<IUnknown*>(object));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Second(), 3);
    // Dropped first, because this reference is the object's own here and would keep the count
    // above 0 below.
    second.Release();
    EXPECT_EQ(object->Release(), 0u);
}

} // namespace
