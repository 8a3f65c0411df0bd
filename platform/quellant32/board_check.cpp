/*
 * Tests whether a simulated board's description is consistent, and gives the first problem found
 * as text, or an empty string when there is none. CheckBoard looks at the board's own fields
 * first, then at its axes and drives, and at the axis limit last, because that comparison relies
 * on axis numbers already known to be 0 to 30. A software controller has its axes through bound
 * drives, other boards through their axis list, and both the checks and AxisCount keep to that
 * split.
 */
#include "simulation.h"

#include <Quellant32.h>

#include <set>

namespace quellant {

namespace {

// AxisOfResource reaches the same top: 0xBF gives 0xBF - 0xB0 + 15 = 30. The messages spell the
// range out, so they must change with it.
constexpr int kHighestAxis = 30;

std::string CheckAxes(const standin::driver::Board& board) {
    std::set<int> numbers;
    for (const standin::driver::Axis& axis : board.axes) {
        if (axis.number < 0 || axis.number > kHighestAxis)
            return "axis: number " + std::to_string(axis.number) + " is not 0 to 30";
        if (!numbers.insert(axis.number).second)
            return "axis: number " + std::to_string(axis.number) + " is listed twice";
        if (axis.status > 0)
            return "axis: status " + std::to_string(axis.status) + " is no driver status";
    }
    return {};
}

std::string CheckDrives(const standin::driver::Board& board) {
    if (!board.drives.empty() && board.type != standin::driver::kSoftwareController)
        return "drive: only a software controller (type 99) has drives";
    if (board.type == standin::driver::kSoftwareController && !board.axes.empty())
        return "axis: a software controller's axes are its bound drives";
    // Axis 0 means unbound, so several drives may have it; it is kept out of this set.
    std::set<int> axes;
    std::set<std::pair<ULONG, ULONG>> devices;
    for (const standin::driver::Drive& drive : board.drives) {
        if (drive.axis < 0 || drive.axis > kHighestAxis)
            return "drive: axis " + std::to_string(drive.axis) + " is not 0 to 30";
        if (drive.axis != 0 && !axes.insert(drive.axis).second)
            return "drive: axis " + std::to_string(drive.axis) + " is bound twice";
        // Type and ID together identify a device, so the same ID under two types is accepted.
        if (!devices.insert({drive.type, drive.id}).second)
            return "drive: device " + std::to_string(drive.type) + "/" + std::to_string(drive.id) +
                   " is listed twice";
    }
    return {};
}

int HighestAxis(const standin::driver::Board& board) {
    int highest = 0;
    for (const standin::driver::Axis& axis : board.axes)
        highest = std::max(highest, axis.number);
    for (const standin::driver::Drive& drive : board.drives)
        highest = std::max(highest, drive.axis);
    return highest;
}

} // namespace

std::string CheckBoard(const standin::driver::Board& board) {
    if (board.id < 1 || board.id > static_cast<int>(standin::driver::kBoardSlots))
        return "id: " + std::to_string(board.id) + " is not 1 to 32";
    if (board.family != QUEL_FAMILY_1000 && board.family != QUEL_FAMILY_3000)
        return "family: " + std::to_string(board.family) + " is neither 1000 nor 3000";
    // BoardInformation shifts the level into the top byte of a 32-bit value, which has room for 8
    // bits.
    if (board.level > 0xFF)
        return "level: " + std::to_string(board.level) + " is not 0 to 255";
    if (board.statusRead > 0)
        return "status: " + std::to_string(board.statusRead) + " is no driver status";
    // With 0 reads AdvanceDefaults would see no operation running, and the done bit would stay
    // clear.
    if (board.defaultsReads < 1)
        return "defaults-reads: " + std::to_string(board.defaultsReads) + " is not 1 or more";
    if (board.axisLimit > static_cast<ULONG>(kHighestAxis))
        return "axis-limit: " + std::to_string(board.axisLimit) + " is not 0 to 30";
    if (std::string problem = CheckAxes(board); !problem.empty())
        return problem;
    if (std::string problem = CheckDrives(board); !problem.empty())
        return problem;
    // A limit of 0 means no limit. Otherwise a limit of 2 with an axis 3 is refused.
    if (board.axisLimit != 0 && static_cast<ULONG>(HighestAxis(board)) > board.axisLimit)
        return "axis-limit: " + std::to_string(board.axisLimit) + " is below axis " +
               std::to_string(HighestAxis(board));
    return {};
}

// Class 0 numbers 0 to 15 are the ID itself, 16 to 30 are 0xB1 to 0xBF.
int AxisOfResource(BYTE resourceId) {
    if (resourceId <= 0x0F)
        return resourceId;
    // 0xB1 gives 1 + 15 = 16. IDs outside both ranges, such as 0x10, give -1.
    if (resourceId >= 0xB1 && resourceId <= 0xBF)
        return resourceId - 0xB0 + 15;
    return -1;
}

} // namespace quellant

namespace standin::driver {

int AxisCount(const Board& board) {
    if (board.type != kSoftwareController)
        return static_cast<int>(board.axes.size());
    int bound = 0;
    for (const Drive& drive : board.drives)
        bound += drive.axis != 0;
    return bound;
}

} // namespace standin::driver
