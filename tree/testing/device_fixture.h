// Fixture of the tests of a device's views, children, commands and menus: devices of every kind with
// their boards, their stored objects and their settings sets.
#pragma once

#include "tree/motion_device.h"
#include "tree/testing/recording_pages.h"
#include "tree/testing/tree_fixture.h"

#include <standin/axivaneconfig.h>

#include <string>
#include <vector>

namespace tree_fixture {

inline constexpr ULONG kAxesOnTheDevice = 0x58C0001C;
inline constexpr GUID kLumoraSettings = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");

class DeviceFixture : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        RequestedPages().clear();
        standin::config::ClearDialogCalls();
    }

    // A controller of the local system, known to the driver, with a settings set of each name (the
    // one at `current` its current one).
    CMotionDevice* Controller(driver::Board board, const std::vector<std::string>& settingsSets = {"Default"},
                              size_t current = 0) {
        std::vector<std::pair<ULONG, std::string>> values;
        EXPECT_TRUE(driver::AddBoard(board));
        values.push_back({StoreAttribute::BoardId, std::to_string(board.id)});
        values.push_back({StoreAttribute::BoardType, std::to_string(board.type)});
        values.push_back({StoreAttribute::VirtualBoard, board.isVirtual ? "1" : "0"});
        values.push_back({StoreAttribute::Name, "Board " + std::to_string(board.id)});
        const bool lumora = board.type == 99;
        store::Builder builder;
        deviceId = builder.Add(lumora ? kLumoraController : kQ62xController, values);
        AddSettingsSets(builder, deviceId, settingsSets, lumora ? kLumoraSettings : kQ62xSettings, current);
        EXPECT_EQ(builder.Commit(), S_OK);
        return NewItem<CMotionDevice>(RecordOf(deviceId));
    }
    // A controller of the remote system with its stored remote state.
    CMotionDevice* Remote(LONG remoteState, ULONG type = 31) {
        deviceId = AddController({{StoreAttribute::BoardId, "2"},
                                  {StoreAttribute::BoardType, std::to_string(type)},
                                  {StoreAttribute::RemoteState, std::to_string(remoteState)},
                                  {StoreAttribute::Name, "Remote"}},
                                 kQ62xController, kRemoteSystem);
        return NewItem<CMotionDevice>(RecordOf(deviceId, kRemoteSystem));
    }
    // A mapped device at a local board, for board 2 of the remote system, whose controller has a
    // settings set; the remote controller's object is `remoteController`.
    CMotionDevice* Mapped(driver::Board board) {
        board.mapped = true;
        EXPECT_TRUE(driver::AddBoard(board));
        store::Builder remote(kRemoteSystem);
        remoteController =
            remote.Add(kQ62xController, {{StoreAttribute::BoardId, "2"},
                                         {StoreAttribute::BoardType, std::to_string(board.type)},
                                         {kAxesOnTheDevice, std::to_string(board.axes.size())},
                                         {StoreAttribute::Name, "Remote"}});
        AddSettingsSets(remote, remoteController, {"Default"}, kQ62xSettings);
        EXPECT_EQ(remote.Commit(), S_OK);
        deviceId = AddController({{StoreAttribute::BindableBoardId, std::to_string(board.id)},
                                  {StoreAttribute::BindableBoardType, std::to_string(board.type)},
                                  {StoreAttribute::RemoteBoardId, "2"},
                                  {StoreAttribute::RemoteMachine, "LAB-PC"},
                                  {StoreAttribute::RemoteMachineName, "LAB-PC"},
                                  {StoreAttribute::RemoteState, "1"},
                                  {StoreAttribute::Name, "Mapped"}},
                                 StoreClass::BindableController);
        return NewItem<CMotionDevice>(RecordOf(deviceId));
    }

    static void AddSettingsSets(store::Builder& builder, const GUID& controller,
                                const std::vector<std::string>& names, const GUID& cls, size_t current = 0) {
        for (size_t i = 0; i < names.size(); ++i) {
            const GUID set = builder.Add(cls, {{StoreAttribute::Name, names[i]}}, false);
            builder.Link(controller, set);
            if (i == current)
                builder.Reference(controller, StoreAttribute::CurrentSettings, set);
        }
    }

    // How often the device's initialization display has initialized the controller of the board: the
    // mark that Initialize Device reached the device's own operation.
    static size_t ControllerInitializations(ULONG boardId) {
        // The call's arguments are the board and the driver's answer.
        const std::string board = std::to_string(boardId) + " ";
        size_t count = 0;
        for (const standin::config::DialogCall& call : standin::config::DialogCalls())
            if (call.dialog == "InitializeProgress" && call.operation == "InitializeController" &&
                call.arguments.rfind(board, 0) == 0)
                ++count;
        return count;
    }

    GUID deviceId = GUID_NULL;
    GUID remoteController = GUID_NULL;
};

} // namespace tree_fixture
