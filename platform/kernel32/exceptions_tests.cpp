// An exception that no handler continues leaves RaiseException as a C++ exception of the stand-in.
#include <standin/kernel32.h>

#include <gtest/gtest.h>

namespace {

DWORD seenCode;
ULONG_PTR seenArgument;
LONG WINAPI ContinueDelayLoadFailures(PEXCEPTION_POINTERS pointers) {
    seenCode = pointers->ExceptionRecord->ExceptionCode;
    seenArgument =
        pointers->ExceptionRecord->NumberParameters ? pointers->ExceptionRecord->ExceptionInformation[0] : 0;
    // Continues just the one code, so the tests can steer the outcome by the code they raise.
    return seenCode == 0xC06D007F ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

// Ties the registration to a scope, so the handler does not stay in the process-wide list for
// later tests.
struct ScopedHandler {
    explicit ScopedHandler(PVECTORED_EXCEPTION_HANDLER handler)
        : handle(AddVectoredExceptionHandler(0, handler)) {}
    ~ScopedHandler() { RemoveVectoredExceptionHandler(handle); }
    PVOID handle;
};

TEST(VectoredHandler, AnExceptionNoHandlerContinuesLeaves) {
    // Raised before the handler is registered: the code it would continue still leaves.
    EXPECT_THROW(RaiseException(0xC06D007F, 0, 0, nullptr), standin::StructuredException) << "no handler";
    ScopedHandler handler(ContinueDelayLoadFailures);
    ULONG_PTR argument = 0x1234;
    EXPECT_THROW(RaiseException(0xC06D007E, 0, 1, &argument), standin::StructuredException)
        << "a handler that searches on lets the exception leave";
    EXPECT_EQ(seenCode, 0xC06D007Eu);
    EXPECT_EQ(seenArgument, 0x1234u) << "the handler saw the record before it left";
    // The handler answers this code with EXCEPTION_CONTINUE_EXECUTION, so it is the flag alone
    // that makes the exception leave.
    EXPECT_THROW(RaiseException(0xC06D007F, EXCEPTION_NONCONTINUABLE, 0, nullptr),
                 standin::StructuredException)
        << "a noncontinuable exception is not continued";
}

} // namespace
