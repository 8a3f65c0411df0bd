// The test interface: fault injection and the call log.
#include "testing/store_test.h"

#include <standin/guid_text.h>

using standin::GuidFromText;

using namespace store_test;

namespace {

// Two committed objects of different classes, both with a value for 0x58C00015. The difference in
// class lets a test show that a fault or a log entry belongs to one object and not the other.
class TestingTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store::Builder builder;
        first = builder.Add(kMotionController, {{kBoardId, "1"}});
        second = builder.Add(kQ62xSettings, {{kBoardId, "2"}});
        ASSERT_EQ(builder.Commit(), S_OK);
        // Detach gives up the temporary's reference and Attach takes it over, so the count of the
        // object stays balanced without a further AddRef.
        a.Attach(Object(first).Detach());
        b.Attach(Object(second).Detach());
    }
    GUID first, second;
    CComPtr<IobsObject> a, b;
};

TEST_F(TestingTest, FaultsMatchByMethodObjectClassAttributeAndCall) {
    ULONG value = 0;
    struct Case {
        const char* name;
        store::Fault fault;
        std::vector<HRESULT> a; // results of three reads of a's 0x58C00015
        HRESULT b;              // result of one read of b's 0x58C00015
    };
    const HRESULT X = E_ABORT;
    // A field that a row leaves out matches every call, and a count of 0 keeps the fault active
    // without limit. With nth = 2 and the default count only the second read fails; with nth = 1
    // and count = 2 the first two fail and the third succeeds.
    const Case cases[] = {
        {"method", {.method = "IobsObject::GetU32", .count = 0, .result = X}, {X, X, X}, X},
        {"other method", {.method = "IobsObject::SetU32", .count = 0, .result = X}, {S_OK, S_OK, S_OK}, S_OK},
        {"object", {.object = first, .count = 0, .result = X}, {X, X, X}, S_OK},
        {"class", {.cls = kQ62xSettings, .count = 0, .result = X}, {S_OK, S_OK, S_OK}, X},
        {"attribute", {.attribute = 0x58C00016u, .count = 0, .result = X}, {S_OK, S_OK, S_OK}, S_OK},
        {"second call",
         {.method = "IobsObject::GetU32", .object = first, .nth = 2, .result = X},
         {S_OK, X, S_OK},
         S_OK},
        {"two calls", {.object = first, .nth = 1, .count = 2, .result = X}, {X, X, S_OK}, S_OK},
    };
    for (const Case& c : cases) {
        ULONG cookie = store::InjectFault(c.fault);
        for (HRESULT expected : c.a)
            EXPECT_EQ(a->GetU32(kBoardId, &value), expected) << c.name;
        EXPECT_EQ(b->GetU32(kBoardId, &value), c.b) << c.name;
        // Each row removes its fault, because one with a count of 0 would go on failing the reads
        // of the rows after it.
        store::RemoveFault(cookie);
    }
}

TEST_F(TestingTest, AFaultSetsOrClearsTheThreadsErrorObject) {
    ULONG value = 0;
    // No result is given, so the fault answers its default, E_FAIL. The count is left at its
    // default too, which makes the fault good for one hit.
    ULONG cookie = store::InjectFault({.method = "IobsObject::GetU32", .description = L"Disk on fire"});
    EXPECT_EQ(a->GetU32(kBoardId, &value), E_FAIL);
    CComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    GUID iid;
    error->GetGUID(&iid);
    EXPECT_EQ(iid, IID_IobsObject);
    CComBSTR description, source;
    error->GetDescription(&description);
    error->GetSource(&source);
    EXPECT_STREQ(description, L"Disk on fire");
    EXPECT_STREQ(source, L"obs");
    EXPECT_EQ(store::FaultHits(cookie), 1u);

    // The fault above is used up by now, so this read gets to the store itself and fails because
    // the attribute has no value.
    a->GetU32(0x58C00077, &value); // a real failure leaves an error object
    store::InjectFault({.method = "IobsObject::GetU32", .errorInfo = false});
    EXPECT_EQ(a->GetU32(kBoardId, &value), E_FAIL);
    CComPtr<IErrorInfo> none;
    EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE) << "a fault without error information clears the old one";
    // Querying for ISupportErrorInfo is how a COM client learns whether the pending error object
    // can belong to the interface it called.
    CComQIPtr<ISupportErrorInfo> support(static_cast<IUnknown*>(a));
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IobsObject), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IobsClass), S_FALSE);
}

TEST_F(TestingTest, CreationAndOpeningFailByClassAndSystem) {
    store::InjectFault({.method = "IobsConfiguration::CreateInstance", .cls = kSettingsContainer});
    CComPtr<IobsObject> object;
    EXPECT_EQ(local->CreateInstance(kSettingsContainer, 1, &object), E_FAIL);
    // The pointer must still be null here, as its address is passed again in the next call and
    // CComPtr expects to be empty for that.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(local->CreateInstance(kMotionController, 1, &object), S_OK);
    // The fault names "Local" while the call passes no name at all: a null name stands for the
    // local system, and the match does not depend on case.
    store::InjectFault({.method = "obsGetConfiguration", .system = L"Local", .result = E_ACCESSDENIED});
    CComPtr<IobsConfiguration> configuration;
    EXPECT_EQ(obsGetConfiguration(nullptr, 0, &configuration), E_ACCESSDENIED);
}

// Three calls are made while logging is on and one after it stopped, so the log must hold exactly
// three. The read of an attribute without a value shows that failed calls are recorded with their
// result.
TEST_F(TestingTest, TheCallLogRecordsEveryCallWithItsValue) {
    store::StartCallLog();
    a->SetString(kName, L"Named");
    ULONG value = 0;
    b->GetU32(0x58C00088, &value);
    local->RemoveObject(second, nullptr);
    store::StopCallLog();
    a->SetU32(kBoardId, 5);
    std::vector<store::Call> log = store::CallLog();
    // An assertion that ends the test, because the lines below index the first three entries.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].method, "IobsObject::SetString");
    EXPECT_EQ(log[0].system, L"local");
    EXPECT_EQ(log[0].object, first);
    EXPECT_EQ(log[0].cls, kMotionController);
    EXPECT_EQ(log[0].attribute, kName);
    EXPECT_EQ(log[0].value, "Named");
    EXPECT_EQ(log[0].result, S_OK);
    EXPECT_EQ(log[1].method, "IobsObject::GetU32");
    EXPECT_EQ(log[1].result, store::kNoValue);
    EXPECT_EQ(log[2].method, "IobsConfiguration::RemoveObject");
    EXPECT_EQ(log[2].object, second);
    EXPECT_EQ(log[2].cls, kQ62xSettings) << "the class of the object the call removed";
}

// One refusal from each check of the builder: a text that is no number for an unsigned attribute,
// a class id the store does not know, and a reference written to an attribute that holds a number.
TEST_F(TestingTest, TheBuilderRefusesValuesOfTheWrongType) {
    store::Builder builder;
    EXPECT_THROW(builder.Set(first, kBoardId, "minus one"), std::invalid_argument);
    EXPECT_THROW(builder.Add(GuidFromText("{11111111-2222-3333-4444-555555555555}")), std::invalid_argument);
    EXPECT_THROW(builder.Reference(first, kBoardId, second), std::invalid_argument);
}

} // namespace
