// CobsException: the operation name, the HRESULT and the error object of the failing call.
#include "store/obs_exception.h"

#include "store/testing/store_fixture.h"

#include <oleauto.h>

using namespace store_fixture;

namespace {

// An interface whose error-information support a test chooses.
class Supporting : public ISupportErrorInfo {
public:
    explicit Supporting(HRESULT answer) : answer_(answer) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        // Only the two interfaces this class implements are answered, so CComQIPtr finds the error
        // support through the normal query.
        if (riid != IID_IUnknown && riid != IID_ISupportErrorInfo) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        return S_OK;
    }
    // The object lives on the test's stack, so the counts are constants and nothing is ever
    // deleted.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return answer_; }

private:
    HRESULT answer_;
};

// An error object whose getters fail from the one named on.
class FailingErrorInfo : public IErrorInfo {
public:
    // The getters are numbered 0 to 4 in the order in which CobsException calls them: description,
    // GUID, help context, help file, source. Only the one with this number fails; -1 matches none
    // of them.
    explicit FailingErrorInfo(int failingGetter) : failing_(failingGetter) {}
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    // Counts without deleting, as the object is on the stack; the tests read the count to find
    // leaked references.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    STDMETHODIMP GetDescription(BSTR* text) override { return Text(0, L"Described", text); }
    // The comma expression stores the value and then yields S_OK; on failure `id` is left
    // untouched.
    STDMETHODIMP GetGUID(GUID* id) override { return failing_ == 1 ? E_FAIL : (*id = kQ62xSettings, S_OK); }
    STDMETHODIMP GetHelpContext(DWORD* context) override {
        return failing_ == 2 ? E_FAIL : (*context = 77, S_OK);
    }
    STDMETHODIMP GetHelpFile(BSTR* text) override { return Text(3, L"help.chm", text); }
    STDMETHODIMP GetSource(BSTR* text) override { return Text(4, L"Source", text); }

    LONG references = 1;

private:
    // A failing getter leaves `text` as it was. A successful one hands out a new BSTR, which the
    // receiver has to free.
    HRESULT Text(int getter, const wchar_t* value, BSTR* text) {
        if (failing_ == getter)
            return E_FAIL;
        *text = SysAllocString(value);
        return S_OK;
    }
    int failing_;
};

TEST(CobsException, WithoutErrorSupportItCarriesNameAndResultOnly) {
    Supporting none(S_FALSE);
    FailingErrorInfo pending(-1);
    // Makes `pending` the thread's error object, which the constructor must leave alone when the
    // interface answers S_FALSE.
    SetErrorInfo(0, &pending);
    const CobsException e("IobsConfiguration::GetObject", &none, IID_IobsConfiguration, E_ACCESSDENIED);
    EXPECT_STREQ(e.what(), "IobsConfiguration::GetObject");
    EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
    EXPECT_TRUE(e.GetDescription().empty());
    // S_OK means the object was still pending. The call also removes it from the thread, so it
    // cannot reach a later test.
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_OK) << "the pending error object is not taken";
    left->Release();
    // With a null interface there is nothing to ask for error support, so the name and the result
    // are kept alone.
    const CobsException noInterface("IobsObject::GetU32", nullptr, IID_IobsObject, E_FAIL);
    EXPECT_STREQ(noInterface.what(), "IobsObject::GetU32");
}

TEST(CobsException, TakesEveryPartOfTheErrorObjectOrNoText) {
    Supporting support(S_OK);
    struct Case {
        int failing;
        bool texts;
        GUID guid;
        DWORD context;
    };
    // With -1 everything is read. With 4 the source fails after the GUID and the context 77 were
    // stored, so these remain. With 2 the GUID remains and the context stays 0. With 0 nothing is
    // stored.
    for (Case c : {Case{-1, true, kQ62xSettings, 77}, Case{4, false, kQ62xSettings, 77},
                   Case{2, false, kQ62xSettings, 0}, Case{0, false, GUID_NULL, 0}}) {
        FailingErrorInfo error(c.failing);
        SetErrorInfo(0, &error);
        const CobsException e("IobsObject::GetU32", &support, IID_IobsObject, E_FAIL);
        EXPECT_EQ(e.GetDescription(), c.texts ? L"Described" : L"") << c.failing;
        EXPECT_EQ(e.GetHelpFile(), c.texts ? L"help.chm" : L"") << c.failing;
        EXPECT_EQ(e.GetSource(), c.texts ? L"Source" : L"") << c.failing;
        EXPECT_EQ(e.GetErrorGuid(), c.guid) << c.failing;
        EXPECT_EQ(e.GetHelpContext(), c.context) << c.failing;
        // The references taken by SetErrorInfo and by the constructor have been given back,
        // leaving the initial 1.
        EXPECT_EQ(error.references, 1) << "the error object is released";
        IErrorInfo* left = nullptr;
        // S_FALSE says that the thread has no error object any more.
        EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the pending error object was taken";
    }
}

class CobsExceptionFromStore : public StoreFixture {};

TEST_F(CobsExceptionFromStore, CarriesTheStoresDescriptionAndCopiesWhole) {
    IobsObjectPtr object = configuration.CreateInstance(kQ62xSettings, 1);
    try {
        // The new instance has no value for this attribute, so the store refuses the read and
        // names the attribute in its description.
        object.GetU32(0x58C00099);
        FAIL() << "no exception";
    } catch (const std::exception& thrown) {
        // Caught through the base class, as a general handler would catch it; the cast shows that
        // the full type was thrown.
        const auto* e = dynamic_cast<const CobsException*>(&thrown);
        ASSERT_NE(e, nullptr);
        // The checks run on a copy, so the texts and the GUID must survive copying along with the
        // name and result.
        const CobsException copy = *e;
        EXPECT_STREQ(copy.what(), "IobsObject::GetU32");
        EXPECT_EQ(copy.GetHResult(), store::kNoValue);
        EXPECT_NE(copy.GetDescription().find(L"0x58C00099"), std::wstring::npos);
        EXPECT_EQ(copy.GetSource(), L"obs");
        EXPECT_EQ(copy.GetErrorGuid(), IID_IobsObject);
    }
}

} // namespace
