// Test and host interface of the motion driver stand-in (Quellant32.dll): the simulated machine's
// controllers, the machine file the host loads, injected failures and the call log.
//
// A test sets its boards up in a few lines:
//   standin::driver::Reset();
//   standin::driver::AddBoard({.id = 1, .type = 31});
//   standin::driver::AddBoard({.id = 3, .type = 99, .axes = {{.number = 1}},
//                              .drives = {{.type = 2001, .id = 7, .axis = 1, .name = "X"}}});
//   standin::driver::InjectFault({.function = "quel_read_csr_rtn", .board = 3, .status = -70205});
// (the Fault and the call log are those of standin/faults.h).
#pragma once

#include <standin/faults.h>

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace standin::driver {

inline constexpr int kBoardSlots = 32;           // board IDs 1 to 32
inline constexpr ULONG kSoftwareController = 99; // the board type code of a software controller

// What the firmware check (QuelDown.dll) finds on a board.
enum class Firmware { Current, UpdateAdvised, UpdateRequired, Wrong };

// An axis of a controller: its number (0 to 30) and what reading its status answers (0, or a driver
// status such as -70072, which still counts as present). A software controller's axes are its bound
// drives instead.
struct Axis {
    int number = 1;
    LONG status = 0;
    // What the initialization library reports of the axis by attribute number (its resource pairings);
    // 0 for any other of those attributes.
    std::map<ULONG, ULONG> attributes{};
};

// A drive device that a software controller has found on its network; bound to an axis (1 to 30)
// when axis is not 0. A bound drive that is no longer on the network (present false) leaves its axis
// missing.
struct Drive {
    ULONG type = 2001;
    ULONG id = 1;
    int axis = 0;
    std::string name{};
    bool present = true;
};

// A stored object the machine file places: its store class, the attribute that numbers it (0 for
// none) with its number, and its name.
struct StoredObject {
    GUID cls{};
    ULONG numberAttribute = 0;
    int number = 0;
    std::string name{};
};

// An axis of a settings set: on a plug-in board a settings container of that kind holding the axis's
// ten settings, on a software controller an axis object (of the family's axis class unless another is
// given) holding its trajectory and control-loop settings.
struct SettingsAxis {
    int number = 1;
    std::string name{};
    ULONG containerKind = 0;
    std::optional<GUID> axisClass{};
};

// A settings set of a controller: the members of its list of axis objects, in order, each an axis or
// a settings object the set holds directly in an axis's place.
using SettingsMember = std::variant<SettingsAxis, StoredObject>;
struct SettingsSet {
    std::string name{};
    bool current = false;
    std::vector<SettingsMember> members{};
};

// An object the controller's object references by a reference attribute of its own.
struct ControllerReference {
    ULONG attribute = 0;
    StoredObject object{};
};

// What the host's demo configuration stores of a controller besides its name.
struct StoredController {
    // None: a settings set "Default" with the board's axes, its current one, and an empty "Spare".
    std::optional<std::vector<SettingsSet>> settingsSets{};
    bool typeStored = true; // false: the object holds no board type code
    bool enabled = true;    // the initialization library's controller-enabled flag
    std::vector<ControllerReference> references{};
};

// A pending error of the controller (quel_read_error_msg_rtn); code 0 is none.
struct ControllerError {
    LONG code = 0;
    USHORT commandId = 0;
    USHORT resourceId = 0;
};

// A controller of the machine, as it answers the driver.
struct Board {
    int id = 1;                           // 1 to 32
    ULONG type = 31;                      // board type code; 99 for a software controller
    std::string name{};                   // the name the host's demo configuration gives it
    ULONG family = 1000;                  // driver family, 1000 or 3000 (board information 0x820)
    ULONG level = 5;                      // bits 24-31 of board information 0x80C
    std::map<ULONG, ULONG> information{}; // further board information values by id
    Firmware firmware = Firmware::Current;
    bool isVirtual = false;       // a virtual board: no hardware behind it
    USHORT statusRegister = 0x20; // starts in the power-up reset state
    LONG statusRead = 0;          // what reading the status register answers
    std::vector<Axis> axes{};
    std::vector<Drive> drives{};     // software controllers only
    std::optional<ULONG> kind{};     // the initialization library's device kind; none chooses 9 for
                                     // a software controller and 5 for any other
    ULONG axisLimit = 0;             // the highest axis number; 0 chooses 8, or the highest axis
    bool memoryManager = false;      // an onboard memory manager is there
    int defaultsReads = 2;           // status reads until saving or restoring defaults finishes
    ControllerError defaultsError{}; // the pending error left when it finishes
    ControllerError pendingError{};
    USHORT ioBase = 0; // resource address arrays
    USHORT interrupt = 0;
    bool mapped = false; // stands for a controller of a remote system
    // Board attributes whose reads the initialization library answers with a failing status.
    std::map<ULONG, LONG> failingAttributes{};
    StoredController stored{};
};

// A controller of a remote system: the board it is to the driver once it is mapped, and its stored
// remote state (0x5AC00011).
struct RemoteController {
    Board board{};
    LONG state = 0;
};
struct RemoteSystem {
    std::string name{};
    std::vector<RemoteController> controllers{};
    // The SHA-256 digest (64 hexadecimal digits) of the password the system's reboot needs; empty for a
    // system that needs none. The host keeps the digest, never the password.
    std::string passwordDigest{};
};

// A device of the local configuration that stands for a controller of a remote system under a local
// board ID of its own, as Map to local machine leaves it.
struct MappedDevice {
    int id = 1; // the local board ID, 1 to 32
    std::string system{};
    int controller = 1; // the remote controller's board ID
    std::string name{}; // empty: "NAME on SYSTEM (ID)", as the mapping names it
    bool typeStored = true;
};

// A machine as its file describes it.
struct Machine {
    std::vector<Board> boards{};
    std::map<LONG, std::string> errorTexts{}; // the driver's own texts of these status codes
    std::vector<RemoteSystem> remoteSystems{};
    std::vector<MappedDevice> mappedDevices{};
};

// ---- The simulated machine --------------------------------------------------------------------
// Forgets every board, fault, error text and log entry.
void Reset();
// Adds the board (replacing one of the same ID); false when its description is inconsistent (the
// reason in *error).
bool AddBoard(const Board& board, std::string* error = nullptr);
// Puts the machine's boards, error texts and remote controllers in place of the current ones; false,
// changing nothing, when a board is inconsistent.
bool SetUpMachine(const Machine& machine, std::string* error = nullptr);
// The board as the driver sees it now, or nothing when no board answers at that ID.
std::optional<Board> FindBoard(int id);
std::vector<Board> Boards();
// The number of axes of a board: its axes, or a software controller's bound drives.
int AxisCount(const Board& board);
// Whether the driver has a function of that name.
bool IsFunction(const std::string& name);
// Changes a board that is there (status register, pending error, drives, ...); false when none is.
bool ChangeBoard(int id, const std::function<void(Board&)>& change);
void RemoveBoard(int id);
// An error text of the driver's description table (quel_get_error_description), in place of the
// driver's own text of that code.
void SetErrorText(LONG code, const std::string& text);

// The remote controller of that board ID of the system (its name in any case) that the machine set
// up, or nothing.
std::optional<Board> FindRemoteBoard(const std::string& system, int id);

// ---- The machine file -------------------------------------------------------------------------
// Reads a machine file (a Windows path, XML; its format and limits are in the README). A malformed,
// inconsistent or too large file gives nothing, with the reason ("file:line: field: what") in *error.
std::optional<Machine> ReadMachineFile(const std::string& windowsPath, std::string* error);

// ---- Injected failures and the call log -------------------------------------------------------
// Any of the driver's functions, by name.
void InjectFault(const Fault& fault);
void ClearFaults();
std::vector<LibraryCall> Calls();
size_t CallCount(const std::string& function, int board = -1);
void ClearCalls();
// Tells the observer of every driver call as it returns, with its arguments; an empty one stops it.
void SetCallObserver(CallObserver observer);

} // namespace standin::driver
