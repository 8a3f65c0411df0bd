/*
 * Runs the board ID dialog modally over a configuration that the tests fill, and checks the IDs it
 * lists, the ID it returns and the message it shows when the IDs in use cannot be read. A test
 * commits its controllers first, then queues what the user does, and only then calls Run, which
 * returns once the dialog has ended. Checks of the list sit inside the queued action because the
 * controls exist only while the dialog is open.
 */
#include "operation_dialogs/change_board_id.h"
#include "operation_dialogs/testing/dialog_fixture.h"
#include "resources/operation_dialog_ids.h"
#include "store/store_ids.h"
#include "utility/guid_text.h"

#include "delay_load/obs_library.h"

#include <standin/controls.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace store = standin::store;

// Two classes of controller, so that a test can show that an ID counts as used under either.
inline constexpr GUID kQ62xController = GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}");
inline constexpr GUID kLumoraController = GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}");

// An entry of the dialog's list: its text and its item data.
struct Entry {
    std::string text;
    ULONG_PTR data;
    bool operator==(const Entry&) const = default;
};

class ChangeBoardId : public dialog_fixture::OperationDialogTest {
protected:
    void SetUp() override {
        OperationDialogTest::SetUp();
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
    }
    // GoogleTest calls this even after a failed assertion in SetUp, so local may still be null
    // here.
    void TearDown() override {
        if (local)
            local->Release();
        OperationDialogTest::TearDown();
    }

    // Controllers of the local configuration with these board IDs (in text form, "" for none).
    static void AddControllers(const std::vector<std::string>& boardIds, const GUID& cls = kQ62xController) {
        store::Builder builder;
        // An empty string adds a controller without the board ID attribute, which differs from one
        // that holds 0.
        for (const std::string& boardId : boardIds)
            builder.Add(cls, boardId.empty() ? std::vector<std::pair<ULONG, std::string>>{}
                                             : std::vector<std::pair<ULONG, std::string>>{
                                                   {StoreAttribute::BoardId, boardId}});
        // ASSERT_EQ returns from the function on failure, so this helper has to return void.
        ASSERT_EQ(builder.Commit(), S_OK);
    }

    static std::vector<Entry> Entries(HWND combo) {
        std::vector<Entry> entries;
        for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            // CB_GETLBTEXT is given no buffer size; the entries are numbers of at most two digits,
            // so they fit.
            char text[16] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.push_back({text, static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, i, 0))});
        }
        return entries;
    }
    static std::vector<std::string> Texts(HWND combo) {
        std::vector<std::string> texts;
        for (const Entry& entry : Entries(combo))
            texts.push_back(entry.text);
        return texts;
    }
    // The texts the list should hold, in its order: {1, 3} gives 2, 4, 5 and so on up to 32. The
    // bound has to match kHighestBoardId, where the dialog's own loop ends.
    static std::vector<std::string> FreeIdsBut(const std::vector<int>& used) {
        std::vector<std::string> free;
        for (int id = 1; id <= 32; ++id)
            if (std::find(used.begin(), used.end(), id) == used.end())
                free.push_back(std::to_string(id));
        return free;
    }

    // Runs the dialog over the local configuration; its result and the ID chosen.
    std::pair<INT_PTR, ULONG> Run(IobsConfiguration* configuration) {
        CChangeBoardID dialog;
        dialog.SetConfiguration(configuration);
        const INT_PTR result = dialog.DoModal();
        // The window is gone by now, but OnOK and OnCancel keep the ID in the dialog object, so it
        // can still be read.
        return {result, dialog.GetNewBoardID()};
    }
    std::pair<INT_PTR, ULONG> Run() { return Run(local); }

    // The reference obtained in SetUp and released in TearDown; the dialog only borrows it.
    IobsConfiguration* local = nullptr;
};

TEST_F(ChangeBoardId, OffersTheFreeIdsAscendingWithTheFirstSelected) {
    AddControllers({"1", "2", "5"});
    AddControllers({"7"}, kLumoraController);
    responder.DialogAction([](const standin::Prompt& dialog) {
        EXPECT_EQ(dialog.caption, "Change Board ID");
        // For a dialog the prompt's style is its template ID; for a message box it is the MB_
        // flags.
        EXPECT_EQ(dialog.style, IDD_CHANGE_BOARD_ID);
        const HWND list = GetDlgItem(dialog.window, IDC_BOARD_ID_LIST);
        EXPECT_EQ(Texts(list), FreeIdsBut({1, 2, 5, 7})) << "a software controller uses 7";
        for (const Entry& entry : Entries(list))
            EXPECT_EQ(entry.data, std::stoul(entry.text)) << "each entry's data is its ID";
        // 1 and 2 are used, so 3 is the first entry, and OK without any selection by the user
        // returns it.
        EXPECT_EQ(Text(list), "3");
        return IDOK;
    });
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDOK, 3}));
}

// A device mapped from a remote system holds its local board ID (not its remote one) as a controller
// holds its own.
TEST_F(ChangeBoardId, AMappedDevicesLocalBoardIdIsNotOffered) {
    AddControllers({"1"});
    store::Builder builder;
    builder.Add(StoreClass::BindableController,
                {{StoreAttribute::BindableBoardId, "3"}, {StoreAttribute::RemoteBoardId, "2"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    responder.DialogAction([](const standin::Prompt& dialog) {
        const HWND list = GetDlgItem(dialog.window, IDC_BOARD_ID_LIST);
        EXPECT_EQ(Texts(list), FreeIdsBut({1, 3}));
        // 2 is held only as a remote ID, so it stays free and becomes the first entry.
        EXPECT_EQ(Text(list), "2");
        return IDOK;
    });
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDOK, 2}));
}

TEST_F(ChangeBoardId, OkGivesTheIdChosenAndCancelNone) {
    AddControllers({"1"});
    responder.DialogAction([](const standin::Prompt& dialog) {
        // Entries count from 0: with 1 in use they run 2, 3, 4, 5, 6, so entry 4 is ID 6.
        standin::UserSelectItem(GetDlgItem(dialog.window, IDC_BOARD_ID_LIST), 4);
        return IDOK;
    });
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDOK, 6}));
    responder.DialogAction([](const standin::Prompt& dialog) {
        standin::UserSelectItem(GetDlgItem(dialog.window, IDC_BOARD_ID_LIST), 4);
        return IDCANCEL;
    });
    // The same entry was selected, but OnCancel sets the ID to 0.
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDCANCEL, 0}));
}

TEST_F(ChangeBoardId, WithEveryIdInUseTheListIsEmptyAndOkGivesNone) {
    std::vector<std::string> all;
    for (int id = 1; id <= 32; ++id)
        all.push_back(std::to_string(id));
    AddControllers(all);
    responder.DialogAction([](const standin::Prompt& dialog) {
        EXPECT_TRUE(Entries(GetDlgItem(dialog.window, IDC_BOARD_ID_LIST)).empty());
        return IDOK;
    });
    // An empty list has no selection, so GetCurSel gives a negative index and OnOK stores 0
    // instead of reading item data.
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDOK, 0}));
}

TEST_F(ChangeBoardId, IdsOutsideOneToThirtyTwoAndIdsThatCannotBeReadBlockNothing) {
    // The order matters: the faults below count calls and are aimed at the fifth and sixth
    // controllers, which hold 2 and 9.
    AddControllers({"0", "33", "4294967295", "", "2", "9"});
    store::InjectFault({.method = "IobsObject::GetU32", .attribute = StoreAttribute::BoardId, .nth = 5});
    store::InjectFault({.method = "IobsConfiguration::GetObject", .nth = 6});
    responder.DialogAction([](const standin::Prompt& dialog) {
        // Even 2 and 9 are offered, since the dialog asks for the IDs with
        // UnreadBoardId::MarksNothing.
        EXPECT_EQ(Texts(GetDlgItem(dialog.window, IDC_BOARD_ID_LIST)), FreeIdsBut({}));
        return IDCANCEL;
    });
    EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDCANCEL, 0}));
}

// An ID of a controller the scan did not reach may be in use: the dialog offers none then.
TEST_F(ChangeBoardId, AScanThatCannotFinishOffersNoIdAndSaysSo) {
    AddControllers({"1", "2", "3"});
    // The last fault lets the first call of Next succeed, so a scan that stops midway must offer
    // nothing either.
    const store::Fault faults[] = {
        {.method = "IobsConfiguration::CreateObjectQuery"},
        {.method = "IobsConfiguration::EnumObjects"},
        {.method = "IobsEnumID::Next", .nth = 2},
    };
    for (const store::Fault& fault : faults) {
        // Drops the previous round's fault, so that only the current one can stop the scan.
        store::ClearFaults();
        store::InjectFault(fault);
        standin::ScriptedResponder script;
        script.MessageBoxAnswer(IDOK);
        // OnInitDialog ends the dialog through EndDialog, which does not call OnCancel, so this 0
        // is the initial value of m_newBoardId.
        EXPECT_EQ(Run(), (std::pair<INT_PTR, ULONG>{IDCANCEL, 0})) << fault.method;
        const std::vector<standin::Prompt> prompts = standin::Prompts();
        ASSERT_EQ(prompts.size(), 1u) << fault.method << ": the dialog does not wait for the user";
        EXPECT_EQ(prompts[0].kind, standin::PromptKind::MessageBox);
        EXPECT_EQ(prompts[0].text, "The board IDs in use could not be read from the configuration, so no new "
                                   "board ID can be offered.");
        EXPECT_EQ(prompts[0].caption, "Axivane Configuration Error");
        EXPECT_EQ(prompts[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    standin::ScriptedResponder script;
    script.MessageBoxAnswer(IDOK);
    // FindUsedBoardIds returns at once for a null configuration, so the fault still set from the
    // last round plays no part.
    EXPECT_EQ(Run(nullptr), (std::pair<INT_PTR, ULONG>{IDCANCEL, 0})) << "no configuration to ask";
}

} // namespace
