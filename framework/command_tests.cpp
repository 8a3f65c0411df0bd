/*
 * Checks how a command sub-object and the four fill sub-objects share a request between their
 * owner and the handlers added as routes. Owners and handlers give scripted answers and mostly
 * write into one log, so a test can compare both the answer and the order in which they were
 * asked. The rules differ by request: ExecCommand stops at a failure, QueryCommandStatus passes
 * over a failing handler, and a routed fill ignores what its owner's build answers. The handlers
 * are plain locals or members, so routes to them must be released before they are destroyed.
 */
#include "framework/command.h"
#include "framework/command_fill.h"
#include "framework/item_ui_simple.h"
#include "framework/testing/fake_commands.h"
#include "utility/guid_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::RecordingEntryList;
using testing_support::ScriptedHandler;
using testing_support::TestComObject;

constexpr OBCOMMANDKEY kKey{GuidFromText("{7D1A2B3C-0001-4000-8000-000000000001}"), 0};

// A command sub-object whose owner hooks answer as scripted and write into the shared log.
class HookedCommand : public CobCommand {
public:
    BEGIN_COM_MAP(HookedCommand)
    COM_INTERFACE_ENTRY(IobCommand)
    COM_INTERFACE_ENTRY(IobCommand2)
    END_COM_MAP()

    HRESULT Exec(OBCOMMANDKEY) override { return Hook("owner exec", execAnswer); }
    HRESULT QueryStatus(OBCOMMANDSTATUS*) override { return Hook("owner status", statusAnswer); }
    // The answers are made from the argument, B's one higher than A's: 0x10 gives 0x10 and 0x11,
    // so a call to the wrong hook would show.
    HRESULT CommandHookA(DWORD_PTR argument) override { return Hook("hook A", HRESULT(argument)); }
    HRESULT CommandHookB(DWORD_PTR argument) override { return Hook("hook B", HRESULT(argument) + 1); }

    // S_FALSE stands for "not handled", so unless a test scripts otherwise the request goes on to
    // the handlers.
    HRESULT execAnswer = S_FALSE;
    HRESULT statusAnswer = S_FALSE;
    std::vector<std::string> log;

private:
    HRESULT Hook(const char* what, HRESULT answer) {
        log.push_back(what);
        return answer;
    }
};

struct RoutingCase {
    const char* name;
    HRESULT owner;
    HRESULT first;
    HRESULT second;
    HRESULT expected;
    std::vector<std::string> asked;
};

class CommandRouting : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the handlers go before the command; without this
    // release the command's routes would be left pointing at destroyed handlers.
    void TearDown() override { command.ReleaseAllRoutes(); }
    void Attach() {
        command.AddRoute(&first);
        command.AddRoute(&second);
    }
    // Declared first because both handlers are given its log when they are built.
    TestComObject<HookedCommand> command;
    ScriptedHandler first{"first", command.log};
    ScriptedHandler second{"second", command.log};
};

TEST_F(CommandRouting, ExecCommandAsksTheOwnerThenEachHandlerUntilAnAnswerOtherThanSFalse) {
    // S_FALSE alone passes the request on. In the fourth case the first handler's E_NOTIMPL ends
    // the walk, although the second would have answered S_OK.
    const std::vector<RoutingCase> cases = {
        {"nobody answers", S_FALSE, S_FALSE, S_FALSE, S_FALSE, {"owner exec", "first exec", "second exec"}},
        {"the owner handles it", S_OK, S_OK, S_OK, S_OK, {"owner exec"}},
        {"the owner fails", E_FAIL, S_OK, S_OK, E_FAIL, {"owner exec"}},
        {"the first handler fails", S_FALSE, E_NOTIMPL, S_OK, E_NOTIMPL, {"owner exec", "first exec"}},
        {"the second handler handles it",
         S_FALSE,
         S_FALSE,
         S_OK,
         S_OK,
         {"owner exec", "first exec", "second exec"}},
    };
    Attach();
    for (const RoutingCase& c : cases) {
        command.log.clear();
        command.execAnswer = c.owner;
        first.execAnswer = c.first;
        second.execAnswer = c.second;
        EXPECT_EQ(command.ExecCommand(kKey), c.expected) << c.name;
        EXPECT_EQ(command.log, c.asked) << c.name;
    }
}

TEST_F(CommandRouting, QueryCommandStatusAnswersSFalseWhenTheOwnerHandledItAndSOkOnlyFromAHandler) {
    // Unlike in ExecCommand, the owner's S_OK and E_FAIL both come out as S_FALSE, and both keep
    // the handlers from being asked. A handler's E_FAIL counts like S_FALSE, so the walk goes on
    // to the second one.
    const std::vector<RoutingCase> cases = {
        {"the owner handles it", S_OK, S_OK, S_OK, S_FALSE, {"owner status"}},
        {"the owner fails", E_FAIL, S_OK, S_OK, S_FALSE, {"owner status"}},
        {"nobody answers",
         S_FALSE,
         S_FALSE,
         S_FALSE,
         S_FALSE,
         {"owner status", "first status", "second status"}},
        {"a failing handler is passed over",
         S_FALSE,
         E_FAIL,
         S_OK,
         S_OK,
         {"owner status", "first status", "second status"}},
        {"the first handler handles it", S_FALSE, S_OK, S_OK, S_OK, {"owner status", "first status"}},
    };
    Attach();
    OBCOMMANDSTATUS status{};
    for (const RoutingCase& c : cases) {
        command.log.clear();
        command.statusAnswer = c.owner;
        first.statusAnswer = c.first;
        second.statusAnswer = c.second;
        EXPECT_EQ(command.QueryCommandStatus(&status), c.expected) << c.name;
        EXPECT_EQ(command.log, c.asked) << c.name;
    }
}

TEST_F(CommandRouting, CommandStatesComeFromTheFirstHandlerOfferingIobCommand2ThatAnswersSOk) {
    Attach();
    // The first handler would answer S_OK but does not offer IobCommand2, so it is passed over and
    // leaves no line in the log.
    first.offersCommand2 = false;
    first.stateAnswer = S_OK;
    second.stateAnswer = S_OK;
    second.stateValue = 7;
    DWORD state = 99;
    EXPECT_EQ(command.GetCommandState(kKey, &state), S_OK);
    EXPECT_EQ(state, 7u);
    DWORD oldState = 99;
    EXPECT_EQ(command.SetCommandState(kKey, 0, &oldState), S_OK);
    EXPECT_EQ(oldState, 7u);
    EXPECT_EQ(command.log, (std::vector<std::string>{"second get state", "second set state"}));
    // One reference is the handler's own from the start and one belongs to its route.
    EXPECT_EQ(first.references, 2) << "the query for IobCommand2 keeps no reference";
    EXPECT_EQ(second.references, 2);
}

TEST_F(CommandRouting, CommandStatesAnswerSFalseWithZeroWhenNoHandlerAnswers) {
    // Starts at 99, so the 0 checked below must have been written by the calls.
    DWORD state = 99;
    DWORD oldState = 99;
    EXPECT_EQ(command.GetCommandState(kKey, &state), S_FALSE);
    EXPECT_EQ(command.SetCommandState(kKey, 2, &oldState), S_FALSE);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(oldState, 0u);

    Attach();
    second.stateValue = 5; // answers S_FALSE: the walk goes on and ends with S_FALSE
    EXPECT_EQ(command.GetCommandState(kKey, &state), S_FALSE);
    EXPECT_EQ(command.log, (std::vector<std::string>{"first get state", "second get state"}));
}

TEST_F(CommandRouting, CommandMethodsAnswerWhatTheirHooksAnswer) {
    EXPECT_EQ(command.CommandMethodA(0x10), 0x10);
    EXPECT_EQ(command.CommandMethodB(0x10), 0x11);
    EXPECT_EQ(command.log, (std::vector<std::string>{"hook A", "hook B"}));
    CobCommand& plain = command;
    // The qualified name turns off virtual dispatch and reaches the base class's default, which
    // HookedCommand overrides.
    EXPECT_EQ(plain.CobCommand::CommandHookA(0), S_FALSE);
    EXPECT_EQ(plain.CobCommand::CommandHookB(0), S_FALSE);
}

TEST_F(CommandRouting, TheRouterHoldsOneReferenceForEachHandlerUntilItIsDestroyed) {
    {
        auto router = std::make_unique<CobRouter<IobCommand>>();
        router->AddRoute(&first);
        // The same handler added twice makes two routes with a reference each: 1 + 2 = 3, and back
        // to 1 when the router is destroyed.
        router->AddRoute(&first);
        EXPECT_EQ(first.references, 3);
        ASSERT_EQ(router->Routes().size(), 2u);
    }
    EXPECT_EQ(first.references, 1);
}

// The four fill sub-objects of an item, with build operations that log their arguments.
class BuildingItem : public CobMenu, public CobPopupMenu, public CobToolbar, public CobStatusbar {
public:
    BEGIN_COM_MAP(BuildingItem)
    COM_INTERFACE_ENTRY(IobMenu)
    COM_INTERFACE_ENTRY(IobPopupMenu)
    COM_INTERFACE_ENTRY(IobToolbar)
    COM_INTERFACE_ENTRY(IobStatusbar)
    END_COM_MAP()

    HRESULT BuildMenu(DWORD flags, IobEntryList*, DWORD* counter) override {
        return Build("menu", flags, counter);
    }
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList*, DWORD* counter) override {
        return Build("popup", flags, counter);
    }
    HRESULT BuildToolbar(DWORD flags, IobEntryList*, DWORD* counter) override {
        return Build("toolbar", flags, counter);
    }
    HRESULT BuildStatusbar(DWORD flags, IobEntryList*, DWORD* counter) override {
        return Build("statusbar", flags, counter);
    }

    std::vector<std::string> log;

private:
    HRESULT Build(const std::string& what, DWORD flags, DWORD* counter) {
        // The counter is read at the moment of the call, so the log shows the value the fill
        // starts with.
        log.push_back("owner " + what + " " + std::to_string(flags) + " counter " + std::to_string(*counter));
        // A failure, while the routed fills are expected to answer S_OK: this shows that the
        // build's answer is not passed on.
        return E_FAIL;
    }
};

struct FillCase {
    const char* kind;
    HRESULT (*fill)(BuildingItem&, DWORD, IobEntryList*);
    void (*attach)(BuildingItem&, ScriptedHandler&);
};

// The item has one router for each of its four interfaces, so a plain AddRoute would be ambiguous
// and the base is named. Lambdas without captures convert to the function pointers of FillCase.
const FillCase kFills[] = {
    {"menu", [](BuildingItem& item, DWORD flags, IobEntryList* list) { return item.FillMenu(flags, list); },
     [](BuildingItem& item, ScriptedHandler& handler) { item.CobRouter<IobMenu>::AddRoute(&handler); }},
    {"popup",
     [](BuildingItem& item, DWORD flags, IobEntryList* list) { return item.FillPopupMenu(flags, list); },
     [](BuildingItem& item, ScriptedHandler& handler) { item.CobRouter<IobPopupMenu>::AddRoute(&handler); }},
    {"toolbar",
     [](BuildingItem& item, DWORD flags, IobEntryList* list) { return item.FillToolbar(flags, list); },
     [](BuildingItem& item, ScriptedHandler& handler) { item.CobRouter<IobToolbar>::AddRoute(&handler); }},
    {"statusbar",
     [](BuildingItem& item, DWORD flags, IobEntryList* list) { return item.FillStatusbar(flags, list); },
     [](BuildingItem& item, ScriptedHandler& handler) { item.CobRouter<IobStatusbar>::AddRoute(&handler); }},
};

TEST(CommandFill, EachFillBuildsFromZeroThenAsksTheHandlersOnTheOwnersBehalfAndAnswersSOk) {
    for (const FillCase& fill : kFills) {
        TestComObject<BuildingItem> item;
        ScriptedHandler first("first", item.log);
        ScriptedHandler second("second", item.log);
        fill.attach(item, first);
        fill.attach(item, second);
        RecordingEntryList list;
        EXPECT_EQ(fill.fill(item, 0x8, &list), S_OK) << fill.kind;
        std::string kind = fill.kind;
        // The owner sees the flags as given, 8, with the counter at 0. The handlers see 8 | 2 = 10
        // in decimal, the added bit marking a request made on behalf of another object.
        EXPECT_EQ(item.log, (std::vector<std::string>{"owner " + kind + " 8 counter 0",
                                                      "first " + kind + " 10", "second " + kind + " 10"}));
        // The handlers are declared after the item and destroyed before it, so the routes must be
        // gone before the loop body ends.
        item.ReleaseAllRoutes();
    }
}

TEST(CommandFill, AFillWithoutAListAnswersEPointerAndBuildsNothing) {
    for (const FillCase& fill : kFills) {
        TestComObject<BuildingItem> item;
        ScriptedHandler handler("handler", item.log);
        fill.attach(item, handler);
        // A handler is attached, so the empty log means that neither it nor the owner's build was
        // reached.
        EXPECT_EQ(fill.fill(item, 0, nullptr), E_POINTER) << fill.kind;
        EXPECT_TRUE(item.log.empty()) << fill.kind;
        item.ReleaseAllRoutes();
    }
}

TEST(CommandFill, TheDefaultBuildOperationsAddNothing) {
    TestComObject<BuildingItem> item;
    DWORD counter = 0;
    RecordingEntryList list;
    EXPECT_EQ(item.CobMenu::BuildMenu(0, &list, &counter), S_FALSE);
    EXPECT_EQ(item.CobPopupMenu::BuildPopupMenu(0, &list, &counter), S_FALSE);
    EXPECT_EQ(item.CobToolbar::BuildToolbar(0, &list, &counter), S_FALSE);
    EXPECT_EQ(item.CobStatusbar::BuildStatusbar(0, &list, &counter), S_FALSE);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(counter, 0u);
}

class SimpleOwner : public CobItemUISimple {
public:
    BEGIN_COM_MAP(SimpleOwner)
    COM_INTERFACE_ENTRY(IobCommand)
    COM_INTERFACE_ENTRY(IobMenu)
    END_COM_MAP()

    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override {
        // Keeps the counter's value and not its address, which need not be valid after the call.
        seen = {flags, list, *counter};
        // Neither S_OK nor S_FALSE, so the test can tell that this very answer comes back.
        return E_NOTIMPL;
    }
    CobDisplay* CreateDisplay() override { return nullptr; }

    struct Seen {
        DWORD flags;
        IobEntryList* list;
        DWORD counter;
    } seen{};
};

TEST(CommandFill, TheSimpleOwnerAnswersWhatItsBuildOperationAnswersAndAsksNoHandler) {
    TestComObject<SimpleOwner> owner;
    std::vector<std::string> log;
    ScriptedHandler handler("handler", log);
    owner.CobRouter<IobStatusbar>::AddRoute(&handler);
    RecordingEntryList list;
    EXPECT_EQ(owner.FillToolbar(0x2, &list), E_NOTIMPL);
    EXPECT_EQ(owner.seen.flags, 0x2u);
    EXPECT_EQ(owner.seen.list, &list);
    EXPECT_EQ(owner.seen.counter, 0u);
    EXPECT_EQ(owner.FillMenu(0, &list), S_FALSE);
    // A null list gets as far as the default build and its S_FALSE, where the routed fills answer
    // E_POINTER.
    EXPECT_EQ(owner.FillPopupMenu(0, nullptr), S_FALSE) << "no list check of its own";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(owner.FillStatusbar(0, &list), S_OK) << "the status texts go through the routed sub-object";
    // Flags 0 arrive as 2, the same added bit as in the routed fills above.
    EXPECT_EQ(log, (std::vector<std::string>{"handler statusbar 2"}));
    owner.ReleaseAllRoutes();
}

} // namespace
