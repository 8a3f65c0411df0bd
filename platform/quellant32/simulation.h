// The simulated machine behind the driver's functions: its boards with their run-time state, the
// resource address arrays, the injected faults, the error texts, the remote systems' controllers and the
// call log, under one lock.
#pragma once

#include <standin/driver.h>

#include <array>
#include <map>
#include <mutex>

namespace quellant {

// A board and what the driver's calls have done to it.
struct BoardState {
    standin::driver::Board board{};
    int defaultsReadsLeft = 0;  // status reads until a running save or restore finishes; 0 for none
    std::string lastSettings{}; // the settings name of the last initialization
};

struct Simulation {
    std::recursive_mutex lock;
    std::map<int, BoardState> boards;
    standin::CallRecorder recorder;
    std::map<LONG, std::string> errorTexts;
    std::vector<standin::driver::RemoteSystem> remoteSystems;
    // One slot per board ID 1 to 32: input/output base, the second word, interrupt.
    std::array<std::array<USHORT, standin::driver::kBoardSlots>, 3> addressArrays{};
};

Simulation& TheSimulation();

// The board's description, checked: empty when consistent, else "field: what".
std::string CheckBoard(const standin::driver::Board& board);
// The axis number of a resource ID of class 0, or -1.
int AxisOfResource(BYTE resourceId);

// The text of a driver status, from the simulation's table or the driver's own.
std::string ErrorText(LONG code);

} // namespace quellant
