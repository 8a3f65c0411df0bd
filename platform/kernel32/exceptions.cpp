// Structured exceptions: the vectored handlers see a raised exception first and may continue a
// continuable one; otherwise it travels to the caller as a C++ exception (standin::StructuredException).
#include <standin/kernel32.h>

#include <algorithm>
#include <list>
#include <mutex>

namespace {

std::mutex handlerLock;
// A list keeps its elements in place when others come and go; their addresses serve as the
// registration handles.
std::list<PVECTORED_EXCEPTION_HANDLER>& Handlers() {
    static std::list<PVECTORED_EXCEPTION_HANDLER> handlers;
    return handlers;
}

bool ContinuedByHandler(EXCEPTION_RECORD& record) {
    std::vector<PVECTORED_EXCEPTION_HANDLER> handlers;
    {
        std::lock_guard guard(handlerLock);
        // The handlers run from a copy with the lock released: one that adds or removes a handler,
        // or raises an exception itself, would otherwise lock handlerLock a second time.
        handlers.assign(Handlers().begin(), Handlers().end());
    }
    EXCEPTION_POINTERS pointers{&record, nullptr};
    // The first handler to answer EXCEPTION_CONTINUE_EXECUTION ends the search. For a
    // noncontinuable exception that answer still yields false, so the exception is thrown.
    for (PVECTORED_EXCEPTION_HANDLER handler : handlers)
        if (handler(&pointers) == EXCEPTION_CONTINUE_EXECUTION)
            return !(record.ExceptionFlags & EXCEPTION_NONCONTINUABLE);
    return false;
}

} // namespace

extern "C" PVOID WINAPI AddVectoredExceptionHandler(ULONG First, PVECTORED_EXCEPTION_HANDLER Handler) {
    if (!Handler)
        return nullptr;
    std::lock_guard guard(handlerLock);
    auto& handlers = Handlers();
    auto position = handlers.insert(First ? handlers.begin() : handlers.end(), Handler);
    return &*position;
}

extern "C" ULONG WINAPI RemoveVectoredExceptionHandler(PVOID Handle) {
    std::lock_guard guard(handlerLock);
    auto& handlers = Handlers();
    // Compared by the address of the list element, not by function, so a handler registered twice
    // is removed one registration at a time.
    auto found = std::find_if(handlers.begin(), handlers.end(),
                              [&](const PVECTORED_EXCEPTION_HANDLER& handler) { return &handler == Handle; });
    if (found == handlers.end())
        return 0;
    handlers.erase(found);
    return 1;
}

extern "C" void WINAPI RaiseException(DWORD dwExceptionCode, DWORD dwExceptionFlags, DWORD nNumberOfArguments,
                                      const ULONG_PTR* lpArguments) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = dwExceptionCode;
    record.ExceptionFlags = dwExceptionFlags & EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    // Without arguments the count is 0, whatever the caller passed; more than
    // EXCEPTION_MAXIMUM_PARAMETERS are cut to what ExceptionInformation holds.
    record.NumberParameters =
        lpArguments ? std::min<DWORD>(nNumberOfArguments, EXCEPTION_MAXIMUM_PARAMETERS) : 0;
    std::copy_n(lpArguments, record.NumberParameters, record.ExceptionInformation);
    if (ContinuedByHandler(record))
        return;
    throw standin::StructuredException{
        dwExceptionCode, dwExceptionFlags,
        std::vector<ULONG_PTR>(record.ExceptionInformation,
                               record.ExceptionInformation + record.NumberParameters)};
}
