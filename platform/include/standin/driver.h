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
    ULONG kind = 0;                  // the initialization library's device kind; 0 chooses 9 for a
                                     // software controller and 5 for any other
    ULONG axisLimit = 0;             // the highest axis number; 0 chooses 8, or the highest axis
    bool memoryManager = false;      // an onboard memory manager is there
    int defaultsReads = 2;           // status reads until saving or restoring defaults finishes
    ControllerError defaultsError{}; // the pending error left when it finishes
    ControllerError pendingError{};
    USHORT ioBase = 0; // resource address arrays
    USHORT interrupt = 0;
    bool mapped = false; // stands for a controller of a remote system
};

// A controller of a remote system, as the host's demo configuration stores it.
struct RemoteController {
    int id = 1;
    ULONG type = 31;
    std::string name{};
    int axes = 0;
    LONG state = 0; // the stored remote state (0x5AC00011)
};
struct RemoteSystem {
    std::string name{};
    std::vector<RemoteController> controllers{};
    // The SHA-256 digest (64 hexadecimal digits) of the password the system's reboot needs; empty for a
    // system that needs none. The host keeps the digest, never the password.
    std::string passwordDigest{};
};

// A machine as its file describes it.
struct Machine {
    std::vector<Board> boards{};
    std::map<LONG, std::string> errorTexts{}; // the driver's own texts of these status codes
    std::vector<RemoteSystem> remoteSystems{};
};

// ---- The simulated machine --------------------------------------------------------------------
// Forgets every board, fault, error text and log entry.
void Reset();
// Adds the board (replacing one of the same ID); false when its description is inconsistent (the
// reason in *error).
bool AddBoard(const Board& board, std::string* error = nullptr);
// Puts the machine's boards and error texts in place of the current ones; false, changing nothing,
// when a board is inconsistent.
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

// ---- The machine file -------------------------------------------------------------------------
// Reads a machine file (a Windows path, XML; its format is in the README). A malformed or inconsistent
// file gives nothing, with the reason ("file:line: field: what") in *error.
std::optional<Machine> ReadMachineFile(const std::string& windowsPath, std::string* error);

// ---- Injected failures and the call log -------------------------------------------------------
// Any of the driver's functions, by name.
void InjectFault(const Fault& fault);
void ClearFaults();
std::vector<LibraryCall> Calls();
size_t CallCount(const std::string& function, int board = -1);
void ClearCalls();

} // namespace standin::driver
