/*
 * Tests who answers a command, a status query or a state question put to a command item. CTestItem
 * fills its class tables once at load, and the tests then ask an item about keys that hit or miss
 * them. A hit runs the entry's member function; a missed command or status query goes on to the
 * linked items, the class's handler object and the base class, in that order. All of these write
 * to the item's one log, so comparing it with an expected list checks both who was asked and in
 * which order. The state tests add a provider whose host records notifications.
 */
#include "framework/command_dispatch.h"
#include "utility/guid_text.h"

#include "framework/testing/fake_commands.h"
#include "framework/testing/fake_host.h"
#include "store/obs_exception.h"
#include "utility/hresult_error.h"

#include <standin/mfc.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::RecordingHost;
using testing_support::RecordingSite;
using testing_support::TestComObject;

// The command GUIDs here differ only in their last byte, so a lookup that compared just the first
// field would confuse them.
constexpr GUID kSave = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000001}");
constexpr GUID kCopyFrom = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000002}");
constexpr GUID kNoHandler = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000003}");
constexpr GUID kRecordState = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000004}");
constexpr GUID kCmdUIState = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000005}");
constexpr GUID kRecordWordState = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000006}");
constexpr GUID kCmdUIWordState = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000007}");
// Neither this GUID nor kUnknown is put in CTestItem's tables, so both fall through; only this one
// is answered by CommandBase.
constexpr GUID kBaseCommand = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000008}");
constexpr GUID kUnknown = GuidFromText("{0C1D2E3F-1000-4000-8000-000000000009}");
constexpr GUID kKindOrder = GuidFromText("{0C1D2E3F-1000-4000-8000-00000000000A}");
constexpr GUID kThrows = GuidFromText("{0C1D2E3F-1000-4000-8000-00000000000B}");
constexpr GUID kObjectId = GuidFromText("{6A5B4C3D-2E1F-4000-8000-00000000AB01}");

// The class the test class derives from: it answers its own command and logs what reaches it.
class CommandBase : public CobCommand {
public:
    HRESULT Exec(OBCOMMANDKEY key) override {
        log.push_back("base exec");
        return key.guidCommand == kBaseCommand ? S_OK : S_FALSE;
    }
    HRESULT QueryStatus(OBCOMMANDSTATUS* status) override {
        log.push_back("base status");
        return status->key.guidCommand == kBaseCommand ? S_OK : S_FALSE;
    }

    // Public because the handler object and the linked items append to it too, which puts all
    // callers in one sequence.
    std::vector<std::string> log;
};

// A linked item of another class with scripted answers.
class LinkedTarget : public CobCommand {
public:
    BEGIN_COM_MAP(LinkedTarget)
    COM_INTERFACE_ENTRY(IobCommand)
    COM_INTERFACE_ENTRY(IobCommand2)
    END_COM_MAP()

    LinkedTarget(std::string targetName, std::vector<std::string>& sharedLog)
        : name(std::move(targetName)), log(sharedLog) {}

    HRESULT Exec(OBCOMMANDKEY) override { return Answer("exec", answer); }
    HRESULT QueryStatus(OBCOMMANDSTATUS*) override { return Answer("status", answer); }
    // The state 5 differs from the 2 a command of the table starts with and from the 0 of a miss,
    // so a test can tell that the value came from a linked item.
    STDMETHODIMP GetCommandState(OBCOMMANDKEY, DWORD* state) override {
        *state = 5;
        return Answer("get state", answer);
    }
    STDMETHODIMP SetCommandState(OBCOMMANDKEY, DWORD, DWORD* oldState) override {
        *oldState = 5;
        return Answer("set state", answer);
    }

    // S_FALSE means not handled, so by default a linked item is logged and the walk goes on.
    HRESULT answer = S_FALSE;

private:
    HRESULT Answer(const char* what, HRESULT result) {
        log.push_back(name + " " + what);
        return result;
    }
    std::string name;
    std::vector<std::string>& log;
};

// The handler's base class needs the item type before CTestItem is complete. The bodies of
// TestHandler follow CTestItem because they use its members.
class CTestItem;

// The class's handler object: it answers as its item says.
class TestHandler : public OmbrioCmdHandler<CTestItem> {
public:
    HRESULT Exec(CTestItem* owner, OBCOMMANDKEY key) override;
    HRESULT QueryStatus(CTestItem* owner, OBCOMMANDSTATUS* status) override;
};

// An item with entries of each handler kind. The tables, route list and handler list belong to the
// class and are shared by all items; the links, the log and the handler's answer belong to one
// item.
class CTestItem : public CobCommandDispatch<CTestItem, CommandBase> {
public:
    BEGIN_COM_MAP(CTestItem)
    COM_INTERFACE_ENTRY(IobCommand)
    COM_INTERFACE_ENTRY(IobCommand2)
    END_COM_MAP()

    static bool BuildCommandTable();
    // Its initializer fills the tables before the tests run. The GUIDs used there are constexpr,
    // so they are ready by then.
    static const bool s_commandTableBuilt;

    void OnSave() { log.push_back("OnSave"); }
    // The two throwing handlers use different exception types and different failure codes, so a
    // test can see that each code comes from its own exception.
    void OnThrow() { throw CobsException("IobsObject::GetU32", nullptr, IID_IobsObject, E_ACCESSDENIED); }
    void OnUpdateThrow(OBCOMMANDSTATUS*) { throw CHResultError(E_OUTOFMEMORY); }
    void OnCopyFrom(ULONG word) { log.push_back("OnCopyFrom " + std::to_string(word)); }
    void OnCopyFromFar(ULONG word) { log.push_back("OnCopyFromFar " + std::to_string(word)); }
    void OnUpdateRecord(OBCOMMANDSTATUS* status) { Seen("record", status->dwFlags, 0); }
    // The flags are read through the command UI object while the handler runs, so the log shows
    // what was set before the call.
    void OnUpdateCmdUI(CobCmdUI* commandUI) { Seen("command UI", commandUI->m_pStatus->dwFlags, 0); }
    void OnUpdateRecordWord(OBCOMMANDSTATUS* status, ULONG word) {
        Seen("record word", status->dwFlags, word);
    }
    void OnUpdateCmdUIWord(CobCmdUI* commandUI, ULONG word) {
        Seen("command UI word", commandUI->m_pStatus->dwFlags, word);
    }

    // Linked items by route index, each handed out with a reference; null for an item that is not live.
    CComPtr<CobCommand> GetRouteTarget(ULONG index) { return index < links.size() ? links[index] : nullptr; }
    // The id that the state tests expect to find in each notification to the host.
    STDMETHODIMP GetID(GUID* id) {
        *id = kObjectId;
        return S_OK;
    }

    // Plain pointers without a reference; the linked items must outlive their use here.
    // GetRouteTarget takes a reference for each one it hands out.
    std::vector<CobCommand*> links;
    HRESULT handlerAnswer = S_FALSE;

private:
    void Seen(const char* kind, DWORD flags, ULONG word) {
        log.push_back(std::string(kind) + " flags " + std::to_string(flags) + " word " +
                      std::to_string(word));
    }
};

// The one handler object serves every item of the class, so it keeps nothing itself and takes its
// answer and log from the owner it is given.
HRESULT TestHandler::Exec(CTestItem* owner, OBCOMMANDKEY) {
    owner->log.push_back("handler exec");
    return owner->handlerAnswer;
}

HRESULT TestHandler::QueryStatus(CTestItem* owner, OBCOMMANDSTATUS*) {
    owner->log.push_back("handler status");
    return owner->handlerAnswer;
}

const bool CTestItem::s_commandTableBuilt = CTestItem::BuildCommandTable();

bool CTestItem::BuildCommandTable() {
    ReserveCommandLists();
    // These are the indexes passed to GetRouteTarget, in the order they are asked. An index past
    // the end of the item's links gives null, so an item without links has no live route.
    GetRouteList() = {0, 1};
    GetHandlerList().push_back(std::make_unique<TestHandler>());
    // The chain stops at the first refused insertion, which leaves the later entries out and the
    // result false. kCopyFrom has two entries with disjoint ranges, 0-100 and 200-300, so a word
    // such as 101 finds neither. An entry inserted without a range answers word 0 only.
    return InsertCommand(kSave, &CTestItem::OnSave) &&
           InsertCommand(kCopyFrom, &CTestItem::OnCopyFrom, 0, 100) &&
           InsertCommand(kCopyFrom, &CTestItem::OnCopyFromFar, 200, 300) &&
           InsertCommand(kNoHandler, OmbrioCmdEntry<CTestItem>()) &&
           InsertCommand(kThrows, &CTestItem::OnThrow) && InsertStatus(kThrows, &CTestItem::OnUpdateThrow) &&
           InsertStatus(kSave, &CTestItem::OnUpdateRecord) &&
           InsertStatus(kRecordState, &CTestItem::OnUpdateRecord) &&
           InsertStatus(kCmdUIState, &CTestItem::OnUpdateCmdUI) &&
           InsertStatus(kRecordWordState, &CTestItem::OnUpdateRecordWord, 0, 9) &&
           InsertStatus(kCmdUIWordState, &CTestItem::OnUpdateCmdUIWord, 0, 9) &&
           InsertStatus(kNoHandler, OmbrioCmdStatusEntry<CTestItem>());
}

using Log = std::vector<std::string>;

class CommandDispatch : public ::testing::Test {
protected:
    void LinkBoth() { item.links = {&first, &second}; }

    // Must be declared before the linked items, which keep a reference to its log.
    TestComObject<CTestItem> item;
    TestComObject<LinkedTarget> first{"first", item.log};
    TestComObject<LinkedTarget> second{"second", item.log};
};

// The five commands count kCopyFrom twice, once for each range; the seven status entries have one
// for each GUID.
TEST_F(CommandDispatch, TheTablesAreBuiltAtLoad) {
    EXPECT_TRUE(CTestItem::s_commandTableBuilt);
    EXPECT_EQ(CTestItem::GetExecTable().size(), 5u);
    EXPECT_EQ(CTestItem::GetStatusTable().size(), 7u);
}

// An exception does not leave the dispatch: its HRESULT becomes the answer. The command is checked
// through ExecCommand and the status through QueryStatus.
TEST_F(CommandDispatch, AnExceptionOfAHandlerAnswersItsFailure) {
    EXPECT_EQ(item.ExecCommand({kThrows, 0}), E_ACCESSDENIED);
    OBCOMMANDSTATUS status{};
    status.key = {kThrows, 0};
    EXPECT_EQ(item.QueryStatus(&status), E_OUTOFMEMORY);
}

// Checks both ends of a range and the first word past it: 100 runs OnCopyFrom, 101 falls through
// and 250 runs OnCopyFromFar. An entry without a handler still counts as a hit, so kNoHandler
// answers S_OK with an empty log.
TEST_F(CommandDispatch, ExecRunsTheEntryWhoseWordRangeHoldsTheKeysWordElseFallsThrough) {
    struct Case {
        GUID command;
        ULONG word;
        HRESULT expected;
        Log log;
    };
    // No items are linked here, so a miss goes straight to the handler object and then to the base
    // class.
    const Log fallThrough = {"handler exec", "base exec"};
    const Case cases[] = {
        {kSave, 0, S_OK, {"OnSave"}},
        {kSave, 1, S_FALSE, fallThrough},
        {kCopyFrom, 0, S_OK, {"OnCopyFrom 0"}},
        {kCopyFrom, 57, S_OK, {"OnCopyFrom 57"}},
        {kCopyFrom, 100, S_OK, {"OnCopyFrom 100"}},
        {kCopyFrom, 101, S_FALSE, fallThrough},
        {kCopyFrom, 250, S_OK, {"OnCopyFromFar 250"}},
        {kNoHandler, 0, S_OK, {}},
        {kUnknown, 0, S_FALSE, fallThrough},
        {kBaseCommand, 0, S_OK, fallThrough},
    };
    for (const Case& c : cases) {
        item.log.clear();
        EXPECT_EQ(item.ExecCommand({c.command, c.word}), c.expected) << c.word;
        EXPECT_EQ(item.log, c.log) << c.word;
    }
}

TEST_F(CommandDispatch, AMissAsksTheLiveRoutesThenTheHandlersThenTheBaseUntilSOk) {
    struct Case {
        const char* name;
        HRESULT first;
        HRESULT second;
        HRESULT handler;
        HRESULT expected;
        Log log;
    };
    // Only S_OK ends the walk. In the second case E_FAIL from the first route and from the handler
    // is passed over, and the answer is the S_FALSE of the base class. In the third the handler
    // would answer S_OK too, but is not reached.
    const Case cases[] = {
        {"nobody",
         S_FALSE,
         S_FALSE,
         S_FALSE,
         S_FALSE,
         {"first exec", "second exec", "handler exec", "base exec"}},
        {"a failure does not end the walk",
         E_FAIL,
         S_FALSE,
         E_FAIL,
         S_FALSE,
         {"first exec", "second exec", "handler exec", "base exec"}},
        {"the second route", S_FALSE, S_OK, S_OK, S_OK, {"first exec", "second exec"}},
        {"the handler", S_FALSE, S_FALSE, S_OK, S_OK, {"first exec", "second exec", "handler exec"}},
    };
    LinkBoth();
    for (const Case& c : cases) {
        item.log.clear();
        first.answer = c.first;
        second.answer = c.second;
        item.handlerAnswer = c.handler;
        EXPECT_EQ(item.Exec({kUnknown, 0}), c.expected) << c.name;
        EXPECT_EQ(item.log, c.log) << c.name;
    }
    EXPECT_EQ(first.references, 1) << "each linked item is released after its turn";

    // The null link at index 0 must not end the walk; index 1 is still asked.
    item.links = {nullptr, &second};
    second.answer = S_OK;
    item.log.clear();
    EXPECT_EQ(item.Exec({kUnknown, 0}), S_OK);
    EXPECT_EQ(item.log, (Log{"second exec"})) << "an item that is not live is skipped";
}

// The flags start at 16 so that a lost bit would show: the command UI kinds see 16 + 2 = 18, the
// record kinds see 16 unchanged. The words 7 and 9 lie in the range 0-9, with 9 as its upper end.
TEST_F(CommandDispatch, QueryStatusRunsTheFirstHandlerKindAndSetsBit2ForTheCommandUIKinds) {
    struct Case {
        GUID command;
        ULONG word;
        Log log;
    };
    const Case cases[] = {
        {kRecordState, 0, {"record flags 16 word 0"}},
        {kCmdUIState, 0, {"command UI flags 18 word 0"}},
        {kRecordWordState, 7, {"record word flags 16 word 7"}},
        {kCmdUIWordState, 9, {"command UI word flags 18 word 9"}},
        {kNoHandler, 0, {}},
    };
    for (const Case& c : cases) {
        item.log.clear();
        OBCOMMANDSTATUS status{};
        status.key = {c.command, c.word};
        status.dwFlags = 16;
        EXPECT_EQ(item.QueryStatus(&status), S_OK);
        EXPECT_EQ(item.log, c.log);
        // The bit stays set in the caller's record after the query. The size check guards the
        // empty log of kNoHandler, whose flags stay 16.
        EXPECT_EQ(status.dwFlags, c.log.size() && c.log[0].find("command UI") == 0 ? 18u : 16u);
    }
}

// The entry holds three handlers at once. The command UI handler without a word wins over both
// word kinds, and is the only one run.
TEST_F(CommandDispatch, TheStatusHandlerKindsAreTriedInTheirOrder) {
    OmbrioCmdStatusEntry<CTestItem> entry(&CTestItem::OnUpdateCmdUIWord);
    entry.m_onRecordWord = &CTestItem::OnUpdateRecordWord;
    entry.m_onCmdUI = &CTestItem::OnUpdateCmdUI;
    CTestItem::GetStatusTable()[CmdKey{kKindOrder, 0, 0, 0, 0}] = entry;
    OBCOMMANDSTATUS status{0, {kKindOrder, 0}, 0, 0};
    EXPECT_EQ(item.QueryStatus(&status), S_OK);
    EXPECT_EQ(item.log, (Log{"command UI flags 2 word 0"}));
}

// A linked item is asked through its public query, which turns an inner S_OK into S_FALSE. Its
// S_OK therefore does not end the walk, unlike for a command, and the second item, the handler and
// the base class are asked too.
TEST_F(CommandDispatch, TheStatusQueryFallsThroughToTheRoutesPublicQueryAndItsSFalseRule) {
    LinkBoth();
    first.answer = S_OK; // its own table handles it, so its public query answers S_FALSE
    OBCOMMANDSTATUS status{0, {kUnknown, 0}, 0, 0};
    EXPECT_EQ(item.QueryStatus(&status), S_FALSE);
    EXPECT_EQ(item.log, (Log{"first status", "second status", "handler status", "base status"}));

    item.log.clear();
    item.handlerAnswer = S_OK;
    EXPECT_EQ(item.QueryStatus(&status), S_OK);
    EXPECT_EQ(item.log, (Log{"first status", "second status", "handler status"}));

    // With the handler back at S_FALSE, the base class is the one to answer S_OK. The same query
    // through QueryCommandStatus then gives S_FALSE.
    item.log.clear();
    status.key = {kBaseCommand, 0};
    item.handlerAnswer = S_FALSE;
    EXPECT_EQ(item.QueryStatus(&status), S_OK) << "the base class answers";
    EXPECT_EQ(item.QueryCommandStatus(&status), S_FALSE) << "the owner handled it";
}

// Adds a provider joined to a recording host, so that a test can see which state changes are
// notified.
class CommandStates : public CommandDispatch {
protected:
    // ATL creates the object with a reference count of zero, so the fixture takes its own
    // reference here and gives it back in TearDown.
    void SetUp() override {
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        ASSERT_EQ(provider->Initialize(&site, 0, &host, 0), S_OK);
    }
    // Terminate comes first because Release may destroy the provider. The host and site are
    // members of the fixture and still exist at this point.
    void TearDown() override {
        provider->Terminate();
        provider->Release();
    }
    std::vector<testing_support::HostCall> Notifications() const { return host.calls; }

    CComObject<CobProvider>* provider = nullptr;
    RecordingHost host;
    RecordingSite site;
};

// A state belongs to the GUID, not to the word: kSave answers 2 for word 500 although its entry
// runs for word 0 only. The 99 shows that the call wrote the state.
TEST_F(CommandStates, EveryCommandOfTheExecutionTableStartsEnabledWhateverTheWord) {
    for (const GUID& command : {kSave, kCopyFrom, kNoHandler}) {
        for (ULONG word : {0u, 1u, 500u}) {
            DWORD state = 99;
            EXPECT_EQ(item.GetCommandState({command, word}, &state), S_OK);
            EXPECT_EQ(state, 2u);
        }
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(CommandStates, SetCommandStateHandsOutThePreviousStateAndNotifiesOmbrioOnEveryCall) {
    struct Case {
        ULONG word;
        DWORD newState;
        DWORD oldState;
    };
    // Traced for kSave: the state starts at 2 and goes to 0, stays 0, goes to 2 and stays 2. The
    // second and fourth calls change nothing and still notify. The words 1 and 7 are outside the
    // entry's range, yet they change the same state, which is read back with word 0.
    const Case cases[] = {{0, 0, 2}, {0, 0, 0}, {1, 2, 0}, {7, 2, 2}};
    for (const Case& c : cases) {
        DWORD oldState = 99;
        EXPECT_EQ(item.SetCommandState({kSave, c.word}, c.newState, &oldState), S_OK);
        EXPECT_EQ(oldState, c.oldState);
        DWORD state = 99;
        item.GetCommandState({kSave, 0}, &state);
        EXPECT_EQ(state, c.newState);
        ASSERT_FALSE(host.calls.empty());
        const testing_support::HostCall& call = host.calls.back();
        EXPECT_EQ(call.position, 4);
        EXPECT_EQ(call.objectId, kObjectId);
        EXPECT_EQ(call.commandKey.guidCommand, kSave);
        EXPECT_EQ(call.commandKey.ulWord, c.word);
        EXPECT_EQ(call.code, c.newState);
    }
    EXPECT_EQ(host.calls.size(), std::size(cases));

    TestComObject<CTestItem> other;
    DWORD state = 99;
    other.GetCommandState({kSave, 0}, &state);
    EXPECT_EQ(state, 2u) << "states are kept per object";
}

// With nobody to answer, the output is set to 0 rather than left at 99.
TEST_F(CommandStates, AStateMissChangesNothingNotifiesNobodyAndAsksTheRoutesThenTheExtensions) {
    DWORD oldState = 99;
    EXPECT_EQ(item.SetCommandState({kUnknown, 0}, 0, &oldState), S_FALSE);
    EXPECT_EQ(oldState, 0u);
    DWORD state = 99;
    EXPECT_EQ(item.GetCommandState({kUnknown, 0}, &state), S_FALSE);
    EXPECT_EQ(state, 0u);
    EXPECT_TRUE(host.calls.empty());

    // The second linked item answers S_OK with its state 5, so the extension is not asked although
    // it would answer S_OK as well.
    LinkBoth();
    second.answer = S_OK;
    std::vector<std::string> handlerLog;
    testing_support::ScriptedHandler extension("extension", handlerLog);
    extension.stateAnswer = S_OK;
    item.AddRoute(&extension);
    EXPECT_EQ(item.GetCommandState({kUnknown, 0}, &state), S_OK);
    EXPECT_EQ(state, 5u);
    EXPECT_EQ(item.log, (Log{"first get state", "second get state"}));
    EXPECT_TRUE(handlerLog.empty());

    // Now both linked items decline, and the walk reaches the extension. The host hears nothing
    // even though the extension accepted the new state.
    second.answer = S_FALSE;
    item.log.clear();
    EXPECT_EQ(item.SetCommandState({kUnknown, 0}, 0, &oldState), S_OK);
    EXPECT_EQ(item.log, (Log{"first set state", "second set state"}));
    EXPECT_EQ(handlerLog, (Log{"extension set state"}));
    EXPECT_TRUE(host.calls.empty());
    // The extension is a local object and the item is a member of the fixture, so the item must
    // let go of it before the test returns.
    item.ReleaseRoutes();
}

// Handlers, routes and the base class run in the module's own state; a state the item holds and a
// status entry without a state handler are answered without a switch, as nothing of the module runs.
TEST_F(CommandStates, TheDispatchRunsInTheModulesOwnState) {
    DWORD state = 0;
    item.GetCommandState({kSave, 0}, &state); // the item's states are made at the first question
    OBCOMMANDSTATUS status{};
    // Builds a fresh record for each query, so no flags carry over from an earlier one.
    auto query = [&](const GUID& command) {
        status = {0, {command, 0}, 0, 0};
        item.QueryStatus(&status);
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        bool switches;
    };
    const Case cases[] = {
        {"a command",
         [&] {
             item.Exec({kSave, 0});
         },
         true},
        {"a state handler", [&] { query(kSave); }, true},
        {"a status entry without a state handler", [&] { query(kNoHandler); }, false},
        {"a status the tables lack", [&] { query(kUnknown); }, true},
        {"a state the item holds",
         [&] {
             item.GetCommandState({kSave, 0}, &state);
         },
         false},
        {"a state the item lacks",
         [&] {
             item.GetCommandState({kUnknown, 0}, &state);
         },
         true},
        {"a new state",
         [&] {
             item.SetCommandState({kSave, 0}, 2, &state);
         },
         true},
    };
    // Compares the counter before and after each call. This shows whether a call switched at all,
    // not how many times.
    for (const Case& c : cases) {
        const long before = standin::ModuleStateSwitches();
        c.call();
        EXPECT_EQ(standin::ModuleStateSwitches() > before, c.switches) << c.name;
    }
}

// A class whose insertions the test makes one by one.
class CRangeProbe : public CobCommandDispatch<CRangeProbe, CobCommand> {
public:
    using CobCommandDispatch::InsertCommand;
    // Does nothing, as the tests insert this handler but do not run it. The class has tables of
    // its own, so the counts below start from empty.
    void OnCommand() {}
};

TEST(CommandTable, InsertionRefusesReversedRangesAndRangesOverlappingOnesOfTheSameGuid) {
    struct Case {
        GUID command;
        ULONG low;
        ULONG high;
        bool inserted;
    };
    // Ranges that only touch are accepted: 0-100 and 101-101 share no word. 90-200 is refused
    // because it shares 90-100 with the first range. 300-200 shares no word with the others but is
    // reversed; under CmdKeyLess such a key would be less than itself, as 200 < 300. kSave may
    // reuse 0-100, since ranges are compared only within one GUID.
    const Case cases[] = {
        {kCopyFrom, 0, 100, true},   {kCopyFrom, 101, 101, true},  {kCopyFrom, 50, 60, false},
        {kCopyFrom, 90, 200, false}, {kCopyFrom, 101, 101, false}, {kCopyFrom, 300, 200, false},
        {kSave, 0, 100, true},       {kSave, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRangeProbe::InsertCommand(c.command, &CRangeProbe::OnCommand, c.low, c.high), c.inserted)
            << c.low << "-" << c.high;
    // Three of the eight insertions succeed, and a refused one leaves no entry behind. Each entry
    // gets the initial state 2 without the caller giving one.
    EXPECT_EQ(CRangeProbe::GetExecTable().size(), 3u);
    for (const auto& [key, entry] : CRangeProbe::GetExecTable())
        EXPECT_EQ(key.ulInitialState, 2u);
}

} // namespace
