// The host's options for the libraries below the module: the failures of the driver, of the
// initialization library and of the store the user asks for, and the trace of the driver's, the
// initialization library's and the store's calls.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ombrio {

struct MachineOptions {
    std::vector<std::string> driverFaults; // --driver-fault FUNCTION=STATUS[,board=ID][,call=N][,every]
    std::vector<std::string> initFaults;   // --init-fault FUNCTION=STATUS[,board=ID][,call=N][,every]
    std::vector<std::string> storeFaults;  // --store-fault OPERATION=HRESULT[,object=ID][,call=N][,every]
    bool trace = false;                    // --trace
};

// Injects the faults asked for and prints to `out` every call a fault failed and, with --trace, every call of
// the three libraries as it returns. False, with the reason in *error, when a fault is none the libraries can
// inject.
bool UseMachineOptions(const MachineOptions& options, std::ostream& out, std::string* error);

} // namespace ombrio
