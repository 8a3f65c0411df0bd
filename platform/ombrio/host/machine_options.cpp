/*
 * Hands the faults the user asked for to the three libraries and sets an observer on each
 * library's calls. Faults go in first, in the order driver, initialization library, store; the
 * first one refused ends the work before an observer is set. Afterwards each observed call is
 * turned into text and given to Report, which prints it as a fault, as a trace or not at all.
 */
#include "machine_options.h"

#include "fault_options.h"
#include "guid_text.h"

#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/store.h>

#include <cstdio>
#include <tuple>

namespace ombrio {

namespace {

// Characters from 0x80 up become a question mark, so the name "LÄB" prints as "L?B".
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text)
        narrow += static_cast<char>(c < 0x80 ? c : '?');
    return narrow;
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

// "quel_read_csr_rtn(board 1, register 0x20) -> 0"
std::string LibraryCallText(const standin::LibraryCall& call) {
    std::string text = call.function + "(";
    // A board of -1 means that the call concerns no board. The comma is written only if arguments
    // follow, so a call with a board alone reads "lumora_stop_controller(board 3) -> 0".
    if (call.board != -1)
        text += "board " + std::to_string(call.board) + (call.arguments.empty() ? "" : ", ");
    return text + call.arguments + ") -> " + std::to_string(call.status);
}

// "IobsObject::GetU32(local, {...}, 0x58C00015: 1) -> 0x00000000"
std::string StoreCallText(const standin::store::Call& call) {
    std::string text = call.method + "(" + (call.system.empty() ? std::string("local") : Narrow(call.system));
    // A null object and a zero attribute are left out, which shortens a commit to
    // "IobsConfiguration::Commit(local) -> ...".
    if (call.object != GUID_NULL)
        text += ", " + GuidText(call.object);
    if (call.attribute)
        text += ", " + Hex(call.attribute);
    if (!call.value.empty() && !call.injected)
        text += ": " + call.value;
    return text + ") -> " + Hex(static_cast<unsigned long>(call.result));
}

// The fault is tested first, so with tracing on a failed call is still printed once, as a fault.
void Report(std::ostream& out, bool trace, bool injected, const char* library, const std::string& call) {
    if (injected)
        out << "fault: " << library << " " << call << ", injected\n";
    else if (trace)
        out << "trace: " << library << " " << call << "\n";
}

} // namespace

bool UseMachineOptions(const MachineOptions& options, std::ostream& out, std::string* error) {
    using Inject = bool (*)(const std::string&, std::string*);
    const std::tuple<const char*, const std::vector<std::string>&, Inject> kinds[] = {
        {"--driver-fault", options.driverFaults, InjectDriverFault},
        {"--init-fault", options.initFaults, InjectInitFault},
        {"--store-fault", options.storeFaults, InjectStoreFault},
    };
    for (const auto& [option, faults, inject] : kinds)
        for (const std::string& fault : faults) {
            // The injector's reason gets the option and the fault as typed in front of it. Faults
            // accepted earlier stay injected.
            std::string why;
            if (!inject(fault, &why)) {
                if (error)
                    *error = std::string(option) + " " + fault + ": " + why;
                return false;
            }
        }
    const bool trace = options.trace;
    // The calls are described only when someone reads them.
    if (!trace && options.driverFaults.empty() && options.initFaults.empty() && options.storeFaults.empty())
        return true;
    // The observers outlive this call and hold `out` by reference, so the stream must exist for as
    // long as they are set; `trace` is copied, so `options` need not.
    standin::driver::SetCallObserver([&out, trace](const standin::LibraryCall& call) {
        Report(out, trace, call.injected, "driver", LibraryCallText(call));
    });
    standin::axvinit::SetCallObserver([&out, trace](const standin::LibraryCall& call) {
        Report(out, trace, call.injected, "init", LibraryCallText(call));
    });
    standin::store::SetCallObserver([&out, trace](const standin::store::Call& call) {
        Report(out, trace, call.injected, "store", StoreCallText(call));
    });
    return true;
}

} // namespace ombrio
