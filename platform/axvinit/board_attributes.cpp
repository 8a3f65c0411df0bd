// Board attributes: what the simulated machine's controller is (with the reads its machine makes
// fail), and the settings written through the library (the controller-enabled flag), kept in the
// board's controller object once saved.
#include "init_library.h"

#include <standin/driver.h>

#include <algorithm>

namespace axvinit {

namespace {

using standin::axvinit::kUnknownAttribute;
using standin::axvinit::kUnknownBoard;

// Device kind answered for a board that states none and is not a software controller.
constexpr ULONG kDefaultKind = 5;
// Axis limit of a software controller whose board states none, however many drives are bound.
constexpr ULONG kSoftwareAxisLimit = 8;

bool IsSoftwareController(const standin::driver::Board& board) {
    return board.type == standin::driver::kSoftwareController;
}

// A software controller's axes are those its drives are bound to, with axis 0 marking an unbound
// drive: drives on axes 3, 0 and 1 give 1 and 3. Other boards list their axes directly. The result
// is sorted because AxisLimit takes the last entry as the highest.
std::vector<ULONG> AxesInUse(const standin::driver::Board& board) {
    std::vector<ULONG> axes;
    if (IsSoftwareController(board)) {
        for (const standin::driver::Drive& drive : board.drives)
            if (drive.axis != 0)
                axes.push_back(static_cast<ULONG>(drive.axis));
    } else {
        for (const standin::driver::Axis& axis : board.axes)
            axes.push_back(static_cast<ULONG>(axis.number));
    }
    std::sort(axes.begin(), axes.end());
    return axes;
}

// The board's own limit comes first, then the fixed one for software controllers, then the highest
// axis number. Axes 1, 2 and 4 thus give a limit of 4 but a count of 3; a board without axes gives
// 0.
ULONG AxisLimit(const standin::driver::Board& board) {
    if (board.axisLimit != 0)
        return board.axisLimit;
    if (IsSoftwareController(board))
        return kSoftwareAxisLimit;
    const std::vector<ULONG> axes = AxesInUse(board);
    return axes.empty() ? 0 : axes.back();
}

// Axis 0 must never match, or a request for it would return the first unbound drive.
const standin::driver::Drive* DriveOfAxis(const standin::driver::Board& board, ULONG axis) {
    for (const standin::driver::Drive& drive : board.drives)
        if (axis != 0 && drive.axis == static_cast<int>(axis))
            return &drive;
    return nullptr;
}

// Looks up with find at both levels, so that reading does not add empty entries to the written
// values.
std::optional<ULONG> Written(ULONG board, ULONG attribute) {
    const auto& written = TheLibrary().written;
    if (auto values = written.find(board); values != written.end())
        if (auto value = values->second.find(attribute); value != values->second.end())
            return value->second;
    return std::nullopt;
}

// Board IDs run from 1 to kBoardSlots; others are turned away before the cast to int.
std::optional<standin::driver::Board> BoardOf(ULONG board) {
    if (board == 0 || board > static_cast<ULONG>(standin::driver::kBoardSlots))
        return std::nullopt;
    return standin::driver::FindBoard(static_cast<int>(board));
}

bool IsPairing(ULONG attribute) {
    return attribute == AXVINIT_AXIS_RESOURCE_PAIRING || attribute == AXVINIT_AXIS_ENCODER_PAIRING;
}

// Pairings come from the board's axis list, type and ID from the drive bound to the axis. A known
// axis without a stored pairing answers 0, while an unknown axis answers nothing, which
// ReadAttribute reports as an unknown attribute.
std::optional<ULONG> AxisAttribute(const standin::driver::Board& board, ULONG axis, ULONG attribute) {
    if (IsPairing(attribute)) {
        for (const standin::driver::Axis& found : board.axes)
            if (found.number == static_cast<int>(axis)) {
                auto value = found.attributes.find(attribute);
                return value == found.attributes.end() ? 0 : value->second;
            }
        return std::nullopt;
    }
    const standin::driver::Drive* drive = DriveOfAxis(board, axis);
    if (!drive)
        return std::nullopt;
    // ReadAttribute sends only the pairings, the device type and the device ID here, so whatever
    // is not the type is the ID. A further axis attribute needs its own branch.
    return attribute == AXVINIT_AXIS_DEVICE_TYPE ? drive->type : drive->id;
}

std::optional<ULONG> BoardAttribute(const standin::driver::Board& board, ULONG attribute) {
    switch (attribute) {
    case AXVINIT_AXIS_COUNT:
        return static_cast<ULONG>(AxesInUse(board).size());
    case AXVINIT_DEVICE_KIND:
        return board.kind.value_or(IsSoftwareController(board) ? AXVINIT_KIND_LUMORA : kDefaultKind);
    case AXVINIT_AXIS_LIMIT:
        return AxisLimit(board);
    case AXVINIT_MEMORY_MANAGER:
        return board.memoryManager ? 1 : 0;
    case AXVINIT_CONTROLLER_TYPE:
        return board.type;
    case AXVINIT_ENABLED:
        // A value written through the library wins over the one stored in the controller object;
        // with neither, the controller counts as enabled.
        if (std::optional<ULONG> written = Written(static_cast<ULONG>(board.id), AXVINIT_ENABLED))
            return written;
        return StoredAttribute(static_cast<ULONG>(board.id), AXVINIT_ENABLED).value_or(1);
    }
    return std::nullopt;
}

} // namespace

// The caller's value is assigned only on success; every error return leaves it as it was.
LONG ReadAttribute(ULONG board, ULONG axis, ULONG attribute, ULONG* value) {
    if (!value)
        return standin::axvinit::kBadArgument;
    std::optional<standin::driver::Board> found = BoardOf(board);
    if (!found)
        return kUnknownBoard;
    // Simulated failures are keyed by attribute alone, so they hit every axis, and they come
    // before the lookup, so even an attribute that would be unknown can return its set status.
    if (auto failing = found->failingAttributes.find(attribute); failing != found->failingAttributes.end())
        return failing->second;
    // For the remaining attributes the axis argument is ignored.
    const bool byAxis =
        attribute == AXVINIT_AXIS_DEVICE_TYPE || attribute == AXVINIT_AXIS_DEVICE_ID || IsPairing(attribute);
    std::optional<ULONG> answer =
        byAxis ? AxisAttribute(*found, axis, attribute) : BoardAttribute(*found, attribute);
    if (!answer)
        return kUnknownAttribute;
    *value = *answer;
    return 0;
}

LONG ReadAttributeList(ULONG board, ULONG attribute, std::vector<ULONG>& values) {
    std::optional<standin::driver::Board> found = BoardOf(board);
    if (!found)
        return kUnknownBoard;
    if (auto failing = found->failingAttributes.find(attribute); failing != found->failingAttributes.end())
        return failing->second;
    if (attribute != AXVINIT_AXES_IN_USE)
        return kUnknownAttribute;
    // Replaces the caller's list instead of adding to it.
    values = AxesInUse(*found);
    return 0;
}

LONG WriteAttribute(ULONG board, ULONG attribute, ULONG value) {
    if (!BoardOf(board))
        return kUnknownBoard;
    if (attribute != AXVINIT_ENABLED)
        return standin::axvinit::kReadOnly;
    // Changes only the library's own record, where the next read of the flag finds it first.
    TheLibrary().written[board][attribute] = value;
    return 0;
}

// A software controller's axis is named after its drive; any other axis by its number.
LONG ReadAxisName(ULONG board, ULONG axis, std::string& name) {
    std::optional<standin::driver::Board> found = BoardOf(board);
    if (!found)
        return kUnknownBoard;
    const std::vector<ULONG> axes = AxesInUse(*found);
    // An axis not in use is refused here, so the numbered name below is never made up for one.
    if (std::find(axes.begin(), axes.end(), axis) == axes.end())
        return kUnknownAttribute;
    const standin::driver::Drive* drive = DriveOfAxis(*found, axis);
    // The number is used both when no drive is bound to the axis and when its drive has an empty
    // name, giving for example "Axis 3".
    name = drive && !drive->name.empty() ? drive->name : "Axis " + std::to_string(axis);
    return 0;
}

} // namespace axvinit
