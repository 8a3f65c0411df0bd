// The smart pointers: every wrapper throws with its operation name, success codes pass, references are
// neither added nor lost.
#include "store/obs_pointers.h"

#include "store/testing/store_fixture.h"

using namespace store_fixture;

namespace {

// Adds nothing to StoreFixture, whose SetUp opens the configuration that the tests work on.
class PointerTest : public StoreFixture {};

// Runs a table of calls, one for each wrapper operation. Each row injects a fault into the store
// method behind the wrapper, makes the call and checks the exception's operation name, HRESULT and
// description. The objects the calls need are made first, while no fault is in place, so only the
// call under test can fail.
TEST_F(PointerTest, EveryWrapperThrowsWithItsOperationName) {
    IobsObjectPtr object = configuration.CreateInstance(kQ62xSettings, 1);
    IobsObjectPtr other = configuration.CreateInstance(kQ62xSettings, 1);
    IobsQueryPtr query = configuration.CreateObjectQuery(kQ62xSettings, 1, 0);
    IobsEnumIDPtr ids = configuration.EnumObjects(query);
    IobsClassPtr cls = object.GetClass();
    // The configuration seen through its storage interface. The constructor adds a reference of
    // its own, so storage and configuration each release one.
    IobsStoragePtr storage(configuration.GetInterfacePtr());
    GUID id = object.GetID();
    // The array borrows the raw pointer without a reference; other has to outlive the calls that
    // use it.
    IobsObject* list[] = {other};
    ULONG count = 0;
    GUID found[1];
    std::wstring path = std::wstring(L"Z:\\tmp\\pointer-test.xml");
    struct Case {
        const char* operation;
        // Differs from operation only in the two IobsStorage rows: the wrapper reports its own
        // interface name, but the object behind it is the configuration, and the fault is keyed by
        // the configuration's method.
        const char* method; // the store method behind it
        // The lambdas capture the test's locals by reference, so they may run only inside this
        // test.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"IobsObject::GetID", "IobsObject::GetID", [&] { object.GetID(); }},
        {"IobsObject::GetClass", "IobsObject::GetClass", [&] { object.GetClass(); }},
        {"IobsObject::Commit", "IobsObject::Commit", [&] { object.Commit(); }},
        {"IobsObject::SetI32", "IobsObject::SetI32", [&] { object.SetI32(0x5AC00001, -1); }},
        {"IobsObject::SetU32", "IobsObject::SetU32", [&] { object.SetU32(0x58C00001, 1); }},
        {"IobsObject::SetGuid", "IobsObject::SetGuid", [&] { object.SetGuid(0xE0C10019, id); }},
        {"IobsObject::SetString", "IobsObject::SetString", [&] { object.SetString(0xB8C0000B, L"x"); }},
        {"IobsObject::SetReference", "IobsObject::SetReference",
         [&] { object.SetReference(0x20C00014, other); }},
        {"IobsObject::SetReferenceArray", "IobsObject::SetReferenceArray",
         [&] { object.SetReferenceArray(0xEEC0000C, 1, list); }},
        {"IobsObject::GetI32", "IobsObject::GetI32", [&] { object.GetI32(0x5AC00001); }},
        {"IobsObject::GetU32", "IobsObject::GetU32", [&] { object.GetU32(0x58C00001); }},
        {"IobsObject::GetGuid", "IobsObject::GetGuid", [&] { object.GetGuid(0xE0C10019); }},
        {"IobsObject::GetString", "IobsObject::GetString", [&] { object.GetString(0xB8C0000B); }},
        {"IobsObject::GetReference", "IobsObject::GetReference", [&] { object.GetReference(0x20C00014); }},
        {"IobsObject::GetReferenceArray", "IobsObject::GetReferenceArray",
         [&] { object.GetReferenceArray(0xEEC0000C, 0, nullptr, &count); }},
        {"IobsObject::AddToReferenceArray", "IobsObject::AddToReferenceArray",
         [&] { object.AddToReferenceArray(0xEEC0000C, other); }},
        {"IobsObject::RemoveFromReferenceArray", "IobsObject::RemoveFromReferenceArray",
         [&] { object.RemoveFromReferenceArray(0xEEC0000C, other); }},
        {"IobsConfiguration::CreateObjectQuery", "IobsConfiguration::CreateObjectQuery",
         [&] { configuration.CreateObjectQuery(kQ62xSettings, 1, 0); }},
        {"IobsConfiguration::Commit", "IobsConfiguration::Commit", [&] { configuration.Commit(0); }},
        {"IobsConfiguration::Revert", "IobsConfiguration::Revert", [&] { configuration.Revert(); }},
        {"IobsConfiguration::ExportToFile", "IobsConfiguration::ExportToFile",
         [&] { configuration.ExportToFile(1, &id, path.c_str()); }},
        {"IobsConfiguration::CreateInstance", "IobsConfiguration::CreateInstance",
         [&] { configuration.CreateInstance(kQ62xSettings, 1); }},
        {"IobsConfiguration::RemoveObject", "IobsConfiguration::RemoveObject",
         [&] { configuration.RemoveObject(id); }},
        {"IobsConfiguration::GetObject", "IobsConfiguration::GetObject",
         [&] { configuration.GetObject(id); }},
        {"IobsConfiguration::EnumObjects", "IobsConfiguration::EnumObjects",
         [&] { configuration.EnumObjects(query); }},
        {"IobsStorage::CreateObjectQuery", "IobsConfiguration::CreateObjectQuery",
         [&] { storage.CreateObjectQuery(kQ62xSettings, 1, 0); }},
        {"IobsStorage::EnumObjects", "IobsConfiguration::EnumObjects", [&] { storage.EnumObjects(query); }},
        {"IobsQuery::AddU32Term", "IobsQuery::AddU32Term", [&] { query.AddU32Term(0x58C00001, 1); }},
        {"IobsQuery::AddStringTerm", "IobsQuery::AddStringTerm",
         [&] { query.AddStringTerm(0xB8C0000B, L"x"); }},
        {"IobsQuery::AddGuidTerm", "IobsQuery::AddGuidTerm", [&] { query.AddGuidTerm(0xE0C10019, id); }},
        {"IobsEnumID::Next", "IobsEnumID::Next", [&] { ids.Next(1, found, &count); }},
        {"IobsClass::GetID", "IobsClass::GetID", [&] { cls.GetID(); }},
    };
    for (const Case& c : cases) {
        // E_ABORT is a failed HRESULT, so Check must throw. The fault is removed at the end of the
        // row and does not reach the next one.
        ULONG fault = store::InjectFault({.method = c.method, .result = E_ABORT, .description = L"Scripted"});
        try {
            c.call();
            // A non-fatal failure, so that the fault is still removed and the remaining rows still
            // run.
            ADD_FAILURE() << c.operation << " did not throw";
        } catch (const CobsException& e) {
            EXPECT_STREQ(e.what(), c.operation);
            EXPECT_EQ(e.GetHResult(), E_ABORT) << c.operation;
            EXPECT_EQ(e.GetDescription(), L"Scripted") << c.operation;
        }
        // One hit shows that the exception came from the intended store method and that the
        // wrapper called it once; 0 would mean that the method was never reached.
        EXPECT_EQ(store::FaultHits(fault), 1u) << c.operation;
        store::RemoveFault(fault);
    }
}

// Follows the store's reference count of one object through a fetch, a copy, an assignment and a
// scope end: 1, 2, 3, 2, 1. Then checks that S_FALSE comes back as a value and that an enumeration
// is let go.
TEST_F(PointerTest, SuccessCodesPassAndHandedOutInterfacesKeepTheirOneReference) {
    IobsObjectPtr object = configuration.CreateInstance(kQ62xSettings, 1);
    GUID id = object.GetID();
    // Only object holds a reference here. A wrapper that added one on top of the reference handed
    // out would show 2.
    EXPECT_EQ(store::ObjectReferences(L"local", id), 1);
    {
        IobsObjectPtr again = configuration.GetObject(id);
        EXPECT_EQ(store::ObjectReferences(L"local", id), 2);
        IobsObjectPtr copy = again;
        EXPECT_EQ(store::ObjectReferences(L"local", id), 3);
        // Gives up the copy's reference alone; again still holds its own.
        copy = nullptr;
        EXPECT_EQ(store::ObjectReferences(L"local", id), 2);
    }
    EXPECT_EQ(store::ObjectReferences(L"local", id), 1);
    object.SetReference(0x20C00015, nullptr);
    EXPECT_FALSE(object.GetReference(0x20C00015)) << "an empty reference is an empty pointer";
    // Nothing was put into this list, so there is nothing to remove. The store answers S_FALSE,
    // which is a success code and must not throw.
    EXPECT_EQ(object.RemoveFromReferenceArray(0xEEC0000C, object), S_FALSE);

    // The query is a temporary that is released at the end of this statement, while the
    // enumeration is still read below.
    IobsEnumIDPtr ids = configuration.EnumObjects(configuration.CreateObjectQuery(kQ62xSettings, 1, 0));
    GUID found[2];
    ULONG fetched = 0;
    // Two ids are asked for and one exists, so S_FALSE comes together with a valid id. The next
    // call gives S_FALSE with 0 ids. A caller therefore has to go by the fetched count and must
    // not drop the ids on S_FALSE.
    EXPECT_EQ(ids.Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(ids.Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    // Counted while ids is still held, so that dropping it must lower the count by exactly one; a
    // reference too many would keep the enumeration alive.
    LONG live = store::LiveHandles();
    ids = nullptr;
    EXPECT_EQ(store::LiveHandles(), live - 1);
}

TEST_F(PointerTest, AnOutParameterFilledAgainReleasesWhatItHeld) {
    const IobsObjectPtr object = configuration.CreateInstance(kQ62xSettings, 1);
    const GUID id = object.GetID();
    IobsObjectPtr found;
    // Calls the interface directly instead of the wrapper, so that the out parameter goes through
    // operator&. That releases the held reference before each fill; without it the count would end
    // at 4, one for object and three for the fills.
    for (int fill = 0; fill < 3; ++fill)
        ASSERT_EQ(configuration->GetObject(id, &found), S_OK);
    EXPECT_EQ(store::ObjectReferences(L"local", id), 2) << "each fill gives up the reference it held";
    // Release also clears the pointer, so the destructor does not release a second time.
    found.Release();
    EXPECT_EQ(store::ObjectReferences(L"local", id), 1);
}

} // namespace

namespace {

TEST(ObsPointerMoves, MoveAssignmentHandsTheReferenceOver) {
    // Counts references but never deletes itself, so it can live on the stack. The count starts at
    // 1 for the test's own reference.
    struct Counted : IUnknown {
        LONG references = 1;
        STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
        STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    } object;
    // Construction from a raw pointer adds a reference: 1 becomes 2.
    CobsUnknownPtr first(&object);
    CobsUnknownPtr second;
    second = std::move(first);
    EXPECT_EQ(object.references, 2) << "moving adds no reference";
    second = std::move(second);
    EXPECT_EQ(object.references, 2) << "a self-move keeps the reference";
    // Assigning an empty pointer releases what second held. The earlier move left first empty, so
    // the remaining 1 is the test's own reference.
    second = CobsUnknownPtr();
    EXPECT_EQ(object.references, 1);
}

} // namespace
