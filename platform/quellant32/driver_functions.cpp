// The driver's functions over the simulated machine. Each call first meets the injected faults, then
// finds its board (-70012 when none answers at that ID), and is logged with its status.
#include "simulation.h"

#include <Quellant32.h>
#include <standin/kernel32.h>

#include <algorithm>
#include <cstring>

namespace quellant {

namespace {

using standin::driver::Board;
using standin::driver::kSoftwareController;

// Lies outside the range of a BYTE, so it cannot be confused with a board ID passed by a caller.
constexpr int kNoBoard = -1;
constexpr ULONG kRevisions = 0x00010002; // bits 16-23 and 0-15 of board information 0x80C
// The board types that quel_add_board accepts.
constexpr ULONG kVirtualBoardModels[] = {28, 32, 34, 71};
constexpr ULONG kResourceSize = 8;

// One call of a driver function, under the simulation's lock.
class DriverCall {
public:
    // The guard is the first member and so is initialized first: the fault is looked up with the
    // lock already held. The lock stays until the object is destroyed, which covers the body and
    // the recording in Answer.
    DriverCall(const char* function, int board)
        : m_guard(TheSimulation().lock), m_function(function), m_board(board),
          m_fault(TheSimulation().recorder.TakeFault(function, board)) {}

    // The injected status, if a fault fires for this call.
    const std::optional<LONG>& Fault() const { return m_fault; }
    // Records the call; an observer also gets its arguments, with what it wrote when its body ran.
    template <class Describe> LONG Answer(LONG status, bool ran, const Describe& describe) {
        // The description is built only when somebody observes the calls, so describe functions
        // must not have effects that a call depends on.
        standin::CallRecorder& recorder = TheSimulation().recorder;
        return recorder.Record(m_function, m_board, status,
                               recorder.Observed() ? describe(ran) : std::string(), m_fault.has_value());
    }

    // The board this call is for, or null.
    BoardState* Board() {
        // The pointer leads into the simulation's board map and is good only while the entry
        // exists; quel_remove_board erases it from within its body.
        auto found = TheSimulation().boards.find(m_board);
        return found == TheSimulation().boards.end() ? nullptr : &found->second;
    }

private:
    // Must stay the first member, because members are initialized in the order of declaration and
    // TakeFault needs the lock. The mutex is recursive, so the same thread can take it again while
    // a call is running.
    std::lock_guard<std::recursive_mutex> m_guard;
    const char* m_function;
    int m_board;
    std::optional<LONG> m_fault;
};

// Describes a call without further arguments.
std::string NoArguments(bool) {
    return {};
}

// Runs the body for the call's board unless a fault fires or no board answers.
template <class Body, class Describe = decltype(&NoArguments)>
LONG OnBoard(const char* function, BYTE board, Body body, const Describe& describe = NoArguments) {
    // The fault comes before the board lookup, so an injected fault also fires for an ID where no
    // board exists. In both early exits the body does not run, and describe gets false so that it
    // does not report output values.
    DriverCall call(function, board);
    if (call.Fault())
        return call.Answer(*call.Fault(), false, describe);
    BoardState* state = call.Board();
    if (!state)
        return call.Answer(QUEL_E_BOARD_NOT_ANSWERING, false, describe);
    // The state may be gone after the body, as when the board removes itself, so nothing below may
    // use it.
    const LONG status = body(*state);
    return call.Answer(status, true, describe);
}

// Runs the body for a call of no board unless a fault fires.
template <class Body, class Describe = decltype(&NoArguments)>
LONG OnDriver(const char* function, Body body, const Describe& describe = NoArguments) {
    // The call is recorded under kNoBoard, and there is no board lookup that could refuse it.
    DriverCall call(function, kNoBoard);
    if (call.Fault())
        return call.Answer(*call.Fault(), false, describe);
    const LONG status = body();
    return call.Answer(status, true, describe);
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

// Descriptions are also built for refused calls, so a null string from the caller has to be
// printable.
std::string Quoted(LPCSTR text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// "name value" when the call ran and wrote the value.
template <class Value> std::string Wrote(bool ran, const char* name, const Value* value) {
    // The flag tells that the body was entered, not that it accepted its arguments; a null pointer
    // that the body refused still arrives here and must not be read.
    return ran && value ? std::string(name) + " " + Hex(static_cast<unsigned long>(*value)) : std::string();
}

bool IsSoftwareController(const BoardState& state) {
    return state.board.type == kSoftwareController;
}

// Unbound drives have axis 0, so asking for axis 0 would return one of them. Callers rule 0 out
// before they ask.
standin::driver::Drive* DriveAt(BoardState& state, int axis) {
    for (standin::driver::Drive& drive : state.board.drives)
        if (drive.axis == axis)
            return &drive;
    return nullptr;
}

// Advances a running save or restore of the defaults by one status read.
void AdvanceDefaults(BoardState& state) {
    // A count of 0 means that nothing is running. With defaultsReads 3 the reads take the count to
    // 2, 1 and 0, and the third one sets the done bit and posts the outcome as the pending error.
    // Later reads stop at the first test, so the bit stays set until the next start.
    if (state.defaultsReadsLeft == 0 || --state.defaultsReadsLeft > 0)
        return;
    state.board.statusRegister |= QUEL_CSR_DEFAULTS_DONE;
    state.board.pendingError = state.board.defaultsError;
}

// Saving and restoring both begin here. Clearing the done bit lets the caller tell this
// operation's end from that of an earlier one, and a start during a running operation begins the
// count again.
LONG StartDefaults(BoardState& state) {
    state.board.statusRegister &= static_cast<USHORT>(~QUEL_CSR_DEFAULTS_DONE);
    state.defaultsReadsLeft = state.board.defaultsReads;
    return QUEL_SUCCESS;
}

// A level of 4 gives 4 << 24 | 0x00010002 = 0x04010002. An ID that is not known leaves the value
// as it was.
LONG BoardInformation(const Board& board, ULONG infoId, ULONG* value) {
    // Values given with the board come first, so a setup can also override the level, family or
    // axis count computed below.
    if (auto given = board.information.find(infoId); given != board.information.end())
        *value = given->second;
    else if (infoId == QUEL_INFO_BOARD_LEVEL)
        *value = board.level << 24 | kRevisions;
    else if (infoId == QUEL_INFO_DRIVER_FAMILY)
        *value = board.family;
    else if (infoId == QUEL_INFO_AXIS_COUNT)
        *value = static_cast<ULONG>(standin::driver::AxisCount(board));
    else
        return QUEL_E_BAD_PARAMETER;
    return QUEL_SUCCESS;
}

LONG AxisStatus(BoardState& state, BYTE resourceId) {
    // Resource IDs that name no axis give -1, which matches no axis number that CheckBoard
    // accepts, so they end as a missing axis.
    const int axis = AxisOfResource(resourceId);
    if (IsSoftwareController(state)) {
        // Axis 0 is kept from DriveAt, where it would find an unbound drive.
        const standin::driver::Drive* drive = axis > 0 ? DriveAt(state, axis) : nullptr;
        // A binding alone is not enough: a drive that is off the network leaves its axis missing.
        return drive && drive->present ? QUEL_SUCCESS : QUEL_E_AXIS_MISSING;
    }
    for (const standin::driver::Axis& present : state.board.axes)
        if (present.number == axis)
            return present.status;
    return QUEL_E_AXIS_MISSING;
}

// The text of a status as the driver describes it.
std::string Description(LONG code, USHORT commandId, USHORT resourceId) {
    std::string text = "Error " + std::to_string(code) + ": " + ErrorText(code);
    // One nonzero ID is enough to append both, so command 0x12 with resource 3 ends in "(command
    // 0x0012, resource 0x03)".
    if (commandId || resourceId) {
        char ids[64];
        // Two 16-bit IDs give at most 34 characters and the terminator, which fits the buffer.
        std::snprintf(ids, sizeof ids, " (command 0x%04X, resource 0x%02X)", commandId, resourceId);
        text += ids;
    }
    return text;
}

// A drive that is listed but off the network does not count as found.
bool Found(const BoardState& state, const LumoraDeviceRecord& record) {
    return std::any_of(state.board.drives.begin(), state.board.drives.end(), [&](const auto& drive) {
        return drive.present && drive.type == record.deviceType && drive.id == record.deviceId;
    });
}

// Every record names a drive device on the network and an axis that no other device keeps.
LONG CheckDeviceRecords(BoardState& state, const LumoraDeviceRecord* devices, ULONG count) {
    // Changes nothing, so the caller can refuse the whole list before the first binding is made.
    for (ULONG i = 0; i < count; ++i) {
        const LumoraDeviceRecord& record = devices[i];
        // Must come before DriveAt, because axis 0 would match an unbound drive there.
        if (record.axis < 1 || record.axis > 30)
            return QUEL_E_BAD_PARAMETER;
        if (!Found(state, record))
            return QUEL_E_NO_DEVICE;
        const standin::driver::Drive* holder = DriveAt(state, record.axis);
        // A device may be bound again to the axis it already has. Axes are compared with the
        // bindings before the call, so one list cannot exchange the axes of two devices: the first
        // record already meets the other device as holder.
        if (holder && (holder->type != record.deviceType || holder->id != record.deviceId))
            return QUEL_E_AXIS_IN_USE;
        // Two records for the same free axis would both pass the holder test, since neither is
        // bound yet; comparing with the earlier records catches the second.
        for (ULONG j = 0; j < i; ++j)
            if (devices[j].axis == record.axis)
                return QUEL_E_AXIS_IN_USE;
    }
    return QUEL_SUCCESS;
}

void BindDevice(BoardState& state, const LumoraDeviceRecord& record) {
    for (standin::driver::Drive& drive : state.board.drives)
        if (drive.type == record.deviceType && drive.id == record.deviceId) {
            // Overwriting the axis moves a device that was bound elsewhere, and its former axis
            // becomes free.
            drive.axis = record.axis;
            // A null name is stored as an empty one.
            drive.name = record.name ? record.name : "";
        }
}

// Gives the lowest free ID from 1 to 32, or nothing when the slots are full.
std::optional<int> FreeBoardId() {
    for (int id = 1; id <= standin::driver::kBoardSlots; ++id)
        if (!TheSimulation().boards.count(id))
            return id;
    return std::nullopt;
}

} // namespace

} // namespace quellant

using namespace quellant;

extern "C" LONG WINAPI quel_read_csr_rtn(BYTE board, USHORT* status) {
    // The name is taken here because inside the lambda __func__ would name the lambda's call
    // operator. Faults and the call record go by this name.
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            // Refused before the defaults advance, so a call with a null pointer does not count as
            // a status read.
            if (!status)
                return QUEL_E_BAD_PARAMETER;
            // Comes before the copy, so the read that completes an operation already shows the
            // done bit.
            AdvanceDefaults(state);
            *status = state.board.statusRegister;
            // The word is written even when the board's status is a warning or an error; callers
            // get both.
            return state.board.statusRead;
        },
        [&](bool ran) { return Wrote(ran, "register", status); });
}

extern "C" LONG WINAPI quel_get_motion_board_info(BYTE board, ULONG infoId, ULONG* value) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            // BoardInformation writes through the pointer without a test of its own.
            return value ? BoardInformation(state.board, infoId, value) : QUEL_E_BAD_PARAMETER;
        },
        [&](bool ran) { return "info " + Hex(infoId) + (ran ? ", " + Wrote(ran, "value", value) : ""); });
}

extern "C" LONG WINAPI quel_get_error_description(ULONG type, LONG code, USHORT commandId, USHORT resourceId,
                                                  LPSTR buffer, ULONG* size) {
    return OnDriver(
        __func__,
        [&] {
            // A null buffer asks for the length alone. A buffer with size 0 is refused, because
            // there is no room for the terminator and *size - 1 below would wrap around to a huge
            // length.
            if ((type != 0 && type != QUEL_DESCRIBE_STATUS) || !size || (buffer && *size == 0))
                return QUEL_E_BAD_PARAMETER;
            const std::string text = Description(code, commandId, resourceId);
            if (buffer) {
                // One byte is kept for the terminator: a size of 8 copies 7 characters. The size
                // returned is the full length without the terminator, so a caller can notice a cut
                // text and must add 1 when allocating.
                const size_t length = std::min<size_t>(text.size(), *size - 1);
                std::memcpy(buffer, text.data(), length);
                buffer[length] = 0;
            }
            *size = static_cast<ULONG>(text.size());
            return QUEL_SUCCESS;
        },
        [&](bool) { return "type " + std::to_string(type) + ", code " + std::to_string(code); });
}

extern "C" LONG WINAPI quel_read_error_msg_rtn(BYTE board, USHORT* commandId, USHORT* resourceId,
                                               LONG* errorCode) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            if (!commandId || !resourceId || !errorCode)
                return QUEL_E_BAD_PARAMETER;
            *commandId = state.board.pendingError.commandId;
            *resourceId = state.board.pendingError.resourceId;
            *errorCode = state.board.pendingError.code;
            // Reading consumes the error: the next read succeeds with code 0. A call refused above
            // for a null pointer leaves the error pending.
            state.board.pendingError = {};
            return QUEL_SUCCESS;
        },
        [&](bool ran) {
            // A refused call comes here with ran set as well, so errorCode is tested before it is
            // read; Wrote does the same for the other two.
            return ran && errorCode
                       ? "error " + std::to_string(*errorCode) + ", " + Wrote(ran, "command", commandId) +
                             ", " + Wrote(ran, "resource", resourceId)
                       : std::string();
        });
}

extern "C" LONG WINAPI quel_read_axis_status_rtn(BYTE board, BYTE resourceId, USHORT* status) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            if (!status)
                return QUEL_E_BAD_PARAMETER;
            // The word is 0 for a missing axis and 1 for other answers, so an axis with a warning
            // still counts as present while the warning itself is returned.
            const LONG answer = AxisStatus(state, resourceId);
            *status = answer == QUEL_E_AXIS_MISSING ? 0 : 1;
            return answer;
        },
        [&](bool) { return "resource " + Hex(resourceId); });
}

// An initialization takes the controller out of its reset state; the same settings again change nothing.
extern "C" LONG WINAPI quel_initialize_controller(BYTE board, LPCSTR settingsName) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            // Null is refused, but an empty name is a valid request that initializes each time.
            if (!settingsName)
                return QUEL_E_BAD_PARAMETER;
            // The reset bit alone decides whether the controller is running; lastSettings may
            // still hold a name from before a stop.
            const bool running = !(state.board.statusRegister & QUEL_CSR_RESET_STATE);
            // Needs a running controller and a name equal to the last one. "Default" twice in a
            // row gives the warning the second time, but after a stop or reset it initializes
            // again.
            if (running && *settingsName && state.lastSettings == settingsName)
                return QUEL_W_SETTINGS_UNCHANGED;
            state.board.statusRegister &= static_cast<USHORT>(~QUEL_CSR_RESET_STATE);
            state.lastSettings = settingsName;
            return QUEL_SUCCESS;
        },
        [&](bool) { return "settings " + Quoted(settingsName); });
}

// Returns at once; the caller polls quel_read_csr_rtn until the done bit appears and then reads
// the pending error for the outcome.
extern "C" LONG WINAPI quel_save_defaults(BYTE board) {
    return OnBoard(__func__, board, StartDefaults);
}

extern "C" LONG WINAPI quel_reset_defaults(BYTE board) {
    return OnBoard(__func__, board, StartDefaults);
}

// Succeeds for a board that is there; other outcomes are produced by injecting a fault.
extern "C" LONG WINAPI quel_self_test(BYTE board) {
    return OnBoard(__func__, board, [](BoardState&) { return QUEL_SUCCESS; });
}

extern "C" LONG WINAPI quel_flush_rdb(BYTE board) {
    return OnBoard(__func__, board, [](BoardState& state) {
        // Clears the return data bit and leaves the other bits of the register as they are.
        state.board.statusRegister &= static_cast<USHORT>(~QUEL_CSR_RETURN_DATA);
        return QUEL_SUCCESS;
    });
}

// A stopped software controller is back in its power-up reset state.
extern "C" LONG WINAPI lumora_stop_controller(BYTE board) {
    return OnBoard(__func__, board, [](BoardState& state) {
        if (!IsSoftwareController(state))
            return QUEL_E_NOT_SUPPORTED;
        // lastSettings is kept, but with the reset bit set the next initialization runs in full
        // even under the same name.
        state.board.statusRegister |= QUEL_CSR_RESET_STATE;
        return QUEL_SUCCESS;
    });
}

extern "C" LONG WINAPI quel_remove_board(BYTE board) {
    return OnBoard(__func__, board, [&](BoardState&) {
        // Destroys the state that the body was handed, so the parameter stays unnamed and nothing
        // may use it afterwards. The address arrays are not touched: quel_read_addr_arrays still
        // gives the slot's values, while quel_get_resource_information reports zeros for it.
        TheSimulation().boards.erase(board);
        return QUEL_SUCCESS;
    });
}

extern "C" LONG WINAPI quel_reset_Q624(BYTE board) {
    return OnBoard(__func__, board, [](BoardState& state) {
        state.board.statusRegister |= QUEL_CSR_RESET_STATE;
        state.lastSettings.clear();
        return QUEL_SUCCESS;
    });
}

// Adds a virtual controller of one of the virtual models at the lowest free board ID.
extern "C" LONG WINAPI quel_add_board(BYTE* newBoard, QuelBoardDescription* description) {
    // Runs as a call of no board, because the ID is a result here and not an argument.
    return OnDriver(
        __func__,
        [&] {
            if (!newBoard || !description)
                return QUEL_E_BAD_PARAMETER;
            if (std::find(std::begin(kVirtualBoardModels), std::end(kVirtualBoardModels),
                          description->boardType) == std::end(kVirtualBoardModels))
                return QUEL_E_NOT_SUPPORTED;
            std::optional<int> id = FreeBoardId();
            // With the 32 IDs taken, the status is the one for a board that does not answer, and
            // *newBoard is left unchanged.
            if (!id)
                return QUEL_E_BOARD_NOT_ANSWERING;
            Board board;
            board.id = *id;
            board.type = description->boardType;
            board.isVirtual = true;
            // Fields that are not set above keep the defaults of Board, and the new state starts
            // without earlier settings or a running operation.
            TheSimulation().boards[*id] = BoardState{board};
            *newBoard = static_cast<BYTE>(*id);
            return QUEL_SUCCESS;
        },
        [&](bool ran) {
            return (description ? "type " + std::to_string(description->boardType)
                                : std::string("no description")) +
                   (ran && newBoard ? ", board " + std::to_string(*newBoard) : "");
        });
}

// Binds drive devices of the network to axes, all or none.
extern "C" LONG WINAPI quel_add_lumora_device(BYTE board, LumoraDeviceRecord* devices, ULONG count) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            if (!IsSoftwareController(state))
                return QUEL_E_NOT_SUPPORTED;
            // A null list is accepted with a count of 0, which then succeeds without binding
            // anything.
            if ((!devices && count) || count > 30)
                return QUEL_E_BAD_PARAMETER;
            // The whole list is checked before the loop below changes the first drive, which makes
            // the call all or none.
            if (LONG status = CheckDeviceRecords(state, devices, count); status != QUEL_SUCCESS)
                return status;
            for (ULONG i = 0; i < count; ++i)
                BindDevice(state, devices[i]);
            return QUEL_SUCCESS;
        },
        [&](bool) {
            std::string text = std::to_string(count) + " devices";
            // A refused call is described too, so the list may be null or its count far too large;
            // the limit of 30 matches the one in the body.
            for (ULONG i = 0; devices && i < count && i < 30; ++i)
                text += ", " + std::to_string(devices[i].deviceType) + "/" +
                        std::to_string(devices[i].deviceId) + " on axis " + std::to_string(devices[i].axis);
            return text;
        });
}

// Unbinds the drive device of an axis.
extern "C" LONG WINAPI quel_remove_lumora_device(BYTE board, BYTE device) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            if (!IsSoftwareController(state))
                return QUEL_E_NOT_SUPPORTED;
            // The argument is an axis number, not a device ID. Axis 0 is turned away because
            // DriveAt would return an unbound drive for it.
            standin::driver::Drive* drive = device ? DriveAt(state, device) : nullptr;
            if (!drive)
                return QUEL_E_AXIS_MISSING;
            // The drive stays in the board's list, so if it is present it appears again among the
            // unbound devices.
            drive->axis = 0;
            return QUEL_SUCCESS;
        },
        [&](bool) { return "axis " + std::to_string(device); });
}

// The drive devices on the network that are bound to no axis yet, in the order they were found; *value
// gets how many there are.
extern "C" LONG WINAPI quel_get_lumora_device_list(BYTE board, ULONG kind, ULONG* value,
                                                   LumoraDeviceListEntry* devices, ULONG* count) {
    return OnBoard(
        __func__, board,
        [&](BoardState& state) {
            if (!IsSoftwareController(state))
                return QUEL_E_NOT_SUPPORTED;
            // *count is the capacity on entry. A null array is accepted with a capacity of 0,
            // which lets a caller ask for the number alone through value.
            if (kind != 1 || !count || (!devices && *count))
                return QUEL_E_BAD_PARAMETER;
            const auto unbound = [](const standin::driver::Drive& drive) {
                return drive.present && !drive.axis;
            };
            ULONG found = 0;
            // Entries stop at the capacity while the count below covers all unbound drives: with
            // three of them and a capacity of 1, *count becomes 1 and *value 3.
            for (const standin::driver::Drive& drive : state.board.drives)
                if (unbound(drive) && found < *count)
                    devices[found++] = {drive.type, drive.id};
            const auto available =
                std::count_if(state.board.drives.begin(), state.board.drives.end(), unbound);
            if (value)
                *value = static_cast<ULONG>(available);
            *count = found;
            return QUEL_SUCCESS;
        },
        [&](bool ran) {
            return "kind " + std::to_string(kind) + (ran ? ", " + Wrote(ran, "count", count) : "");
        });
}

extern "C" LONG WINAPI quel_get_resource_information(ULONG* ioBases, ULONG* ioSizes, ULONG* interrupts,
                                                     ULONG* boardTypes, ULONG capacity) {
    return OnDriver(__func__, [&] {
        if (!ioBases || !ioSizes || !interrupts || !boardTypes)
            return QUEL_E_BAD_PARAMETER;
        const auto& arrays = TheSimulation().addressArrays;
        const auto& boards = TheSimulation().boards;
        for (ULONG i = 0; i < capacity; ++i) {
            // Slot i belongs to board ID i + 1. Slots from 32 on are treated as empty without a
            // lookup, and since the array reads below happen only for a present board, their index
            // stays below 32.
            auto used =
                i < standin::driver::kBoardSlots ? boards.find(static_cast<int>(i) + 1) : boards.end();
            const bool present = used != boards.end();
            ioBases[i] = present ? arrays[0][i] : 0;
            // A board without an I/O base reports a size of 0.
            ioSizes[i] = present && arrays[0][i] ? kResourceSize : 0;
            interrupts[i] = present ? arrays[2][i] : 0;
            boardTypes[i] = present ? used->second.board.type : 0;
        }
        // A larger capacity is no error: the extra entries have been filled with zeros, and the
        // warning tells that the list is shorter than asked for.
        return capacity > standin::driver::kBoardSlots ? QUEL_W_LIST_SHORT : QUEL_SUCCESS;
    });
}

extern "C" LONG WINAPI quel_read_addr_arrays(USHORT* ioBases, USHORT* second, USHORT* interrupts,
                                             ULONG capacity) {
    return OnDriver(__func__, [&] {
        if (!ioBases || !second || !interrupts)
            return QUEL_E_BAD_PARAMETER;
        USHORT* targets[] = {ioBases, second, interrupts};
        // The slots are given as stored, whether or not a board exists at that ID. A capacity
        // below 32 returns just the first slots.
        for (int a = 0; a < 3; ++a)
            for (ULONG i = 0; i < capacity; ++i)
                targets[a][i] = i < standin::driver::kBoardSlots ? TheSimulation().addressArrays[a][i] : 0;
        return capacity > standin::driver::kBoardSlots ? QUEL_W_LIST_SHORT : QUEL_SUCCESS;
    });
}

// Writes all 32 slots at once.
extern "C" LONG WINAPI quel_write_addr_arrays(USHORT* ioBases, USHORT* second, USHORT* interrupts,
                                              ULONG capacity) {
    return OnDriver(__func__, [&] {
        // Reading accepts other capacities, but writing replaces whole arrays and so needs exactly
        // 32 entries.
        if (!ioBases || !second || !interrupts || capacity != standin::driver::kBoardSlots)
            return QUEL_E_BAD_PARAMETER;
        const USHORT* sources[] = {ioBases, second, interrupts};
        for (int a = 0; a < 3; ++a)
            std::copy(sources[a], sources[a] + capacity, TheSimulation().addressArrays[a].begin());
        return QUEL_SUCCESS;
    });
}

// The same rows feed the export table and IsFunction, so a function listed in exports.inc is known
// to both.
static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);

bool standin::driver::IsFunction(const std::string& name) {
    return std::any_of(std::begin(rows), std::end(rows),
                       [&](const ExportEntry& row) { return name == row.name; });
}
