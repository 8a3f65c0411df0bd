// Injected failures and the call log of a stand-in library of the maker (the driver, the
// initialization library): a test makes the n-th call of a function for a board answer a status of its
// choosing, and reads which calls were made with what result; an observer (the host's trace) is told of
// each call with its arguments as it returns.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The n-th call (counted from the injection) of the function that matches the board (-1: any board)
// answers the status without doing anything; with persistent, every matching call from that one on.
struct Fault {
    std::string function{};
    int board = -1;
    int call = 1;
    LONG status = -1;
    bool persistent = false;
};

struct LibraryCall {
    std::string function{};
    int board; // -1 for functions of no board
    LONG status;
    std::string arguments{}; // the other arguments and what the call wrote, for an observer only
    bool injected = false;   // answered by an injected fault
};
// Called with every call of the library as it returns.
using CallObserver = std::function<void(const LibraryCall& call)>;

// One library's faults and calls; the library serialises access.
class CallRecorder {
public:
    void Inject(const Fault& fault) { m_faults.push_back({fault, 0}); }
    void ClearFaults() { m_faults.clear(); }

    // The status of the first fault that fires for this call, if any.
    std::optional<LONG> TakeFault(const std::string& function, int board) {
        for (auto pending = m_faults.begin(); pending != m_faults.end(); ++pending) {
            if (pending->fault.function != function ||
                (pending->fault.board != -1 && pending->fault.board != board))
                continue;
            const int seen = ++pending->seen;
            if (seen < pending->fault.call || (seen > pending->fault.call && !pending->fault.persistent))
                continue;
            const LONG status = pending->fault.status;
            if (!pending->fault.persistent)
                m_faults.erase(pending);
            return status;
        }
        return std::nullopt;
    }

    // Whether an observer is told of the calls: only then are their arguments described.
    bool Observed() const { return static_cast<bool>(m_observer); }
    void SetObserver(CallObserver observer) { m_observer = std::move(observer); }
    LONG Record(const std::string& function, int board, LONG status, std::string arguments = {},
                bool injected = false) {
        m_calls.push_back({function, board, status, {}, injected});
        if (m_observer)
            m_observer({function, board, status, std::move(arguments), injected});
        return status;
    }
    const std::vector<LibraryCall>& Calls() const { return m_calls; }
    size_t CallCount(const std::string& function, int board) const {
        size_t count = 0;
        for (const LibraryCall& call : m_calls)
            count += call.function == function && (board == -1 || call.board == board);
        return count;
    }
    void ClearCalls() { m_calls.clear(); }

private:
    struct Pending {
        Fault fault;
        int seen;
    };
    std::vector<Pending> m_faults;
    std::vector<LibraryCall> m_calls;
    CallObserver m_observer;
};

} // namespace standin
