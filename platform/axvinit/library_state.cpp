/*
 * Holds the library's single state object and the lock around it. An exported function or service
 * method enters through InitCall, which keeps the lock until its call is recorded; the functions
 * in standin::axvinit take the same lock to reset the state, inject faults or read the record. The
 * lock is recursive, so a thread that already holds it may enter again.
 */
#include "init_library.h"

#include <cassert>
#include <cstring>

namespace axvinit {

Library& TheLibrary() {
    static Library library;
    return library;
}

// Members are set up in the order of their declaration, so the lock is held before the fault is
// taken from the recorder.
InitCall::InitCall(const char* function, ULONG board)
    : m_guard(TheLibrary().lock), m_function(function), m_board(board),
      m_fault(TheLibrary().recorder.TakeFault(function, static_cast<int>(board))) {
    assert(standin::axvinit::IsFunction(function)); // the fault option offers every function by its name
}

LONG CopyOut(const std::string& text, LPSTR buffer, ULONG* size) {
    if (!buffer || !size || *size == 0)
        return standin::axvinit::kBadArgument;
    // One byte is kept for the terminator: a size of 4 takes "Def" from "Default". The zero check
    // above keeps the subtraction from wrapping round.
    const size_t length = std::min<size_t>(text.size(), *size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    *size = static_cast<ULONG>(text.size());
    return 0;
}

} // namespace axvinit

namespace standin::axvinit {

using ::axvinit::TheLibrary;

// The service object's reference count is not part of this state and survives a reset.
void Reset() {
    ::axvinit::Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    library.openDepth = library.opens = library.closes = 0;
    library.recorder = {};
    library.unbracketed.clear();
    library.renames.clear();
    library.applied.clear();
    library.written.clear();
    library.writtenNames.clear();
    library.reportedLongest.clear();
}

void InjectFault(const Fault& fault) {
    std::lock_guard guard(TheLibrary().lock);
    TheLibrary().recorder.Inject(fault);
}

void ClearFaults() {
    std::lock_guard guard(TheLibrary().lock);
    TheLibrary().recorder.ClearFaults();
}

// The result is copied while the lock is held, so the caller can walk it while other threads go on
// calling.
std::vector<LibraryCall> Calls() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().recorder.Calls();
}

size_t CallCount(const std::string& function, int board) {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().recorder.CallCount(function, board);
}

void SetCallObserver(CallObserver observer) {
    std::lock_guard guard(TheLibrary().lock);
    TheLibrary().recorder.SetObserver(std::move(observer));
}

int OpenCount() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().opens;
}

int CloseCount() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().closes;
}

std::vector<std::string> UnbracketedCalls() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().unbracketed;
}

std::vector<ResourceRename> ResourceRenames() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().renames;
}

std::vector<ULONG> AppliedBoards() {
    std::lock_guard guard(TheLibrary().lock);
    return TheLibrary().applied;
}

} // namespace standin::axvinit
