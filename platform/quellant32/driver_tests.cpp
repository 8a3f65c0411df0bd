// The driver as the module binds it: by name from the library file, over boards set up through the
// test interface.
#include <Quellant32.h>
#include <standin/driver.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using standin::driver::Board;
using standin::driver::Drive;

// The simulation's state is shared by the whole process, so it is reset on both sides of a test;
// boards, faults or recorded calls from one test would otherwise reach the next.
class Driver : public testing::Test {
protected:
    void SetUp() override {
        standin::driver::Reset();
        library = LoadLibraryA(standin::ToWindowsPath(DRIVER_PATH).c_str());
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override {
        FreeLibrary(library);
        standin::driver::Reset();
    }

    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. A missing
    // export is therefore reported by name here, before the test calls through the null pointer.
    template <class Function> Function Bind(const char* name) {
        auto function = reinterpret_cast<Function>(GetProcAddress(library, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
// decltype takes the signature from the header without using the function itself, so the test
// needs no link to the driver, and the signature and the looked-up name cannot drift apart.
#define BOUND(function) Bind<decltype(&function)>(#function)

    // Each call is a real status read and moves a running save or restore one step on, so the
    // number of calls matters in tests of the defaults.
    USHORT ReadStatusRegister(BYTE board, LONG expected = QUEL_SUCCESS) {
        USHORT csr = 0;
        EXPECT_EQ(BOUND(quel_read_csr_rtn)(board, &csr), expected);
        return csr;
    }
    // Goes through both steps of the size protocol: a null buffer to learn the length, then a
    // buffer that holds the text and its terminator.
    std::string Describe(LONG code, USHORT command = 0, USHORT resource = 0) {
        auto describe = BOUND(quel_get_error_description);
        ULONG size = 0;
        EXPECT_EQ(describe(QUEL_DESCRIBE_STATUS, code, command, resource, nullptr, &size), QUEL_SUCCESS);
        // The filler is not zero, so a terminator that the driver failed to write would show up as
        // a '?' in the text.
        std::string text(size + 1, '?');
        ++size;
        EXPECT_EQ(describe(QUEL_DESCRIBE_STATUS, code, command, resource, text.data(), &size), QUEL_SUCCESS);
        // Returning through c_str cuts the string at the driver's terminator and drops the extra
        // character.
        return text.c_str();
    }

    HMODULE library = nullptr;
};

TEST_F(Driver, ExportsEveryFunctionByNameAndOrdinal) {
    // The order is part of the test: the first name must have ordinal 1, the next ordinal 2, and
    // so on. A new export belongs at the position of its ordinal.
    const char* names[] = {"quel_read_csr_rtn",
                           "quel_get_motion_board_info",
                           "quel_get_error_description",
                           "quel_read_error_msg_rtn",
                           "quel_read_axis_status_rtn",
                           "quel_initialize_controller",
                           "quel_save_defaults",
                           "quel_reset_defaults",
                           "quel_self_test",
                           "quel_flush_rdb",
                           "lumora_stop_controller",
                           "quel_remove_board",
                           "quel_reset_Q624",
                           "quel_add_board",
                           "quel_add_lumora_device",
                           "quel_remove_lumora_device",
                           "quel_get_lumora_device_list",
                           "quel_get_resource_information",
                           "quel_read_addr_arrays",
                           "quel_write_addr_arrays"};
    WORD ordinal = 1;
    for (const char* name : names) {
        // Both lookups must give the same address, which ties each ordinal to its name and not
        // merely to some export.
        FARPROC byName = GetProcAddress(library, name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(ordinal++)), byName) << name;
    }
}

TEST_F(Driver, BoardFunctionsAnswerNotAnsweringForAMissingBoard) {
    // Board 1 exists, so the answers below come from the ID 2 and not from an empty simulation.
    standin::driver::AddBoard({.id = 1});
    USHORT word = 0;
    ULONG value = 0;
    LONG code = 0;
    LumoraDeviceListEntry entries[2];
    ULONG count = 2;
    // The arguments are acceptable or harmless on purpose, so the missing board is what decides
    // the answer. A null list with a count of 0 is enough for quel_add_lumora_device.
    const LONG answers[] = {
        BOUND(quel_read_csr_rtn)(2, &word),
        BOUND(quel_get_motion_board_info)(2, QUEL_INFO_DRIVER_FAMILY, &value),
        BOUND(quel_read_error_msg_rtn)(2, &word, &word, &code),
        BOUND(quel_read_axis_status_rtn)(2, 1, &word),
        BOUND(quel_initialize_controller)(2, ""),
        BOUND(quel_save_defaults)(2),
        BOUND(quel_reset_defaults)(2),
        BOUND(quel_self_test)(2),
        BOUND(quel_flush_rdb)(2),
        BOUND(lumora_stop_controller)(2),
        BOUND(quel_remove_board)(2),
        BOUND(quel_reset_Q624)(2),
        BOUND(quel_add_lumora_device)(2, nullptr, 0),
        BOUND(quel_remove_lumora_device)(2, 1),
        BOUND(quel_get_lumora_device_list)(2, 1, &value, entries, &count),
    };
    for (LONG answer : answers)
        EXPECT_EQ(answer, QUEL_E_BOARD_NOT_ANSWERING);
    // Two of the calls were given this variable; neither may write to it when the board is
    // missing.
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ReadStatusRegister(1), 0x20) << "board 1 answers";
}

TEST_F(Driver, StatusRegisterFollowsResetInitializationAndReturnData) {
    // Two bits are set at the start, so that the next steps show each call clearing its own bit
    // and leaving the other.
    standin::driver::AddBoard({.id = 4, .statusRegister = QUEL_CSR_RESET_STATE | QUEL_CSR_RETURN_DATA});
    EXPECT_EQ(ReadStatusRegister(4), QUEL_CSR_RESET_STATE | QUEL_CSR_RETURN_DATA);
    EXPECT_EQ(BOUND(quel_flush_rdb)(4), QUEL_SUCCESS);
    EXPECT_EQ(ReadStatusRegister(4), QUEL_CSR_RESET_STATE);
    EXPECT_EQ(BOUND(quel_initialize_controller)(4, "Default"), QUEL_SUCCESS);
    EXPECT_EQ(ReadStatusRegister(4), 0);
    // The controller is running with the same name by now, which gives the warning instead of a
    // second initialization.
    EXPECT_EQ(BOUND(quel_initialize_controller)(4, "Default"), QUEL_W_SETTINGS_UNCHANGED);
    EXPECT_EQ(BOUND(quel_initialize_controller)(4, ""), QUEL_SUCCESS) << "an empty name always initializes";
    // Brings the reset bit back after the controller was running.
    EXPECT_EQ(BOUND(quel_reset_Q624)(4), QUEL_SUCCESS);
    EXPECT_EQ(ReadStatusRegister(4), QUEL_CSR_RESET_STATE);
    EXPECT_EQ(BOUND(quel_initialize_controller)(4, nullptr), QUEL_E_BAD_PARAMETER);
}

TEST_F(Driver, StatusReadAnswersTheBoardsStatusWithItsWord) {
    // The board's read status is a warning, so the next line can show that the register word
    // arrives together with it.
    standin::driver::AddBoard(
        {.id = 3, .type = 99, .statusRegister = 0, .statusRead = QUEL_W_DRIVE_NETWORK_DOWN});
    EXPECT_EQ(ReadStatusRegister(3, QUEL_W_DRIVE_NETWORK_DOWN), 0);
    // The null pointer is refused before the board's own status comes into play.
    EXPECT_EQ(BOUND(quel_read_csr_rtn)(3, nullptr), QUEL_E_BAD_PARAMETER);
}

TEST_F(Driver, BoardInformationGivesLevelFamilyAxisCountAndGivenValues) {
    // 0x999 is not among the IDs the driver computes, so its value can only come from the given
    // table.
    standin::driver::AddBoard({.id = 2,
                               .family = 3000,
                               .level = 4,
                               .information = {{0x999, 77}},
                               .axes = {{.number = 1}, {.number = 2}, {.number = 3}}});
    auto info = BOUND(quel_get_motion_board_info);
    ULONG value = 0;
    EXPECT_EQ(info(2, QUEL_INFO_BOARD_LEVEL, &value), QUEL_SUCCESS);
    // The level sits in the top byte; the lower bits hold the revisions and are shifted out.
    EXPECT_EQ(value >> 24, 4u);
    EXPECT_EQ(info(2, QUEL_INFO_DRIVER_FAMILY, &value), QUEL_SUCCESS);
    EXPECT_EQ(value, 3000u);
    EXPECT_EQ(info(2, QUEL_INFO_AXIS_COUNT, &value), QUEL_SUCCESS);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(info(2, 0x999, &value), QUEL_SUCCESS);
    EXPECT_EQ(value, 77u);
    // A value no earlier query returned, so a write by the refused call would show.
    value = 5;
    EXPECT_EQ(info(2, 0x123, &value), QUEL_E_BAD_PARAMETER);
    EXPECT_EQ(value, 5u) << "an unknown id leaves the value";
}

TEST_F(Driver, ErrorDescriptionsFollowTheSizeProtocol) {
    EXPECT_EQ(Describe(QUEL_E_BOARD_NOT_ANSWERING),
              "Error -70012: The controller does not respond. Check that it is installed and powered.");
    // Code -70500 has no text of its own until SetErrorText gives it one below. Nonzero IDs add
    // the part in brackets, which is missing again in the description without them.
    EXPECT_EQ(Describe(-70500, 0x12, 3),
              "Error -70500: Unknown driver error. (command 0x0012, resource 0x03)");
    standin::driver::SetErrorText(-70500, "Encoder overflow.");
    EXPECT_EQ(Describe(-70500), "Error -70500: Encoder overflow.");

    auto describe = BOUND(quel_get_error_description);
    // Eight bytes hold the seven characters of "Error -" and the terminator. The size returned is
    // still that of the whole text, so the caller can see that it was cut.
    char small[8];
    ULONG size = sizeof small;
    EXPECT_EQ(describe(0, QUEL_E_AXIS_MISSING, 0, 0, small, &size), QUEL_SUCCESS);
    EXPECT_STREQ(small, "Error -");
    EXPECT_EQ(size, std::strlen("Error -70196: The axis is not present on the controller."));
    // Type 0 was accepted above and 3 is accepted by Describe; 7 is neither. The lines after it
    // cover a null size and a buffer with size 0.
    EXPECT_EQ(describe(7, QUEL_E_AXIS_MISSING, 0, 0, nullptr, &size), QUEL_E_BAD_PARAMETER);
    EXPECT_EQ(describe(3, QUEL_E_AXIS_MISSING, 0, 0, nullptr, nullptr), QUEL_E_BAD_PARAMETER);
    size = 0;
    EXPECT_EQ(describe(3, QUEL_E_AXIS_MISSING, 0, 0, small, &size), QUEL_E_BAD_PARAMETER);
}

TEST_F(Driver, PendingErrorIsReadOnce) {
    standin::driver::AddBoard({.id = 5, .pendingError = {.code = -70500, .commandId = 9, .resourceId = 2}});
    auto read = BOUND(quel_read_error_msg_rtn);
    USHORT command = 0, resource = 0;
    LONG code = 0;
    EXPECT_EQ(read(5, &command, &resource, &code), QUEL_SUCCESS);
    EXPECT_EQ(code, -70500);
    EXPECT_EQ(command, 9);
    EXPECT_EQ(resource, 2);
    // The second read succeeds too, but its code is 0 because the first one took the error.
    EXPECT_EQ(read(5, &command, &resource, &code), QUEL_SUCCESS);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read(5, nullptr, &resource, &code), QUEL_E_BAD_PARAMETER);
}

TEST_F(Driver, SavingAndRestoringDefaultsFinishAfterTheirStatusReads) {
    // With 3 reads to go, the first two reads after a start see the bit clear and the third sees
    // it set.
    standin::driver::AddBoard({.id = 6, .defaultsReads = 3, .defaultsError = {.code = -70501}});
    // The second round begins with the done bit still set from the first, so it also shows that a
    // start clears the bit.
    for (auto start : {BOUND(quel_save_defaults), BOUND(quel_reset_defaults)}) {
        ASSERT_EQ(start(6), QUEL_SUCCESS);
        EXPECT_FALSE(ReadStatusRegister(6) & QUEL_CSR_DEFAULTS_DONE);
        EXPECT_FALSE(ReadStatusRegister(6) & QUEL_CSR_DEFAULTS_DONE);
        EXPECT_TRUE(ReadStatusRegister(6) & QUEL_CSR_DEFAULTS_DONE);
        EXPECT_TRUE(ReadStatusRegister(6) & QUEL_CSR_DEFAULTS_DONE) << "stays done";
        // FindBoard looks at the simulated board directly, which leaves the pending error in
        // place, unlike a read through the driver.
        EXPECT_EQ(standin::driver::FindBoard(6)->pendingError.code, -70501);
    }
}

TEST_F(Driver, AxisStatusOfPlugInBoardAxesByResourceId) {
    // Axis 16 is there for the second range of resource IDs: 0xB1 - 0xB0 + 15 = 16.
    standin::driver::AddBoard(
        {.id = 1,
         .axes = {{.number = 1}, {.number = 2, .status = QUEL_W_AXIS_NOT_INITIALIZED}, {.number = 16}}});
    auto status = BOUND(quel_read_axis_status_rtn);
    USHORT word = 0;
    EXPECT_EQ(status(1, 0x01, &word), QUEL_SUCCESS);
    EXPECT_EQ(status(1, 0x02, &word), QUEL_W_AXIS_NOT_INITIALIZED);
    EXPECT_EQ(status(1, 0x03, &word), QUEL_E_AXIS_MISSING);
    EXPECT_EQ(status(1, 0xB1, &word), QUEL_SUCCESS) << "axis 16";
    // 0x10 is 16 as a number but lies outside both ID ranges, so it does not reach axis 16.
    EXPECT_EQ(status(1, 0x10, &word), QUEL_E_AXIS_MISSING) << "no resource of class 0";
}

// Board 3 is a software controller with three drives, one for each case: device 30 bound to axis
// 1, device 10 unbound, and device 20 off the network. Tests refer to them by position, so
// drives[1] is device 10 and drives[2] is device 20.
class SoftwareController : public Driver {
protected:
    void SetUp() override {
        // Has to run first, because it resets the simulation and would remove a board added before
        // it.
        Driver::SetUp();
        ASSERT_TRUE(standin::driver::AddBoard({.id = 3,
                                               .type = 99,
                                               .drives = {{.type = 2001, .id = 30, .axis = 1, .name = "X"},
                                                          {.type = 2100, .id = 10},
                                                          {.type = 3001, .id = 20, .present = false}}}));
    }
    // Gives the axes in the order of the drive list, with 0 for an unbound drive, so one
    // comparison shows the bindings of the whole board.
    std::vector<int> BoundAxes() {
        std::vector<int> axes;
        const std::optional<Board> board = standin::driver::FindBoard(3);
        for (const Drive& drive : board->drives)
            axes.push_back(drive.axis);
        return axes;
    }
};

TEST_F(SoftwareController, ListsTheUnboundDrivesFoundWithinTheCapacity) {
    // Adds a second unbound drive with a lower ID than the first, which makes the listing order
    // visible, and one more that is bound and must not be listed.
    standin::driver::ChangeBoard(3, [](Board& board) {
        board.drives.push_back({.type = 3005, .id = 5});
        board.drives.push_back({.type = 3001, .id = 40, .axis = 2});
    });
    auto list = BOUND(quel_get_lumora_device_list);
    LumoraDeviceListEntry entries[4] = {};
    ULONG value = 0, count = 4;
    ASSERT_EQ(list(3, 1, &value, entries, &count), QUEL_SUCCESS);
    ASSERT_EQ(count, 2u) << "devices 30 and 40 have their axes; 20 is off the network";
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(entries[0].deviceId, 10u);
    EXPECT_EQ(entries[1].deviceId, 5u) << "unsorted: in the order found";
    EXPECT_EQ(entries[1].deviceType, 3005u);
    // The count is capacity on entry and result on return, so it has to be set again before each
    // call. With room for one entry, value still reports both unbound drives.
    count = 1;
    ASSERT_EQ(list(3, 1, &value, entries, &count), QUEL_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(list(3, 2, &value, entries, &count), QUEL_E_BAD_PARAMETER);
    standin::driver::AddBoard({.id = 1});
    EXPECT_EQ(list(1, 1, &value, entries, &count), QUEL_E_NOT_SUPPORTED);
}

TEST_F(SoftwareController, BindsDrivesToAxesAllOrNone) {
    auto add = BOUND(quel_add_lumora_device);
    // The fields used are the axis, the device type and ID, and the name. The first record is
    // valid throughout; the second one is varied to make the list fail.
    LumoraDeviceRecord records[] = {{2, {}, 2100, 10, "Y"}, {1, {}, 3001, 20, "Z"}};
    EXPECT_EQ(add(3, records, 2), QUEL_E_NO_DEVICE) << "device 20 is not on the network";
    // The first record alone would have been accepted, yet device 10 is still unbound: nothing is
    // applied when a later record fails.
    EXPECT_EQ(BoundAxes(), (std::vector<int>{1, 0, 0}));
    records[1] = {1, {}, 2100, 10, "Y"};
    EXPECT_EQ(add(3, records, 2), QUEL_E_AXIS_IN_USE) << "axis 1 is held by device 30";
    // Axis 2 is free on the board, so the refusal comes from the two records asking for the same
    // axis.
    records[1] = {2, {}, 2001, 30, "X"};
    EXPECT_EQ(add(3, records, 2), QUEL_E_AXIS_IN_USE);
    // A count of 1 leaves the second record out, and the first is now accepted.
    EXPECT_EQ(add(3, records, 1), QUEL_SUCCESS);
    EXPECT_EQ(BoundAxes(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(standin::driver::FindBoard(3)->drives[1].name, "Y");
    records[0] = {0, {}, 2100, 10, ""};
    EXPECT_EQ(add(3, records, 1), QUEL_E_BAD_PARAMETER) << "axis 0";
}

TEST_F(SoftwareController, AxisStatusFollowsTheBoundDrives) {
    auto status = BOUND(quel_read_axis_status_rtn);
    USHORT word = 0;
    EXPECT_EQ(status(3, 1, &word), QUEL_SUCCESS);
    EXPECT_EQ(status(3, 2, &word), QUEL_E_AXIS_MISSING);
    // The second argument is the axis to release, here the one held by device 30.
    EXPECT_EQ(BOUND(quel_remove_lumora_device)(3, 1), QUEL_SUCCESS);
    EXPECT_EQ(status(3, 1, &word), QUEL_E_AXIS_MISSING);
    // The axis has no drive any more, so a repeated removal finds nothing.
    EXPECT_EQ(BOUND(quel_remove_lumora_device)(3, 1), QUEL_E_AXIS_MISSING);
    // Sets the binding directly, because quel_add_lumora_device would refuse a device that is not
    // on the network.
    standin::driver::ChangeBoard(3, [](Board& board) { board.drives[2].axis = 4; });
    EXPECT_EQ(status(3, 4, &word), QUEL_E_AXIS_MISSING) << "its drive is off the network";
}

TEST_F(SoftwareController, StopsIntoTheResetState) {
    // Makes sure that the controller is out of its reset state first, so the bit seen at the end
    // comes from the stop.
    ASSERT_EQ(BOUND(quel_initialize_controller)(3, ""), QUEL_SUCCESS);
    EXPECT_EQ(BOUND(lumora_stop_controller)(3), QUEL_SUCCESS);
    EXPECT_TRUE(ReadStatusRegister(3) & QUEL_CSR_RESET_STATE);
}

TEST_F(Driver, AddsVirtualBoardsAtTheLowestFreeIdUntilAllAreTaken) {
    standin::driver::AddBoard({.id = 1});
    auto add = BOUND(quel_add_board);
    QuelBoardDescription description{};
    description.boardType = 32;
    BYTE id = 0;
    ASSERT_EQ(add(&id, &description), QUEL_SUCCESS);
    // ID 1 is taken, so 2 is the lowest free one.
    EXPECT_EQ(id, 2);
    EXPECT_TRUE(standin::driver::FindBoard(2)->isVirtual);
    EXPECT_EQ(standin::driver::FindBoard(2)->type, 32u);
    // Not one of the virtual models, so it is refused although IDs are free.
    description.boardType = 2989;
    EXPECT_EQ(add(&id, &description), QUEL_E_NOT_SUPPORTED);
    description.boardType = 71;
    // IDs 1 and 2 exist already, and these 30 boards fill the rest up to 32.
    for (int i = 3; i <= 32; ++i)
        ASSERT_EQ(add(&id, &description), QUEL_SUCCESS);
    // Cleared so that the refused call can be seen to leave it alone.
    id = 0;
    EXPECT_EQ(add(&id, &description), QUEL_E_BOARD_NOT_ANSWERING);
    EXPECT_EQ(id, 0);
    // Opens a gap in the middle; the next board must take 7, now the only free ID.
    EXPECT_EQ(BOUND(quel_remove_board)(7), QUEL_SUCCESS);
    EXPECT_FALSE(standin::driver::FindBoard(7));
    EXPECT_EQ(add(&id, &description), QUEL_SUCCESS);
    EXPECT_EQ(id, 7);
}

TEST_F(Driver, AddressArraysRoundTripInThirtyTwoSlots) {
    standin::driver::AddBoard({.id = 2, .type = 28, .ioBase = 0x3E0, .interrupt = 5});
    // One entry more than the 32 slots, so that a read with capacity 33 stays within the arrays.
    USHORT bases[33] = {}, second[33] = {}, interrupts[33] = {};
    ASSERT_EQ(BOUND(quel_read_addr_arrays)(bases, second, interrupts, 32), QUEL_SUCCESS);
    // Slot 1 belongs to board ID 2, since the slots count from 0.
    EXPECT_EQ(bases[1], 0x3E0);
    EXPECT_EQ(interrupts[1], 5);
    // Slot 4 belongs to ID 5, where no board exists; the arrays hold values for it all the same.
    bases[4] = 0x200;
    second[4] = 0x0BAD;
    // The write needs exactly 32 entries, and the next call repeats it with that number.
    EXPECT_EQ(BOUND(quel_write_addr_arrays)(bases, second, interrupts, 31), QUEL_E_BAD_PARAMETER);
    ASSERT_EQ(BOUND(quel_write_addr_arrays)(bases, second, interrupts, 32), QUEL_SUCCESS);
    USHORT again[3][33] = {};
    // A capacity of 33 is filled and answered with a warning; the entry past the last slot becomes
    // 0.
    EXPECT_EQ(BOUND(quel_read_addr_arrays)(again[0], again[1], again[2], 33), QUEL_W_LIST_SHORT);
    EXPECT_EQ(again[0][4], 0x200);
    EXPECT_EQ(again[1][4], 0x0BAD);
    EXPECT_EQ(again[0][32], 0);

    ULONG ioBases[32], sizes[32], irqs[32], types[32];
    ASSERT_EQ(BOUND(quel_get_resource_information)(ioBases, sizes, irqs, types, 32), QUEL_SUCCESS);
    EXPECT_EQ(ioBases[1], 0x3E0u);
    EXPECT_EQ(sizes[1], 8u);
    EXPECT_EQ(types[1], 28u);
    // The array holds 0x200 for this slot, but this function reports resources only for boards
    // that exist.
    EXPECT_EQ(ioBases[4], 0u) << "slot 5 holds no board";
}

TEST_F(Driver, InjectedFaultsFireByFunctionBoardAndCall) {
    standin::driver::AddBoard({.id = 1});
    standin::driver::AddBoard({.id = 2});
    // Meant for the second status read of board 2, so reads of board 1 in between must not count
    // towards it.
    standin::driver::InjectFault({.function = "quel_read_csr_rtn", .board = 2, .call = 2, .status = -70205});
    // No board is named, so it applies to whichever board is called, and being persistent it fires
    // again on later calls.
    standin::driver::InjectFault({.function = "quel_self_test", .status = -70600, .persistent = true});
    ReadStatusRegister(1);
    ReadStatusRegister(2);
    ReadStatusRegister(1);
    // The fault stops the call before its body, so this value must survive.
    USHORT csr = 7;
    EXPECT_EQ(BOUND(quel_read_csr_rtn)(2, &csr), QUEL_E_BOARD_LOST);
    EXPECT_EQ(csr, 7) << "a failed call does nothing";
    // The fault was not persistent, so the third read of board 2 succeeds again.
    ReadStatusRegister(2);
    // Board 9 does not exist, yet it gets the injected status, because faults are met before the
    // board is looked up.
    for (BYTE board : {1, 2, 9})
        EXPECT_EQ(BOUND(quel_self_test)(board), -70600);
    standin::driver::ClearFaults();
    EXPECT_EQ(BOUND(quel_self_test)(1), QUEL_SUCCESS);

    // The failed read is counted like the others: two reads of board 1 and three of board 2 make
    // five.
    EXPECT_EQ(standin::driver::CallCount("quel_read_csr_rtn"), 5u);
    EXPECT_EQ(standin::driver::CallCount("quel_read_csr_rtn", 2), 3u);
    const std::vector<standin::LibraryCall> calls = standin::driver::Calls();
    // Index 3 is the fourth driver call of this test, the faulted read; adding boards through the
    // test interface is not recorded.
    EXPECT_EQ(calls[3].status, QUEL_E_BOARD_LOST);
    EXPECT_EQ(calls.back().function, "quel_self_test");
}

} // namespace
