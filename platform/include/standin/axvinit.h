// Test interface of the initialization library stand-in (AXVInit.dll). The library answers board
// attributes from the simulated machine (standin/driver.h) and keeps the settings sets of each board in
// the local configuration of the store (standin/store.h): the settings sets its controller object
// contains, the current one being the controller's reference 0x20C00014. It records the calls of its
// exports made outside an AXVInit_Open/AXVInit_Close bracket, the renames and the applied boards.
#pragma once

#include <standin/faults.h>

#include <windows.h>

#include <string>
#include <vector>

namespace standin::axvinit {

// The library's statuses besides 0.
inline constexpr LONG kUnknownBoard = -30001;     // no controller of that board ID
inline constexpr LONG kUnknownAttribute = -30002; // no such attribute (of that axis)
inline constexpr LONG kRefusedName = -30003;      // empty, or the name of another settings set
inline constexpr LONG kNoSettings = -30004;       // no settings set of that name, or no current one
inline constexpr LONG kStoreFailure = -30005;     // the store failed
inline constexpr LONG kBadArgument = -30006;      // a missing output, or a buffer too small
inline constexpr LONG kReadOnly = -30007;         // the attribute cannot be set

// Forgets the calls, renames, settings written but not saved, saved settings, faults and the bracket.
void Reset();

// Every export and service method by name ("AXVInit_SetResourceName", "IAXVInitServices::CopySettings").
void InjectFault(const Fault& fault);
void ClearFaults();
std::vector<LibraryCall> Calls();
size_t CallCount(const std::string& function, int board = -1);
// Whether the library has an export or service method of that name.
bool IsFunction(const std::string& name);
// Tells the observer of every call of an export or service method as it returns, with its arguments;
// an empty one stops it.
void SetCallObserver(CallObserver observer);

// The bracket: how often it was opened and closed, and the exports called while it was not open.
int OpenCount();
int CloseCount();
std::vector<std::string> UnbracketedCalls();

// A rename through AXVInit_SetResourceName, as it was asked for.
struct ResourceRename {
    ULONG board;
    ULONG subId;
    ULONG category;
    std::string name;
    ULONG length;
    bool bracketed;
};
std::vector<ResourceRename> ResourceRenames();

// The boards AXVInit_ApplyBoardConfiguration was called for, in order.
std::vector<ULONG> AppliedBoards();

// References held on the service object.
LONG ServiceReferences();

} // namespace standin::axvinit
