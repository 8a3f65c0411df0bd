// The driver's descriptions of its status codes.
#include "simulation.h"

#include <Quellant32.h>

namespace quellant {

namespace {

// One row of the fallback table, which is searched when the simulation holds no text of its own
// for a code.
struct ErrorDescription {
    LONG code;
    const char* text;
};

// Each code appears once. The search takes the first row that matches, so a second row for the
// same code would never be returned.
constexpr ErrorDescription kDescriptions[] = {
    {QUEL_E_BAD_PARAMETER, "A parameter of the driver call is missing or out of range."},
    {QUEL_E_NOT_SUPPORTED, "The controller does not support this operation."},
    {QUEL_E_BOARD_NOT_ANSWERING, "The controller does not respond. Check that it is installed and powered."},
    {QUEL_W_LIST_SHORT, "The driver returned fewer entries than requested."},
    {QUEL_W_AXIS_NOT_INITIALIZED, "The axis has not been initialized."},
    {QUEL_W_SETTINGS_UNCHANGED, "The controller is already initialized with these settings."},
    {QUEL_W_DRIVE_NETWORK_DOWN, "The drive network of the Lumora controller is not running."},
    {QUEL_E_AXIS_MISSING, "The axis is not present on the controller."},
    {QUEL_E_NO_DEVICE, "The drive device was not found on the controller's network."},
    {QUEL_E_AXIS_IN_USE, "Another drive device already uses this axis number."},
    {QUEL_E_BOARD_LOST, "The connection to the controller was lost."},
};

} // namespace

std::string ErrorText(LONG code) {
    Simulation& simulation = TheSimulation();
    // The lock is held until the function returns. The returned string is built before its
    // release, so it is a copy and does not refer into the map.
    std::lock_guard guard(simulation.lock);
    // The simulation's own texts come first, so one given for QUEL_E_BOARD_LOST replaces the
    // built-in sentence.
    if (auto text = simulation.errorTexts.find(code); text != simulation.errorTexts.end())
        return text->second;
    for (const ErrorDescription& description : kDescriptions)
        if (description.code == code)
            return description.text;
    return "Unknown driver error.";
}

} // namespace quellant
