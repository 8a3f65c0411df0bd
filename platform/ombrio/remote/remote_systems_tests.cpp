// The host's remote connections: registered sinks hear every state change, the host binds items to a
// system's connection, and a user's commands connect and disconnect the system.
#include "remote_systems.h"

#include <standin/counted_object.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using ombrio::RemoteConnection;
using ombrio::RemoteSystems;

// Records what the connection tells it.
class RecordingSink : public standin::CountedObject<IobRemoteConnectionSink, &IID_IobRemoteConnectionSink> {
public:
    STDMETHODIMP OnConnectionEvent(DWORD_PTR event) override {
        events.push_back(static_cast<LONG>(event));
        return S_OK;
    }
    STDMETHODIMP OnStateChange(ULONG kind, LONG state, DWORD_PTR) override {
        EXPECT_EQ(kind, static_cast<ULONG>(OBRM_NOTIFY_CONNECTION));
        states.push_back(state);
        // Unregisters from inside the notification, which is the case the connection's held copy
        // of the list exists for.
        if (unadviseFrom)
            unadviseFrom->Unadvise(this);
        return S_OK;
    }

    std::vector<LONG> states;
    std::vector<LONG> events;
    // When set, the sink leaves this connection at the first state it hears.
    RemoteConnection* unadviseFrom = nullptr;
};

// An item of a remote node: it takes the connection and the binding object it is given.
class RemoteItem : public IobRmBindable, public IobRemoteBindable {
public:
    // The two flags decide which interfaces the item answers, so one class can play an item that
    // takes both, one or neither.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid == __uuidof(IobRmBindable) && bindable)
            *ppv = static_cast<IobRmBindable*>(this);
        else if (riid == __uuidof(IobRemoteBindable) && keepsBinding)
            *ppv = static_cast<IobRemoteBindable*>(this);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // The counts are constants because the tests keep the item on the stack, where no release may
    // delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Bind(IobRemoteConnection* connection) override {
        bound = connection;
        return S_OK;
    }
    STDMETHODIMP GetRemoteSystem(IobRemoteSystem**) override { return E_NOTIMPL; }
    STDMETHODIMP SetRemoteBinding(IUnknown* binding) override {
        // Both pointers are kept without a reference and serve for comparison only.
        kept = binding;
        return S_OK;
    }

    bool bindable = true;
    bool keepsBinding = true;
    IobRemoteConnection* bound = nullptr;
    IUnknown* kept = nullptr;
};

TEST(RemoteConnection, TellsEveryRegisteredSinkOfEachState) {
    RemoteConnection* connection = RemoteConnection::Create(L"Lab", L"00-1A-2B-3C-4D-5E");
    RecordingSink first, second;
    // 7 is none of the connection's states, so the check below shows that the call really wrote
    // the value.
    LONG state = 7;
    ASSERT_EQ(connection->GetConnectionState(OBRM_STATE_CONNECTION, 0, 0, &state), S_OK);
    EXPECT_EQ(state, RemoteConnection::kNotConnected);
    EXPECT_EQ(connection->GetConnectionState(2, 0, 0, &state), E_INVALIDARG);

    ASSERT_EQ(connection->Advise(&first), S_OK);
    ASSERT_EQ(connection->Advise(&second), S_OK);
    // One reference is the sink's own and the second was taken by Advise.
    EXPECT_EQ(first.references, 2) << "the connection holds its sinks";
    connection->Connect();
    connection->Disconnect();
    ASSERT_EQ(connection->Unadvise(&second), S_OK);
    EXPECT_EQ(second.references, 1);
    // The first call removed the only entry, so the second finds nothing and must not release the
    // sink again.
    EXPECT_EQ(connection->Unadvise(&second), E_INVALIDARG);
    connection->Connect();
    connection->SendEvent(5);

    // The first sink hears all three changes. The second was unregistered before the last connect
    // and misses it.
    EXPECT_EQ(first.states, (std::vector<LONG>{1, -1, 1}));
    EXPECT_EQ(second.states, (std::vector<LONG>{1, -1}));
    EXPECT_EQ(first.events, (std::vector<LONG>{5}));
    connection->GetConnectionState(OBRM_STATE_CONNECTION, 0, 0, &state);
    EXPECT_EQ(state, RemoteConnection::kConnected);
    connection->Release();
    // The first sink was never unregistered, so it is the connection's destructor that brings its
    // count from 2 back to 1.
    EXPECT_EQ(first.references, 1) << "the last release lets the sinks go";
}

// The leaving sink is registered first on purpose: its removal moves the staying sink to the front
// of the list during the round, and the staying sink must still be told.
TEST(RemoteConnection, ASinkMayUnregisterWhileItIsTold) {
    RemoteConnection* connection = RemoteConnection::Create(L"Lab", L"");
    RecordingSink leaving, staying;
    leaving.unadviseFrom = connection;
    connection->Advise(&leaving);
    connection->Advise(&staying);
    connection->Connect();
    connection->Disconnect();
    EXPECT_EQ(leaving.states, (std::vector<LONG>{1}));
    EXPECT_EQ(staying.states, (std::vector<LONG>{1, -1}));
    // During the round the count is 3: the sink's own reference, the one from Advise and the one
    // held for the notification. Unadvise takes it to 2 and the end of the notification to 1.
    EXPECT_EQ(leaving.references, 1);
    connection->Release();
}

TEST(RemoteConnection, AnswersItsRemoteSystemOnlyWhenItHasOne) {
    for (bool answers : {true, false}) {
        RemoteConnection* connection = RemoteConnection::Create(L"Lab", L"00-1A-2B-3C-4D-5E", answers);
        IobRemoteSystem* system = nullptr;
        EXPECT_EQ(connection->QueryInterface(__uuidof(IobRemoteSystem), reinterpret_cast<void**>(&system)),
                  answers ? S_OK : E_NOINTERFACE);
        if (system) {
            BSTR address = nullptr;
            ASSERT_EQ(system->GetHardwareAddress(&address), S_OK);
            EXPECT_STREQ(address, L"00-1A-2B-3C-4D-5E");
            SysFreeString(address);
            system->Release();
        }
        // The count is back at the creation reference in both cases: a granted interface was
        // released above and a refused one added nothing.
        EXPECT_EQ(connection->References(), 1);
        connection->Release();
    }
}

TEST(RemoteSystems, BindsAnItemToItsSystemsConnection) {
    std::ostringstream out;
    RemoteSystems systems(out);
    RemoteItem item;
    // The item has two bases that lead to IUnknown, so the cast names one of them.
    ASSERT_EQ(systems.BindItem(L"Lab", static_cast<IobRmBindable*>(&item)), S_OK);
    RemoteConnection& lab = systems.Connection(L"Lab");
    EXPECT_EQ(item.bound, &lab);
    // The binding object is compared as the IUnknown reached through IobRemoteConnection, the same
    // base BindItem passes. A pointer through another base would have a different address.
    EXPECT_EQ(item.kept, static_cast<IUnknown*>(static_cast<IobRemoteConnection*>(&lab)));
    EXPECT_NE(&systems.Connection(L"Other"), &lab);

    RemoteItem stranger;
    stranger.bindable = stranger.keepsBinding = false;
    // S_FALSE still counts as success for SUCCEEDED, so only an exact comparison tells an item
    // that took nothing from a bound one.
    EXPECT_EQ(systems.BindItem(L"Lab", static_cast<IobRmBindable*>(&stranger)), S_FALSE);
    EXPECT_EQ(systems.BindItem(L"Lab", nullptr), E_POINTER);
}

TEST(RemoteSystems, TheUsersCommandsConnectAndDisconnect) {
    std::ostringstream out;
    RemoteSystems systems(out);
    RecordingSink sink;
    // The first use of the name makes the connection, and the commands below must find this same
    // one for the sink to hear them.
    systems.Connection(L"Lab").Advise(&sink);
    for (const char* command : {"connect Lab", "disconnect Lab", "connect Lab", "state Lab"})
        EXPECT_TRUE(systems.Run(command)) << command;
    // Four commands give three states, as "state" reports without telling the sinks.
    EXPECT_EQ(sink.states, (std::vector<LONG>{1, -1, 1}));
    EXPECT_EQ(out.str(), "Remote system Lab: connected (1 item bound)\n"
                         "Remote system Lab: disconnected (1 item bound)\n"
                         "Remote system Lab: connected (1 item bound)\n"
                         "Remote system Lab: connected (1 item bound)\n");
    // In turn: no words at all, a verb without a name, an unknown verb and a third word.
    for (const char* command : {"", "connect", "reboot Lab", "connect Lab now"})
        EXPECT_FALSE(systems.Run(command)) << command;
    // The sink is declared after the systems and so is destroyed before them. Were it still
    // registered, the connection would later release a sink that no longer exists.
    systems.Connection(L"Lab").Unadvise(&sink);
}

} // namespace
