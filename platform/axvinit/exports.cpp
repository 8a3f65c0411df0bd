// The library's exported functions. Each is meant to run between AXVInit_Open and AXVInit_Close; a call
// outside that bracket still runs and is recorded.
#include "init_library.h"

#include <standin/kernel32.h>

#include <algorithm>
#include <string>

namespace axvinit {

namespace {

// Runs an export's body, noting when the bracket is not open.
template <class Body, class Describe = decltype(&NoArguments)>
LONG RunExport(const char* function, ULONG board, Body body, const Describe& describe = NoArguments) {
    return Run(
        function, board,
        [&] {
            if (TheLibrary().openDepth == 0)
                TheLibrary().unbracketed.push_back(function);
            return body();
        },
        describe);
}

} // namespace

} // namespace axvinit

using namespace axvinit;

// The bracket's calls answer nothing and meet no fault; they are recorded for the call log.
extern "C" void WINAPI AXVInit_Open() {
    std::lock_guard guard(TheLibrary().lock);
    ++TheLibrary().openDepth;
    ++TheLibrary().opens;
    TheLibrary().recorder.Record(__func__, -1, 0);
}

extern "C" void WINAPI AXVInit_Close() {
    std::lock_guard guard(TheLibrary().lock);
    if (TheLibrary().openDepth > 0)
        --TheLibrary().openDepth;
    ++TheLibrary().closes;
    TheLibrary().recorder.Record(__func__, -1, 0);
}

extern "C" LONG WINAPI AXVInit_GetBoardAttribute(ULONG board, ULONG index, ULONG attribute, ULONG* value) {
    LONG status = -1;
    return RunExport(
        __func__, board, [&] { return status = ReadAttribute(board, index, attribute, value); },
        [&] {
            return "index " + std::to_string(index) + ", attribute " + std::to_string(attribute) +
                   (status == 0 && value ? ": " + std::to_string(*value) : "");
        });
}

// Renames the settings of a category; the name must not be empty.
extern "C" LONG WINAPI AXVInit_SetResourceName(ULONG board, ULONG subId, ULONG category, LPCSTR name,
                                               ULONG length) {
    return RunExport(
        __func__, board,
        [&] {
            const std::string text = name ? name : "";
            TheLibrary().renames.push_back(
                {board, subId, category, text, length, TheLibrary().openDepth > 0});
            if (!HasController(board))
                return standin::axvinit::kUnknownBoard;
            return text.empty() || length == 0 ? standin::axvinit::kRefusedName : 0L;
        },
        [&] {
            return "category " + std::to_string(category) + " := \"" + std::string(name ? name : "") + "\"";
        });
}

extern "C" LONG WINAPI AXVInit_GetResourceString(ULONG board, ULONG axis, ULONG attribute, LPSTR buffer,
                                                 ULONG* size) {
    return RunExport(__func__, board, [&] {
        if (attribute != AXVINIT_AXIS_NAME)
            return standin::axvinit::kUnknownAttribute;
        std::string name;
        LONG status = ReadAxisName(board, axis, name);
        return status == 0 ? CopyOut(name, buffer, size) : status;
    });
}

// Board 0 applies the configuration of every board.
extern "C" LONG WINAPI AXVInit_ApplyBoardConfiguration(ULONG board) {
    return RunExport(__func__, board, [&] {
        TheLibrary().applied.push_back(board);
        ApplyMappedDevices(board);
        return 0L;
    });
}

static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);

// The exports that answer a status, and the service methods.
bool standin::axvinit::IsFunction(const std::string& name) {
    const auto named = [&](const char* function) { return name == function; };
    return (::axvinit::IsServiceMethod(name) ||
            std::any_of(std::begin(rows), std::end(rows),
                        [&](const ExportEntry& row) { return named(row.name); })) &&
           name != "AXVInit_Open" && name != "AXVInit_Close";
}
