// The test and host interface over the simulated machine.
#include "simulation.h"

#include <algorithm>
#include <cctype>

namespace quellant {

// Holds the one simulated machine of the process, built on first use, and lets a test or host set
// it up, change it and look into it. Board descriptions are checked before they are stored, and a
// refused one leaves the machine as it was. A board's ioBase and interrupt are read from the
// address arrays, the rest from the board map, and FindBoard joins the two. The public functions
// take the machine's lock, some while their caller already holds it, which the recursive mutex
// allows.
Simulation& TheSimulation() {
    static Simulation simulation;
    return simulation;
}

namespace {

// Puts a checked board in place, its resources into the address arrays.
void Place(Simulation& simulation, const standin::driver::Board& board) {
    // Assigning a whole new BoardState also drops the run-time state of an earlier board with this
    // ID.
    BoardState& state = simulation.boards[board.id] = BoardState{board};
    state.board.ioBase = 0;
    state.board.interrupt = 0;
    // The index needs an ID from 1 to 32, so callers run FirstProblem before they place a board.
    simulation.addressArrays[0][board.id - 1] = board.ioBase;
    simulation.addressArrays[2][board.id - 1] = board.interrupt;
}

// Stops at the first fault, so later boards go unmentioned. IDs 3, 5, 3 give "board 3: id: listed
// twice" if the boards are otherwise consistent.
std::optional<std::string> FirstProblem(const std::vector<standin::driver::Board>& boards) {
    std::vector<int> ids;
    for (const standin::driver::Board& board : boards) {
        if (std::string problem = CheckBoard(board); !problem.empty())
            return "board " + std::to_string(board.id) + ": " + problem;
        if (std::find(ids.begin(), ids.end(), board.id) != ids.end())
            return "board " + std::to_string(board.id) + ": id: listed twice";
        ids.push_back(board.id);
    }
    return std::nullopt;
}

// Returns false so that a caller can store the message and fail in one statement; a null error
// drops the message.
bool Refuse(const std::string& problem, std::string* error) {
    if (error)
        *error = problem;
    return false;
}

} // namespace

} // namespace quellant

namespace standin::driver {

using quellant::TheSimulation;

void Reset() {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.boards.clear();
    simulation.recorder = {};
    simulation.errorTexts.clear();
    simulation.remoteSystems.clear();
    simulation.addressArrays = {};
}

// The check sees this board alone, so an ID already in the machine is no fault: the new board
// replaces the old one.
bool AddBoard(const Board& board, std::string* error) {
    if (std::optional<std::string> problem = quellant::FirstProblem({board}))
        return quellant::Refuse(*problem, error);
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    quellant::Place(simulation, board);
    return true;
}

// The whole list is checked before anything is cleared, so a refused machine leaves the current
// one intact. Unlike Reset, this keeps the recorder with its faults, calls and observer.
bool SetUpMachine(const Machine& machine, std::string* error) {
    if (std::optional<std::string> problem = quellant::FirstProblem(machine.boards))
        return quellant::Refuse(*problem, error);
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.boards.clear();
    simulation.addressArrays = {};
    for (const Board& board : machine.boards)
        quellant::Place(simulation, board);
    simulation.errorTexts = machine.errorTexts;
    simulation.remoteSystems = machine.remoteSystems;
    return true;
}

std::optional<Board> FindRemoteBoard(const std::string& system, int id) {
    const auto lower = [](std::string text) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char above 127 can be.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    for (const RemoteSystem& remote : simulation.remoteSystems)
        if (lower(remote.name) == lower(system))
            for (const RemoteController& controller : remote.controllers)
                if (controller.board.id == id)
                    return controller.board;
    return std::nullopt;
}

std::optional<Board> FindBoard(int id) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    auto found = simulation.boards.find(id);
    if (found == simulation.boards.end())
        return std::nullopt;
    // Whatever resources the map's copy holds are overwritten from the arrays, so a value changed
    // there shows up here.
    Board board = found->second.board;
    board.ioBase = simulation.addressArrays[0][id - 1];
    board.interrupt = simulation.addressArrays[2][id - 1];
    return board;
}

std::vector<Board> Boards() {
    std::vector<Board> boards;
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    // FindBoard locks again on the same thread. With the lock held the ID cannot vanish, so its
    // result can be dereferenced; the map's order makes the list ascend by ID.
    for (const auto& [id, state] : simulation.boards)
        boards.push_back(*FindBoard(id));
    return boards;
}

bool ChangeBoard(int id, const std::function<void(Board&)>& change) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    std::optional<Board> board = FindBoard(id);
    if (!board)
        return false;
    // The callback works on a copy while the lock is held, so a change that fails the check below
    // is dropped whole.
    change(*board);
    // Undoes a change of ID, which would otherwise write the board under one ID while it names
    // another.
    board->id = id;
    if (!quellant::CheckBoard(*board).empty())
        return false;
    quellant::BoardState& state = simulation.boards[id];
    // Replaces just the description; defaultsReadsLeft and lastSettings carry on.
    state.board = *board;
    simulation.addressArrays[0][id - 1] = board->ioBase;
    simulation.addressArrays[2][id - 1] = board->interrupt;
    return true;
}

void RemoveBoard(int id) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    // The address slots keep their values, but FindBoard asks the map first and so reports no
    // board.
    simulation.boards.erase(id);
}

void SetErrorText(LONG code, const std::string& text) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    // Replaces an earlier text for the code. SetUpMachine swaps the whole table, so call this
    // after it.
    simulation.errorTexts[code] = text;
}

void InjectFault(const Fault& fault) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.recorder.Inject(fault);
}

void ClearFaults() {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.recorder.ClearFaults();
}

std::vector<LibraryCall> Calls() {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    return simulation.recorder.Calls();
}

size_t CallCount(const std::string& function, int board) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    return simulation.recorder.CallCount(function, board);
}

void ClearCalls() {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.recorder.ClearCalls();
}

void SetCallObserver(CallObserver observer) {
    quellant::Simulation& simulation = TheSimulation();
    std::lock_guard guard(simulation.lock);
    simulation.recorder.SetObserver(std::move(observer));
}

} // namespace standin::driver
