// The initialization library's state: the bracket, the attributes written and saved per board, the
// names written but not saved, and the record of calls, under one lock.
#pragma once

#include <AXVInit.h>
#include <standin/axvinit.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace axvinit {

struct Library {
    std::recursive_mutex lock;
    int openDepth = 0;
    int opens = 0;
    int closes = 0;
    standin::CallRecorder recorder;
    std::vector<std::string> unbracketed;
    std::vector<standin::axvinit::ResourceRename> renames;
    std::vector<ULONG> applied;
    // Settable attributes by board, as written and not saved yet.
    std::map<ULONG, std::map<ULONG, ULONG>> written;
    std::map<ULONG, std::string> writtenNames; // the current settings set's new name, until saved
    std::map<ULONG, ULONG> reportedLongest;    // the longest name GetSettingsNameCount reported
};

Library& TheLibrary();

// One call of an export or a service method, under the library's lock: meets the injected faults
// and is recorded with its status.
class InitCall {
public:
    InitCall(const char* function, ULONG board);
    const std::optional<LONG>& Fault() const { return m_fault; }
    // Records the call; an observer also gets the text of its arguments.
    template <class Describe> LONG Answer(LONG status, const Describe& describe) {
        standin::CallRecorder& recorder = TheLibrary().recorder;
        return recorder.Record(m_function, static_cast<int>(m_board), status,
                               recorder.Observed() ? describe() : std::string(), m_fault.has_value());
    }

private:
    std::lock_guard<std::recursive_mutex> m_guard;
    const char* m_function;
    ULONG m_board;
    std::optional<LONG> m_fault;
};

// Describes a call without further arguments.
inline std::string NoArguments() {
    return {};
}

template <class Body, class Describe = decltype(&NoArguments)>
LONG Run(const char* function, ULONG board, Body body, const Describe& describe = NoArguments) {
    InitCall call(function, board);
    const LONG status = call.Fault() ? *call.Fault() : body();
    return call.Answer(status, describe);
}

// Whether the service object has a method of that name, as faults and the call log name them.
bool IsServiceMethod(const std::string& name);

// Board attributes, from the simulated machine and what was written.
LONG ReadAttribute(ULONG board, ULONG axis, ULONG attribute, ULONG* value);
LONG ReadAttributeList(ULONG board, ULONG attribute, std::vector<ULONG>& values);
LONG WriteAttribute(ULONG board, ULONG attribute, ULONG value);
LONG ReadAxisName(ULONG board, ULONG axis, std::string& name);

// The settable attributes are kept in the board's controller object: the attribute of the store that
// holds each.
inline constexpr std::pair<ULONG, ULONG> kStoredAttributes[] = {{AXVINIT_ENABLED, 0x58C0012A}};
// The stored value of a settable attribute, none when the object holds none.
std::optional<ULONG> StoredAttribute(ULONG board, ULONG attribute);
// Writes the attributes set since the last save into the controller object and commits them.
LONG SaveWrittenAttributes(ULONG board);

// Settings sets of the board's controller in the local configuration.
LONG SettingsNames(ULONG board, std::vector<std::string>& names);
LONG CurrentSettingsName(ULONG board, std::string& name);
LONG CheckNewSettingsName(ULONG board, const std::string& name);
LONG RenameCurrentSettings(ULONG board, const std::string& name);
LONG CopySettings(ULONG board, const std::string& source, const std::string& target);
bool HasController(ULONG board);
// Brings the driver's mapped boards in line with the mapped devices of the local configuration.
void ApplyMappedDevices(ULONG board);

// Copies text into a caller's buffer of *size bytes, cut to fit and terminated; *size becomes the
// text's length.
LONG CopyOut(const std::string& text, LPSTR buffer, ULONG* size);

} // namespace axvinit
