// Binding items to a remote system's connection: the state an item follows and the hooks it calls,
// the sink's registration for the item's lifetime, the remote system, and binding the items of
// further records to the same connection.
#include "framework/bvim_enumerators.h"
#include "framework/provider.h"
#include "framework/remote_binding.h"
#include "framework/testing/fake_host.h"

#include <remote_connection.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ombrio::RemoteConnection;

// An item that writes down its hooks in the order they run. The COM map supplies the interface
// lookup that CComObject needs to make the class creatable.
class CTestBindable : public CobRmBindable {
public:
    BEGIN_COM_MAP(CTestBindable)
    COM_INTERFACE_ENTRY(IobRmBindable)
    END_COM_MAP()

    void OnConnected() override { hooks.push_back("connected"); }
    void OnDisconnected() override { hooks.push_back("disconnected"); }
    // Lent without a reference, for comparing pointers only.
    IobRemoteConnection* Connection() const { return m_connection; }

    std::vector<std::string> hooks;
};

// A bindable item with one reference, released with the holder.
struct Bindable {
    // CreateInstance answers an object with no reference. The AddRef here is the one that the
    // destructor gives back, which destroys the item unless something else still holds it.
    Bindable() {
        CComObject<CTestBindable>::CreateInstance(&object);
        object->AddRef();
    }
    ~Bindable() { object->Release(); }
    CTestBindable* operator->() const { return object; }
    CComObject<CTestBindable>* object = nullptr;
};

// Owns the reference that Create hands out. Items take their own through Bind, so a holder may go
// before the item bound to its connection: the item's reference lasts until it has unregistered
// its sink.
struct ConnectionHolder {
    explicit ConnectionHolder(bool answersRemoteSystem = true)
        : connection(RemoteConnection::Create(L"Lab", L"00-1A-2B-3C-4D-5E", answersRemoteSystem)) {}
    ~ConnectionHolder() { connection->Release(); }
    RemoteConnection* operator->() const { return connection; }
    RemoteConnection* connection;
};

class RemoteBindingTest : public ::testing::Test {
protected:
    // CComObject raises the module's lock count when it is made and lowers it when it is
    // destroyed. Comparing the count before and after a test therefore finds leaked items, sinks
    // and enumerators. The fakes that are not CComObjects do not show up in it.
    void SetUp() override { objectsBefore = _Module.GetLockCount(); }
    void TearDown() override {
        EXPECT_EQ(_Module.GetLockCount(), objectsBefore) << "no object outlived its test";
    }
    LONG objectsBefore = 0;
};

TEST_F(RemoteBindingTest, TheItemFollowsTheConnectionsStates) {
    struct Case {
        const char* name;
        LONG atBind;
        std::vector<LONG> states;
        std::vector<std::string> hooks;
    };
    // The hooks depend on the state before as well as the new one. In the second case 1 to -1
    // reports the loss, -1 to 0 reports nothing, and 0 to 2 reports the return. In the third the
    // second 1 equals the kept state and is dropped, and 1 to 0 is neither a loss nor a return.
    // Each case needs at least one state, as the last one is compared at the end.
    const Case cases[] = {
        {"connect, disconnect, reconnect", 0, {1, -1, 1}, {"connected", "disconnected", "connected"}},
        {"lost, neither, back", 1, {-1, 0, 2}, {"disconnected", "connected"}},
        {"repeated and dropped to neither", 0, {1, 1, 0}, {"connected"}},
        {"from disconnected to neither, then connected", -1, {0, 1}, {"connected"}},
        {"connected to another connected state", 1, {2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionHolder connection;
        // Set before Bind, so the item meets this state as its starting point and not as a change.
        connection->SetState(c.atBind);
        Bindable item;
        ASSERT_EQ(item->Bind(connection.connection), S_OK);
        EXPECT_EQ(item->GetState(), c.atBind) << "Bind takes the connection's state";
        EXPECT_TRUE(item->hooks.empty()) << "taking the state calls no hook";
        for (LONG state : c.states)
            connection->SetState(state);
        EXPECT_EQ(item->hooks, c.hooks);
        EXPECT_EQ(item->GetState(), c.states.back());
    }
}

TEST_F(RemoteBindingTest, OtherNotificationsChangeNothing) {
    ConnectionHolder connection;
    Bindable item;
    item->Bind(connection.connection);
    // The states -1 and 1 would each run a hook from state 0 if the kind were
    // OBRM_NOTIFY_CONNECTION. These kinds are not, so the call returns before m_state is touched.
    EXPECT_EQ(item->OnStateChange(3, -1, 0), S_OK);
    EXPECT_EQ(item->OnStateChange(5, 1, 0), S_OK);
    EXPECT_EQ(item->GetState(), 0);
    EXPECT_TRUE(item->hooks.empty());
    // Travels through the sink to the item's OnConnectionEvent, which answers S_OK and leaves the
    // state alone.
    connection->SendEvent(7);
    EXPECT_EQ(item->GetState(), 0);
}

TEST_F(RemoteBindingTest, TheFirstConnectionIsKept) {
    ConnectionHolder first, second;
    Bindable item;
    // A refused null leaves the item unbound, so the Bind after it still takes the first
    // connection.
    EXPECT_EQ(item->Bind(nullptr), E_POINTER);
    ASSERT_EQ(item->Bind(first.connection), S_OK);
    EXPECT_EQ(item->Bind(second.connection), S_OK);
    EXPECT_EQ(item->Connection(), first.connection);
    EXPECT_EQ(first->SinkCount(), 1u);
    EXPECT_EQ(second->SinkCount(), 0u);
    // The one reference is the holder's: the ignored Bind neither kept the connection nor
    // registered a sink with it.
    EXPECT_EQ(second->References(), 1);
    second->Connect();
    EXPECT_TRUE(item->hooks.empty()) << "the ignored connection is not followed";
}

TEST_F(RemoteBindingTest, DestructionUnregistersTheSink) {
    ConnectionHolder connection;
    {
        Bindable item;
        item->Bind(connection.connection);
        EXPECT_EQ(connection->SinkCount(), 1u);
        // Both are CComObjects and so are counted; the connection is not.
        EXPECT_EQ(_Module.GetLockCount(), objectsBefore + 2) << "the item and its sink";
    }
    EXPECT_EQ(connection->SinkCount(), 0u);
    EXPECT_EQ(connection->References(), 1);
    // Sends a state change after the item is gone, which would reach a destroyed item if its sink
    // were still registered and still knew its owner.
    connection->Disconnect();
}

TEST_F(RemoteBindingTest, GetRemoteSystemAnswersTheConnectionsSystem) {
    Bindable item;
    // Starts as a pointer that is not null, so the null found afterwards proves that
    // GetRemoteSystem wrote it.
    IobRemoteSystem* system = reinterpret_cast<IobRemoteSystem*>(1);
    EXPECT_EQ(item->GetRemoteSystem(&system), E_FAIL) << "before Bind";
    EXPECT_EQ(system, nullptr);
    EXPECT_EQ(item->GetRemoteSystem(nullptr), E_POINTER);

    ConnectionHolder connection;
    item->Bind(connection.connection);
    ASSERT_EQ(item->GetRemoteSystem(&system), S_OK);
    ASSERT_NE(system, nullptr);
    BSTR address = nullptr;
    system->GetHardwareAddress(&address);
    EXPECT_STREQ(address, L"00-1A-2B-3C-4D-5E");
    SysFreeString(address);
    // QueryInterface inside GetRemoteSystem took a reference for the caller, which is given back
    // here. Otherwise the connection would keep a reference too many.
    system->Release();

    Bindable other;
    ConnectionHolder withoutSystem(false);
    other->Bind(withoutSystem.connection);
    system = reinterpret_cast<IobRemoteSystem*>(1);
    EXPECT_EQ(other->GetRemoteSystem(&system), S_OK) << "a connection without a system is no failure";
    EXPECT_EQ(system, nullptr);
}

// The host node of a record: its main object and the further objects linked to it.
class FakeNode : public testing_support::FakeComObject<IobItemLinks> {
public:
    // Follows the COM rule for results: the caller gets a reference of its own, or null together
    // with a failure.
    STDMETHODIMP GetMainObject(IUnknown** object) override {
        *object = main;
        if (main)
            main->AddRef();
        return main ? S_OK : E_FAIL;
    }
    STDMETHODIMP EnumLinkedObjects(IEnumUnknown** objects) override;

    IUnknown* main = nullptr;
    std::vector<IUnknown*> further;
};

class FakeObjectEnumerator final : public testing_support::FakeComObject<IEnumUnknown> {
public:
    // Made on the heap with no reference. EnumLinkedObjects adds the one its caller takes over,
    // and Release deletes the enumerator when that is given back. It walks its own copy of the
    // list.
    explicit FakeObjectEnumerator(std::vector<IUnknown*> objects) : objects_(std::move(objects)) {
        references = 0;
    }
    STDMETHODIMP Next(ULONG celt, IUnknown** rgelt, ULONG* fetched) override {
        EXPECT_EQ(celt, 1u) << "one at a time";
        if (next_ == objects_.size()) {
            *fetched = 0;
            // Anything but S_OK ends the loop in BindLinkedObjects, so the end needs no object and
            // no error.
            return S_FALSE;
        }
        rgelt[0] = objects_[next_++];
        rgelt[0]->AddRef();
        *fetched = 1;
        return S_OK;
    }
    // The binding code walks a fresh enumerator once from its start and needs none of these three.
    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IEnumUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP_(ULONG) Release() override {
        const long count = --references;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

private:
    std::vector<IUnknown*> objects_;
    size_t next_ = 0;
};

STDMETHODIMP FakeNode::EnumLinkedObjects(IEnumUnknown** objects) {
    *objects = new FakeObjectEnumerator(further);
    (*objects)->AddRef();
    return S_OK;
}

// A plain object that is no item.
class Stranger : public testing_support::FakeComObject<IUnknown> {};

// Hands out the node object of each record by its object id.
class NodeSite : public testing_support::RecordingSite {
public:
    // Answers a failure with a null object for an id that has no node. EnumRemoteItems goes by the
    // pointer, not by the result, so such a record is skipped.
    STDMETHODIMP CompleteRecord(BVIM* record, IUnknown** object) override {
        ++completions;
        auto found = nodes.find(record->guidObject.Data1);
        *object = found == nodes.end() ? nullptr : found->second;
        if (*object)
            (*object)->AddRef();
        return *object ? S_OK : E_FAIL;
    }
    // Notes the ids in the order they arrive, which shows that records without an object are
    // handed to the site too.
    STDMETHODIMP MakeRecord(BVIM* record) override {
        made.push_back(record->guidObject.Data1);
        return S_OK;
    }

    std::map<unsigned long, IUnknown*> nodes;
    std::vector<unsigned long> made;
};

class EnumRemoteItemsTest : public RemoteBindingTest {
protected:
    // EnumRemoteItems finds the site through the provider instance, so one has to be initialized
    // for the whole test. The base class takes its count first; the provider is then added to it
    // as an object that is expected to be alive.
    void SetUp() override {
        RemoteBindingTest::SetUp();
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
        ++objectsBefore;
    }
    void TearDown() override {
        provider->Terminate();
        provider->Release();
        // The provider has been released by now, so its share leaves the expected count before the
        // base class compares it.
        --objectsBefore;
        RemoteBindingTest::TearDown();
    }
    // An enumerator over records of the object ids 1 to `count`.
    CComPtr<IEnumBVIM> Records(unsigned long count) {
        auto* list = new std::vector<CBVIM>(count);
        for (unsigned long i = 0; i < count; ++i)
            (*list)[i].guidObject.Data1 = i + 1;
        CComObject<CobpEnumBVIMList>* records = nullptr;
        CComObject<CobpEnumBVIMList>::CreateInstance(&records);
        records->Init(list, nullptr);
        CComPtr<IEnumBVIM> result;
        // Takes the enumerator's first reference, so the returned pointer alone keeps it alive.
        records->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(&result));
        return result;
    }

    NodeSite site;
    testing_support::RecordingHost host;
    CComObject<CobProvider>* provider = nullptr;
};

TEST_F(EnumRemoteItemsTest, BindsTheLinkedItemsOfEveryRecordToTheSameConnection) {
    ConnectionHolder connection;
    // Declared after the connection and therefore destroyed before it. The item called elsewhere
    // is linked to no record and shows that unrelated items stay unbound.
    Bindable owner, main, further, elsewhere;
    owner->Bind(connection.connection);
    Stranger stranger;
    FakeNode node;
    node.main = main.object->GetUnknown();
    // The stranger stands ahead of the bindable item on purpose: an object that cannot be bound
    // must not end the walk over the linked ones.
    node.further = {&stranger, further.object->GetUnknown()};
    site.nodes[1] = &node;     // record 1: a node with linked items
    site.nodes[3] = &stranger; // record 3: an object without links; record 2: no object
    site.nodes[4] = &node;

    CComPtr<IEnumBVIM> records = Records(4);
    owner->EnumRemoteItems(records);
    EXPECT_EQ(site.made, (std::vector<unsigned long>{1, 2, 3, 4})) << "each record is completed first";
    EXPECT_EQ(site.completions, 4);
    EXPECT_EQ(main->Connection(), connection.connection);
    EXPECT_EQ(further->Connection(), connection.connection);
    EXPECT_EQ(elsewhere->Connection(), nullptr);
    // The three are the owner, main and further. Record 4 leads to the same node as record 1, and
    // Bind returns at once for items that already keep a connection.
    EXPECT_EQ(connection->SinkCount(), 3u) << "the second sight of the node binds nothing again";

    // The items were bound in state 0, so this is a change to a negative state and runs the hook
    // once in each.
    connection->Disconnect();
    EXPECT_EQ(main->hooks, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(further->hooks, std::vector<std::string>{"disconnected"});

    CBVIM first;
    ULONG fetched = 0;
    // The loop read past record 4, so getting record 1 here needs the Reset at the end of
    // EnumRemoteItems.
    EXPECT_EQ(records->Next(1, &first, &fetched), S_OK);
    EXPECT_EQ(first.guidObject.Data1, 1u) << "the records are left reset";
    // Every reference taken on the node and the stranger during the walk was given back.
    EXPECT_EQ(node.references, 1);
    EXPECT_EQ(stranger.references, 1);
}

TEST_F(EnumRemoteItemsTest, NoRecordsNothingToDo) {
    ConnectionHolder connection;
    Bindable owner;
    owner->Bind(connection.connection);
    owner->EnumRemoteItems(nullptr);
    // The first Next finds no record, so the site is never asked. The temporary enumerator lives
    // until this statement ends.
    owner->EnumRemoteItems(Records(0));
    EXPECT_TRUE(site.made.empty());
    // The one sink is the owner's own, from the Bind above.
    EXPECT_EQ(connection->SinkCount(), 1u);
}

} // namespace
