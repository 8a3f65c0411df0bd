/*
 * Drives the change of a board ID from the dialog to the offered reboot, for local, mapped and
 * remote controllers. Each test first prepares the stored controller and scripts the answers, then
 * calls OnChangeBoardID, which meets them in order: dialog, reboot question, and for a remote
 * system possibly a password and a warning. The outcome is read from the committed store values
 * and the recorded prompts. The remote cases share one connection, which the fixture owns and
 * releases.
 */
#include "tree/testing/operations_fixture.h"

#include "resources/operation_dialog_ids.h"

#include <remote_connection.h>
#include <standin/privileges.h>

namespace {

using namespace tree_fixture;

constexpr char kLocalReboot[] = "Windows needs to be rebooted to complete the process of changing the board "
                                "ID.  Would you like to reboot now?";
constexpr char kRemoteReboot[] = "The remote system needs to be rebooted to complete the process of changing "
                                 "the board ID.  Would you like "
                                 "to reboot your remote system now?";

class BoardIdTest : public OperationsFixture {
protected:
    void TearDown() override {
        OperationsFixture::TearDown();
        if (connection)
            connection->Release();
        // The privilege setting outlives a single test, and one test leaves it switched off.
        standin::SetShutdownPrivilegeHeld(true);
    }
    // The user picks the board ID in the dialog and clicks OK.
    void ChooseBoardId(ULONG boardId) {
        // This only scripts the answer; the list is filled and searched when the dialog opens, so
        // it has to be called before OnChangeBoardID.
        responder.DialogAction([boardId](const standin::Prompt& prompt) {
            const HWND list = GetDlgItem(prompt.window, IDC_BOARD_ID_LIST);
            const std::string text = std::to_string(boardId);
            // Starts before the first entry and matches whole texts, so looking for 1 cannot
            // select 10.
            const LRESULT found = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(text.c_str()));
            EXPECT_NE(found, CB_ERR) << text;
            SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
            return IDOK;
        });
    }
    static void Rename(const std::wstring& system, const GUID& object, const std::string& name) {
        store::Builder(system).Set(object, StoreAttribute::Name, name).Commit();
    }
    // A controller of the remote system bound to its connection, which reboots with the password.
    CMotionDevice* RemoteWithPassword(const char* password) {
        CMotionDevice* device = Remote(0);
        // The same controller id is stored as RemoteControllerId in the mapping test, which is how
        // the local entry there refers to this controller.
        store::Builder(kRemoteSystem)
            .Set(deviceId, StoreAttribute::ControllerId, "{6D1A0F55-0000-4000-8000-0000000000C1}")
            .Commit();
        connection = ombrio::RemoteConnection::Create(L"LAB-PC", L"00-1A-2B-3C-4D-5E");
        // Without a digest the remote system reboots without a password, so none is asked for.
        if (password)
            connection->SetPasswordDigest(ombrio::DigestOf(password));
        device->Bind(connection);
        device->SetRemoteBinding(static_cast<IobRemoteConnection*>(connection));
        return device;
    }

    ombrio::RemoteConnection* connection = nullptr;
};

TEST_F(BoardIdTest, TheNameFollowsTheNewIdAfterItsLastParenthesis) {
    struct Case {
        const char* name;
        ULONG newId;
        const char* renamed;
    };
    // Only the last "(" counts, and everything after it goes, so " old" is dropped in the second
    // case. In "(1)" the parenthesis is the first character and the name stays, as does a name
    // without one; the ID changes all the same.
    const Case cases[] = {
        {"Board (1)", 5, "Board (5)"},
        {"Board (1) on LAB-PC (1) old", 6, "Board (1) on LAB-PC (6)"},
        {"(1)", 7, "(1)"},
        {"Board", 8, "Board"},
    };
    for (const auto& [name, newId, renamed] : cases) {
        CMotionDevice* device = Controller({.id = 2, .type = 31});
        Rename(L"local", deviceId, name);
        ChooseBoardId(newId);
        // Declining the reboot does not undo the change: the ID and the name are committed before
        // the question is asked.
        responder.MessageBoxAnswer(IDNO);
        device->OnChangeBoardID();
        EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::BoardId), std::to_string(newId))
            << name;
        EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::Name), renamed) << name;
        EXPECT_EQ(device->DeviceName(), std::wstring(renamed, renamed + strlen(renamed))) << name;
        EXPECT_EQ(MessageTexts().back(), kLocalReboot) << name << ": the reboot is offered in every case";
        EXPECT_FALSE(store::HasPendingChanges(L"local")) << name;
    }
}

TEST_F(BoardIdTest, AMappedDeviceChangesItsLocalBoardId) {
    CMotionDevice* device = Mapped({.id = 4, .type = 31});
    Rename(L"local", deviceId, "Remote on LAB-PC (4)");
    ChooseBoardId(6);
    responder.MessageBoxAnswer(IDNO);
    device->OnChangeBoardID();
    // A mapped device writes the ID it has on this system; the ID on the remote system keeps its
    // value of 2.
    EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::BindableBoardId), "6");
    EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::RemoteBoardId), "2");
    EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::Name), "Remote on LAB-PC (6)");
}

TEST_F(BoardIdTest, NoIdChosenChangesNothingAndAMappedControllerKeepsItsId) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    // Cancelling leaves the dialog's new ID at 0, which ends the command before anything is
    // written.
    responder.DialogAnswer(IDCANCEL);
    device->OnChangeBoardID();
    EXPECT_EQ(store::DurableValue(L"local", deviceId, StoreAttribute::BoardId), "2");
    EXPECT_TRUE(MessageTexts().empty());

    CMotionDevice* remote = RemoteWithPassword(nullptr);
    // This local entry, pointing at the remote controller by machine name and controller id, is
    // what makes the controller count as mapped.
    store::Builder local;
    local.Add(StoreClass::BindableController,
              {{StoreAttribute::RemoteBoardId, "2"},
               {StoreAttribute::RemoteControllerId, "{6D1A0F55-0000-4000-8000-0000000000C1}"},
               {StoreAttribute::RemoteMachineName, "LAB-PC"}});
    local.Commit();
    responder.MessageBoxAnswer(IDOK);
    remote->OnChangeBoardID();
    // The single dialog is the one cancelled above, so the mapped controller was refused before a
    // dialog opened.
    EXPECT_EQ(responder.PromptsOf(standin::PromptKind::Dialog).size(), 1u) << "no dialog for it";
    // Searching backwards from position 0 can only match at the start, so this tests how the
    // message begins.
    EXPECT_EQ(MessageTexts().back().rfind(
                  "The board ID of this controller cannot be changed while it is mapped", 0),
              0u);
    EXPECT_EQ(standin::Prompts().back().style, static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(BoardIdTest, TheLocalRebootNeedsTheShutdownPrivilege) {
    for (const bool held : {true, false}) {
        CMotionDevice* device = Controller({.id = 2, .type = 31});
        standin::SetShutdownPrivilegeHeld(held);
        // The user agrees to the reboot in both passes; only the privilege decides whether the
        // system is asked to reboot.
        ChooseBoardId(held ? 7 : 8);
        responder.MessageBoxAnswer(IDYES);
        if (held)
            responder.RebootAnswer(IDOK);
        device->OnChangeBoardID();
        const std::vector<standin::Prompt> reboots = responder.PromptsOf(standin::PromptKind::Reboot);
        ASSERT_EQ(reboots.size(), held ? 1u : 0u) << "held: " << held;
        if (held) {
            EXPECT_EQ(reboots[0].style, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
            // The planned flag 0x80000000 combined with the minor maintenance reason 0x00000001.
            EXPECT_EQ(reboots[0].data, 0x80000001u);
        }
        // The first pass's reboot prompt must not be counted in the second, which expects none.
        AcceptEveryPrompt();
    }
}

TEST_F(BoardIdTest, TheRemoteRebootAsksForThePasswordOnlyWhenItIsNeeded) {
    struct Case {
        const char* name;
        const char* password; // the remote system's, or none
        std::optional<std::string> typed;
        size_t reboots;
        bool refused;
        int reboot = IDOK; // what the user answers the reboot
    };
    // The reboots column counts the prompts shown, so a reboot the user calls off still counts as
    // 1. A wrong password is turned down before that prompt and brings the warning, while a
    // cancelled password box ends quietly, with neither.
    const Case cases[] = {
        {"no password needed", nullptr, std::nullopt, 1, false},
        {"the right password", "s3cret", "s3cret", 1, false},
        {"a wrong password", "s3cret", "guess", 0, true},
        {"no password given", "s3cret", std::nullopt, 0, false},
        {"the reboot called off after the right password", "s3cret", "s3cret", 1, false, IDCANCEL},
        {"the reboot called off without a password", nullptr, std::nullopt, 1, false, IDCANCEL},
    };
    ULONG boardId = 9;
    for (const Case& c : cases) {
        CMotionDevice* device = RemoteWithPassword(c.password);
        ChooseBoardId(++boardId);
        responder.MessageBoxAnswer(IDYES);
        // The password box is expected whenever the system has one, because the first attempt is
        // made with an empty password and refused.
        if (c.password)
            standin::ScriptAnswer(standin::PromptKind::Password,
                                  c.typed ? standin::Answer{IDOK, *c.typed} : standin::Answer{IDCANCEL, {}});
        if (c.reboots)
            responder.RebootAnswer(c.reboot);
        if (c.refused)
            responder.MessageBoxAnswer(IDOK);
        device->OnChangeBoardID();
        EXPECT_EQ(store::DurableValue(kRemoteSystem, deviceId, StoreAttribute::BoardId),
                  std::to_string(boardId))
            << c.name;
        EXPECT_EQ(MessageTexts()[0], kRemoteReboot) << c.name;
        EXPECT_EQ(responder.PromptsOf(standin::PromptKind::Password).size(), c.password ? 1u : 0u) << c.name;
        EXPECT_EQ(responder.PromptsOf(standin::PromptKind::Reboot).size(), c.reboots) << c.name;
        // Compares two truth values: when no refusal is expected, the last message must be
        // something other than the warning.
        EXPECT_EQ(MessageTexts().back() ==
                      "The password you entered is incorrect.  Please reboot the system manually.",
                  c.refused)
            << c.name;
        // The password must not show up in the description of any prompt, including the one it was
        // typed into.
        for (const standin::Prompt& prompt : standin::Prompts())
            EXPECT_EQ(standin::Describe(prompt).find("s3cret"), std::string::npos) << c.name;
        // The next pass overwrites the pointer, so this connection is released here; clearing it
        // keeps TearDown from releasing it a second time after the last pass.
        connection->Release();
        connection = nullptr;
        AcceptEveryPrompt();
    }
}

TEST_F(BoardIdTest, AStoreFailureKeepsTheBoardIdAndOffersNoReboot) {
    CMotionDevice* device = nullptr;
    WalkStoreFailures(
        [&] {
            // Controllers left by the previous round are removed, so that each round starts with a
            // single board 2 and its original name.
            RemoveObjectsOf(L"local", StoreClass::MotionController);
            device = Controller({.id = 2, .type = 31});
            Rename(L"local", deviceId, "Board (2)");
        },
        [&] { device->OnChangeBoardID(); },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            const std::vector<std::string> texts = MessageTexts();
            const std::string id =
                store::DurableValue(L"local", deviceId, StoreAttribute::BoardId).value_or("");
            const std::string name =
                store::DurableValue(L"local", deviceId, StoreAttribute::Name).value_or("");
            // The ID is still the old one, so the change did not go through: the name must be
            // unchanged too and no reboot offered.
            if (id == "2") {
                EXPECT_EQ(name, "Board (2)");
                EXPECT_TRUE(std::find(texts.begin(), texts.end(), kLocalReboot) == texts.end());
                return;
            }
            // Failing to read the name does not stop the change. The new ID is then committed
            // alone, and "Board (2)" stays beside it.
            EXPECT_TRUE(name == "Board (" + id + ")" || name == "Board (2)")
                << name << ": renamed, or kept when it could not be read";
            EXPECT_NE(std::find(texts.begin(), texts.end(), kLocalReboot), texts.end());
        });
}

} // namespace
