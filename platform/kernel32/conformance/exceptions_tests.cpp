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

} // namespace
