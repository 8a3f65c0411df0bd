// The firmware library's check of a board, against the simulated machine's firmware states.
#include <QuelDown.h>
#include <standin/driver.h>
#include <standin/kernel32.h>

// Turns the firmware state of a simulated board into the answer codes of QuelDown.h, and builds
// the module's export table from the rows in exports.inc.
extern "C" LONG WINAPI CheckFirmwareVersion(ULONG board) {
    // Refused before the cast to int, so a huge number cannot turn into a negative ID.
    if (board > 0xFF)
        return QUELDOWN_NO_BOARD;
    std::optional<standin::driver::Board> found = standin::driver::FindBoard(static_cast<int>(board));
    if (!found)
        return QUELDOWN_NO_BOARD;
    switch (found->firmware) {
    case standin::driver::Firmware::Current:
        return QUELDOWN_FIRMWARE_CURRENT;
    case standin::driver::Firmware::UpdateAdvised:
        return QUELDOWN_UPDATE_ADVISED;
    case standin::driver::Firmware::UpdateRequired:
        return QUELDOWN_UPDATE_REQUIRED;
    // Wrong shares the final return with any state the switch does not name.
    case standin::driver::Firmware::Wrong:
        break;
    }
    return QUELDOWN_WRONG_FIRMWARE;
}

static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);
