// Vectored exception handlers: they see an exception first and may continue it.
#include <conformance.h>

namespace {

DWORD seenCode;
ULONG_PTR seenArgument;
LONG WINAPI ContinueDelayLoadFailures(PEXCEPTION_POINTERS pointers) {
    seenCode = pointers->ExceptionRecord->ExceptionCode;
    seenArgument =
        pointers->ExceptionRecord->NumberParameters ? pointers->ExceptionRecord->ExceptionInformation[0] : 0;
    return seenCode == 0xC06D007F ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

int continued;
LONG WINAPI ContinueEverything(PEXCEPTION_POINTERS) {
    ++continued;
    return EXCEPTION_CONTINUE_EXECUTION;
}

TEST(VectoredHandler, SeesTheRecordAndMayContinueIt) {
    PVOID handler = AddVectoredExceptionHandler(0, ContinueDelayLoadFailures);
    ASSERT_NE(handler, nullptr);
    ULONG_PTR argument = 0x1234;
    RaiseException(0xC06D007F, 0, 1, &argument);
    EXPECT_EQ(seenCode, 0xC06D007Fu) << "continued: RaiseException returned";
    EXPECT_EQ(seenArgument, 0x1234u);
    EXPECT_EQ(RemoveVectoredExceptionHandler(handler), 1u);
    EXPECT_EQ(RemoveVectoredExceptionHandler(handler), 0u) << "removed once only";
}

// The handlers are called from the first to the last (one added first comes before those there are) until
// one continues the exception; a removed handler is not called.
TEST(VectoredHandler, HandlersAreCalledInTurnUntilOneContinues) {
    PVOID last = AddVectoredExceptionHandler(0, ContinueEverything);
    PVOID first = AddVectoredExceptionHandler(1, ContinueDelayLoadFailures);
    seenCode = 0;
    continued = 0;
    RaiseException(0xC06D007E, 0, 0, nullptr);
    EXPECT_EQ(seenCode, 0xC06D007Eu) << "the first handler saw it and searched on";
    EXPECT_EQ(continued, 1) << "the last one continued it";
    EXPECT_EQ(RemoveVectoredExceptionHandler(first), 1u);
    seenCode = 0;
    RaiseException(0xC06D007F, 0, 0, nullptr);
    EXPECT_EQ(seenCode, 0u) << "a removed handler is not called";
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(RemoveVectoredExceptionHandler(last), 1u);
}

} // namespace
