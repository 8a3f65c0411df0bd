/*
 * Checks the display in three stages: the answers of a page that overrides nothing, the forwarding
 * from entry points to operations, and a page that serves commands from a table. The first two
 * need no provider, since the display only returns constants or calls its own virtual methods. The
 * last runs in a fixture that sets up a provider with a recording site and host, so that a change
 * of command state can be observed from outside.
 */
#include "framework/display.h"
#include "utility/guid_text.h"

#include "framework/command_dispatch.h"
#include "framework/provider.h"
#include "framework/testing/fake_commands.h"
#include "framework/testing/fake_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::RecordingEntryList;

// Word 3 lies inside the range 0 to 5 that CCommandPage registers below.
constexpr OBCOMMANDKEY kPageCommand{GuidFromText("{6F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}"), 3};

// A display that overrides nothing.
class CPlainDisplay : public CobDisplay {
public:
    // No item is needed, because the base only stores the pointer and never follows it.
    CPlainDisplay() : CobDisplay(nullptr) {}
};

TEST(DisplayDefaults, APageThatOverridesNothingAnswersTheBaseDefaults) {
    CPlainDisplay display;
    RecordingEntryList list;
    OBCOMMANDSTATUS status{};
    // A starting value that the check at the end expects to find again, which shows that
    // GetCommandState wrote nothing.
    DWORD state = 7;
    DWORD oldState = 7;
    HWND window = nullptr;
    struct Case {
        const char* operation;
        HRESULT answer;
        HRESULT expected;
    };
    // The calls run while the array is being built, in the order of its rows; the loop below only
    // compares the stored answers.
    const Case cases[] = {
        {"FillMenu", display.FillMenu(0, &list), S_FALSE},
        {"FillPopupMenu", display.FillPopupMenu(0, &list), S_FALSE},
        {"FillToolbar", display.FillToolbar(0, &list), S_FALSE},
        {"ExecCommand", display.ExecCommand(kPageCommand), S_FALSE},
        {"QueryCommandStatus", display.QueryCommandStatus(&status), S_FALSE},
        {"GetCommandState", display.GetCommandState(kPageCommand, &state), S_FALSE},
        {"SetCommandState", display.SetCommandState(kPageCommand, 4, &oldState), S_FALSE},
        {"TearoffMethodA", display.TearoffMethodA(1), S_FALSE},
        {"TearoffMethodB", display.TearoffMethodB(1), S_FALSE},
        {"FillAuxiliary", display.FillAuxiliary(0, &list), S_OK},
        {"CreateView", display.CreateView(nullptr, &window), E_FAIL},
        {"DisplayNotifyA", display.DisplayNotifyA(), S_OK},
        {"ActivateHelpTopic", display.ActivateHelpTopic(), S_OK},
        {"DisplayNotifyB", display.DisplayNotifyB(), S_OK},
        {"DisplayNotifyC", display.DisplayNotifyC(), S_OK},
        {"DisplayNotifyD", display.DisplayNotifyD(), S_OK},
        {"DisplayNotifyE", display.DisplayNotifyE(), E_NOTIMPL},
    };
    // Each row names its operation, so a failure tells which entry point gave the wrong answer.
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.operation;
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(state, 7u) << "the states are left alone";
}

// A display whose build operations and hooks record what reached them and answer a scripted value.
class CRecordingDisplay : public CobDisplay {
public:
    explicit CRecordingDisplay(CobItemUI* item) : CobDisplay(item) {}

    HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Record("menu", flags, list, counter);
    }
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Record("popup", flags, list, counter);
    }
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Record("toolbar", flags, list, counter);
    }
    HRESULT BuildAuxiliary(DWORD flags, IobEntryList* list, DWORD* counter) override {
        return Record("auxiliary", flags, list, counter);
    }
    HRESULT Exec(OBCOMMANDKEY key) override {
        heard.push_back("exec " + std::to_string(key.ulWord));
        return answer;
    }
    // Compares addresses, so a copy of the status handed on in place of the caller's own would
    // show up as another record.
    HRESULT QueryStatus(OBCOMMANDSTATUS* status) override {
        heard.push_back(status == &expectedStatus ? "status" : "status of another record");
        return answer;
    }
    HRESULT TearoffHookA(DWORD_PTR argument) override {
        heard.push_back("hook A " + std::to_string(argument));
        return answer;
    }
    HRESULT TearoffHookB(DWORD_PTR argument) override {
        heard.push_back("hook B " + std::to_string(argument));
        return answer;
    }

    // E_ABORT is an answer the base never gives, so seeing it proves that the override's result
    // came back.
    HRESULT answer = E_ABORT;
    IobEntryList* expectedList = nullptr;
    OBCOMMANDSTATUS expectedStatus{};
    std::vector<std::string> heard;

private:
    // Builds one line for each call, such as "menu 17 counter 0". A list other than the expected
    // one adds " ?" after the flags, and a null counter reads "none".
    HRESULT Record(const char* name, DWORD flags, IobEntryList* list, DWORD* counter) {
        heard.push_back(std::string(name) + " " + std::to_string(flags) + (list == expectedList ? "" : " ?") +
                        " counter " + (counter ? std::to_string(*counter) : "none"));
        return answer;
    }
};

TEST(DisplayEntryPoints, PassTheirArgumentsToTheOperationsAndAnswerTheirResults) {
    // A made-up address serves as the item: it is only compared and must never be dereferenced.
    auto* item = reinterpret_cast<CobItemUI*>(0x4000);
    CRecordingDisplay display(item);
    RecordingEntryList list;
    display.expectedList = &list;
    EXPECT_EQ(display.GetItem(), item);
    EXPECT_EQ(display.FillMenu(0x11, &list), E_ABORT);
    EXPECT_EQ(display.FillPopupMenu(0x12, &list), E_ABORT);
    EXPECT_EQ(display.FillToolbar(0x13, &list), E_ABORT);
    EXPECT_EQ(display.ExecCommand(kPageCommand), E_ABORT);
    EXPECT_EQ(display.QueryCommandStatus(&display.expectedStatus), E_ABORT);
    EXPECT_EQ(display.TearoffMethodA(41), E_ABORT);
    EXPECT_EQ(display.TearoffMethodB(42), E_ABORT);
    EXPECT_EQ(display.FillAuxiliary(0x14, &list), S_OK) << "whatever BuildAuxiliary answered";
    // A second scripted answer shows that FillAuxiliary's S_OK depends on neither a failure nor
    // S_FALSE from its operation.
    display.answer = S_FALSE;
    EXPECT_EQ(display.FillAuxiliary(0x15, &list), S_OK);
    // The flags are recorded in decimal, so 0x11 reads 17 and 0x15 reads 21. The counter is 0 in
    // each fill, and the order of the lines is the order of the calls.
    const std::vector<std::string> expected{
        "menu 17 counter 0",
        "popup 18 counter 0",
        "toolbar 19 counter 0",
        "exec 3",
        "status",
        "hook A 41",
        "hook B 42",
        "auxiliary 20 counter 0",
        "auxiliary 21 counter 0",
    };
    EXPECT_EQ(display.heard, expected);
}

// A page with a command table behind the display's hooks.
class CCommandPage : public CobCommandDispatch<CCommandPage, CobDisplay> {
public:
    CCommandPage() : CobCommandDispatch(nullptr) {}
    // Registers one handler for the words 0 to 5 of the command's GUID; the test uses 3 inside the
    // range and 6 just past its end.
    static bool BuildCommandTable() {
        ReserveCommandLists();
        return InsertCommand(kPageCommand.guidCommand, &CCommandPage::OnPageCommand, 0, 5);
    }
    void OnPageCommand() { ++runs; }

    // Counts the handler's runs, so the test can tell a command that ran from one that was merely
    // answered with S_OK.
    int runs = 0;

private:
    static const bool s_commandTableBuilt;
};

// The initializer is there for its effect: it fills the command table during static
// initialization, before a test creates a page.
const bool CCommandPage::s_commandTableBuilt = CCommandPage::BuildCommandTable();

class CommandPage : public testing::Test {
protected:
    void SetUp() override {
        // ATL's CreateInstance hands the object over with a reference count of 0, so the AddRef
        // that follows is what keeps it alive until TearDown releases it.
        CComObject<CobProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
    }
    void TearDown() override {
        provider->Terminate();
        provider->Release();
    }

    // The provider is given pointers to the site and the host. As fixture members they outlive
    // TearDown, where the provider is terminated and released.
    testing_support::RecordingSite site;
    testing_support::RecordingHost host;
    CComObject<CobProvider>* provider = nullptr;
};

TEST_F(CommandPage, ServesItsCommandsFromItsTableAndNamesItselfWithTheNullGuid) {
    CCommandPage page;
    EXPECT_EQ(page.ExecCommand(kPageCommand), S_OK);
    EXPECT_EQ(page.runs, 1);
    // The GUID matches but word 6 does not, so the command is declined and no handler runs.
    EXPECT_EQ(page.ExecCommand({kPageCommand.guidCommand, 6}), S_FALSE) << "outside the word range";

    DWORD oldState = 9;
    // The page starts with the command enabled; the change must report that old state and tell the
    // host exactly once.
    EXPECT_EQ(page.SetCommandState(kPageCommand, OBCS_DISABLED, &oldState), S_OK);
    EXPECT_EQ(oldState, DWORD(OBCS_ENABLED));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].position, 4);
    EXPECT_EQ(host.calls[0].objectId, GUID_NULL) << "a display has no object id of its own";
    // Reading the state back shows that the page kept the new value as well as announcing it.
    DWORD state = 9;
    EXPECT_EQ(page.GetCommandState(kPageCommand, &state), S_OK);
    EXPECT_EQ(state, DWORD(OBCS_DISABLED));
}

} // namespace
